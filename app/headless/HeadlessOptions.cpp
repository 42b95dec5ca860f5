#include "app/headless/HeadlessOptions.h"

#include "app/desktop/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace headless {
namespace {

using desktop::ParseSize;
using desktop::ParseWhole;

bool ParseNumber(std::string_view text, double minValue, double maxValue, double& out) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < minValue ||
      value > maxValue)
    return false;
  out = value;
  return true;
}

bool EndsWithPng(std::string_view path) {
  if (path.size() < 5) return false;  // a name before the extension
  std::string ext(path.substr(path.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

}  // namespace

bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& out, std::string& error) {
  desktop::ArgReader reader(args);
  auto takeValue = [&](std::string& dest) { return reader.TakeValue(dest, error); };
  while (reader.Next()) {
    const std::string& name = reader.Name();
    const std::string& a = reader.Arg();
    const bool inlineValue = reader.HasInlineValue();
    auto noValue = [&] {
      if (!inlineValue) return true;
      error = name + " takes no value";
      return false;
    };

    std::string v;
    if (name == "--help" || name == "-h") {
      if (!noValue()) return false;
      out.help = true;
    } else if (name == "--seconds") {
      if (!takeValue(v)) return false;
      if (!ParseNumber(v, 0, kMaxSeconds, out.seconds) || out.seconds <= 0) {
        error = "--seconds wants a number of seconds above 0 and at most 1000000, not '" + v + "'";
        return false;
      }
    } else if (name == "--taps-per-second") {
      if (!takeValue(v)) return false;
      if (!ParseNumber(v, 0, kMaxTapsPerSecond, out.tapsPerSecond)) {
        error = "--taps-per-second wants a number from 0 to 30 (a tap takes two frames), not '" + v + "'";
        return false;
      }
    } else if (name == "--seed") {
      if (!takeValue(v)) return false;
      std::uint64_t seed = 0;
      if (!ParseWhole(v, 4294967295u, seed)) {
        error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
        return false;
      }
      out.seed = static_cast<std::uint32_t>(seed);
    } else if (name == "--buy") {
      if (!takeValue(v)) return false;
      if (v == "cheapest") {
        out.buy = BuyRule::Cheapest;
      } else if (v == "none") {
        out.buy = BuyRule::None;
      } else {
        error = "--buy wants cheapest or none, not '" + v + "'";
        return false;
      }
    } else if (name == "--open") {
      if (!takeValue(v)) return false;
      if (v == "shop") {
        out.open = OpenScreen::Shop;
      } else if (v == "skins") {
        out.open = OpenScreen::Skins;
      } else if (v == "settings") {
        out.open = OpenScreen::Settings;
      } else {
        error = "--open wants shop, skins or settings, not '" + v + "'";
        return false;
      }
    } else if (name == "--screenshot") {
      if (!takeValue(v)) return false;
      if (!EndsWithPng(v)) {
        error = "--screenshot wants a file name ending in .png, not '" + v + "'";
        return false;
      }
      out.screenshot = v;
    } else if (name == "--report") {
      if (!takeValue(out.report)) return false;
    } else if (name == "--data-dir") {
      if (!takeValue(out.dataDir)) return false;
    } else if (name == "--start-from") {
      if (!takeValue(out.startFrom)) return false;
    } else if (name == "--assets") {
      if (!takeValue(out.assetDir)) return false;
    } else if (name == "--size") {
      if (!takeValue(v)) return false;
      if (!ParseSize(v, out.width, out.height)) {
        error = "--size wants WIDTHxHEIGHT with sides of 64..8192, not '" + v + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "' for --headless (try --headless --help)";
      return false;
    }
  }
  return true;
}

std::string HeadlessUsage() {
  return "usage: tapgame --headless [options]\n"
         "Plays the real game without a window, on a fixed 60 fps step as fast as the machine goes, with an\n"
         "automatic player, and prints a report. By default the run starts from a fresh save kept in memory, so\n"
         "two runs with the same options play the same game.\n"
         "  --seconds S           simulated play time in seconds (default 60)\n"
         "  --taps-per-second N   how fast the player taps the target, 0 to 30 (default 5)\n"
         "  --seed K              seed of the game's random source (default 1; 0 seeds it from the clock)\n"
         "  --buy RULE            cheapest: whenever the cheapest shop item is affordable, open the shop, buy it\n"
         "                        and close the shop, following the tutorial's hand (default);\n"
         "                        none: never buy and ignore the tutorial (its hand stops the taps at the first\n"
         "                        item's price)\n"
         "  --open SCREEN         shop, skins or settings: open that screen through its HUD button a second before\n"
         "                        the end, so the screenshot shows it\n"
         "  --screenshot FILE     draw the last frame with SDL's software renderer and write it as a PNG\n"
         "  --report FILE         write the report as JSON\n"
         "  --data-dir DIR        play on the save file in DIR (made if missing; saved at the end) instead of a\n"
         "                        fresh store in memory\n"
         "  --start-from DIR      start the in-memory store from a copy of the save file in DIR (DIR is only\n"
         "                        read; runs from the same save repeat)\n"
         "  --assets DIR          read content from DIR\n"
         "  --size WxH            screen size in pixels (default 540x960)\n"
         "  --help                this text\n"
         "A bad option or value prints one line and exits with status 2.\n";
}

const char* BuyRuleName(BuyRule rule) { return rule == BuyRule::Cheapest ? "cheapest" : "none"; }

const char* OpenScreenName(OpenScreen screen) {
  switch (screen) {
    case OpenScreen::Shop:
      return "shop";
    case OpenScreen::Skins:
      return "skins";
    case OpenScreen::Settings:
      return "settings";
    case OpenScreen::None:
      break;
  }
  return "none";
}

}  // namespace headless
