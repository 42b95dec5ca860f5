#include "app/desktop/DesktopOptions.h"

#include "app/desktop/CommandLine.h"

#include <charconv>
#include <string_view>

namespace desktop {
namespace {

bool ParseInt(std::string_view text, int minValue, int maxValue, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < minValue || value > maxValue) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
  out = DesktopOptions{};
  ArgReader reader(args);
  auto takeValue = [&](std::string& dest) { return reader.TakeValue(dest, error); };
  while (reader.Next()) {
    const std::string& name = reader.Name();
    const std::string& a = reader.Arg();
    if (name == "--headless") {
      out.headless = true;
      out.headlessArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(reader.Index()) + 1, args.end());
      return true;
    }
    if (name == "--help" || name == "-h") {
      out.help = true;
    } else if (name == "--print-startup") {
      out.printStartup = true;
    } else if (name == "--frames") {
      std::string v;
      if (!takeValue(v)) return false;
      if (!ParseInt(v, 1, 100000000, out.frames)) {
        error = "--frames wants a whole number of at least 1, not '" + v + "'";
        return false;
      }
    } else if (name == "--size") {
      std::string v;
      if (!takeValue(v)) return false;
      if (!ParseSize(v, out.width, out.height)) {
        error = "--size wants WIDTHxHEIGHT with sides of 64..8192, not '" + v + "'";
        return false;
      }
    } else if (name == "--screenshot") {
      if (!takeValue(out.screenshot)) return false;
    } else if (name == "--data-dir") {
      if (!takeValue(out.dataDir)) return false;
    } else if (name == "--assets") {
      if (!takeValue(out.assetDir)) return false;
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return false;
    }
  }
  return true;
}

std::string DesktopUsage() {
  return "usage: tapgame [options]\n"
         "  --size WxH          window size (default 540x960)\n"
         "  --data-dir DIR      keep the save file in DIR instead of the user's data folder\n"
         "  --assets DIR        read content from DIR\n"
         "  --frames N          quit after N frames\n"
         "  --screenshot FILE   save the last frame as a PNG\n"
         "  --print-startup     print the time to the first frame on screen\n"
         "  --headless ...      run without a window (the rest of the line goes to the headless runner)\n";
}

}  // namespace desktop
