#include "DesktopOptions.h"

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

// "540x960" into two sides of 64..8192.
bool ParseSize(std::string_view text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  int a = 0, b = 0;
  if (!ParseInt(text.substr(0, x), 64, 8192, a) || !ParseInt(text.substr(x + 1), 64, 8192, b)) return false;
  w = a;
  h = b;
  return true;
}

}  // namespace

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
  out = DesktopOptions{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Switches that take a value accept both "--name value" and "--name=value".
    std::string name = a, value;
    bool inlineValue = false;
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    auto takeValue = [&](std::string& dest) {
      if (inlineValue) {
        dest = value;
      } else if (i + 1 < args.size()) {
        dest = args[++i];
      } else {
        error = name + " needs a value";
        return false;
      }
      if (dest.empty()) {
        error = name + " needs a value";
        return false;
      }
      return true;
    };

    if (name == "--headless") {
      out.headless = true;
      out.headlessArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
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
