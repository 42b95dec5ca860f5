/*
 * Turns the arguments of a headless run into a HeadlessOptions and builds the help text from the
 * same definitions. DefineHeadlessOptions attaches the options to a CLI::App group by group; a
 * callback checks its value, stores it straight into the caller's struct and returns an empty
 * string, or the error line when it refuses. ParseHeadlessOptions runs that app over the arguments
 * and then rejects --seconds together with --sessions. The parsers for sessions, tap rates and buy
 * rules work on plain text and need no app.
 */
#include "app/headless/HeadlessOptions.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/cli/CommandLine.h"
#include "app/cli/StartupOptions.h"
#include "app/content/AdsOverride.h"
#include "app/scenes/SceneOptions.h"

namespace headless {
namespace {

// Needs at least five characters, so ".png" alone is refused while "a.png" passes. The last four
// are lowercased first, which lets "A.PNG" through as well.
bool EndsWithPng(std::string_view path) {
  if (path.size() < 5) return false;  // a name before the extension
  std::string ext(path.substr(path.size() - 4));
  // tolower is undefined for a negative char, which a non-ASCII byte can be where char is signed;
  // the unsigned char parameter prevents that.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

// How long the run lasts and what drives its randomness.
void AddRunOptions(CLI::App& app, HeadlessOptions& o) {
  const std::string group = "Run";
  cli::Value(app, "--seconds", "S", "simulated play time in seconds (default 60)", group, [&o](const std::string& v) {
    // The accepted range starts at 0, so the extra test is what refuses a run of no length.
    if (cli::ParseNumber(v, 0, kMaxSeconds, o.seconds) && o.seconds > 0) return std::string();
    return "--seconds wants a number of seconds above 0 and at most 1000000, not '" + v + "'";
  });
  cli::Value(app, "--sessions", "NxLENGTH",
             "play N sessions of LENGTH (seconds, or with s, m, h: 10x6m), the game closed in\n"
             "between (nothing is earned while it is closed); instead of --seconds",
             group, [&o](const std::string& v) {
               // Fills both fields at once: for 10x6m, sessions becomes 10 and seconds the total
               // of 3600, not the 360 of one session.
               if (ParseSessions(v, o.sessions, o.seconds)) return std::string();
               return "--sessions wants COUNTxLENGTH, such as 10x6m (lengths in s, m or h; at most 1000000 s in "
                      "all), not '" +
                      v + "'";
             });
  cli::Value(app, "--seed", "K", "seed of the game's random source (default 1; 0 seeds it from the clock)", group,
             [&o](const std::string& v) {
               std::uint64_t seed = 0;
               // The limit is the largest 32-bit value, so the narrowing cast below loses nothing.
               if (!cli::ParseWhole(v, 4294967295u, seed))
                 return "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
               o.seed = static_cast<std::uint32_t>(seed);
               return std::string();
             });
}

// What the automatic player does.
void AddPlayerOptions(CLI::App& app, HeadlessOptions& o) {
  const std::string group = "Player";
  cli::Value(app, "--taps-per-second", "N",
             "how fast the player presses, taps on the target and clicks on buttons alike, 0 to\n"
             "30 (default 5); LOW..HIGH draws each second's rate from the range with the seed (4..8)",
             group, [&o](const std::string& v) {
               if (ParseTapRate(v, o.tapsPerSecond, o.tapsPerSecondMax)) return std::string();
               return "--taps-per-second wants a number from 0 to 30 (a tap takes two frames) or a range LOW..HIGH, "
                      "not '" +
                      v + "'";
             });
  // Makes one callback per option name, so --player and --buy share the parsing but name
  // themselves in the error. The name is captured by value because the callback runs later, during
  // parsing, when this function's strings are gone.
  auto rule = [&o](const std::string& name) {
    return [&o, name](const std::string& v) {
      if (ParseBuyRule(v, o.buy)) return std::string();
      return name + " wants best-value, cheapest, saver or none, not '" + v + "'";
    };
  };
  cli::Value(app, "--player", "RULE",
             "how the player buys; all but none follow the tutorial's hand:\n"
             "best-value: the item that pays its price back soonest at the current tap rate\n"
             "and multiplier, saving up when that pays off sooner, a few at each visit (default);\n"
             "cheapest: whenever the cheapest item is affordable, open the shop and buy it;\n"
             "saver: buys only once the next level's unlock score is reached;\n"
             "none: never buy and ignore the tutorial (its hand stops the taps at the first\n"
             "item's price)",
             group, rule("--player"));
  cli::Value(app, "--buy", "RULE", "the same as --player", group, rule("--buy"));
  cli::Value(app, "--scene", "NAME", std::string("the scene to run: ") + app::kSceneOptionHelp, group,
             [&o](const std::string& v) {
               if (!app::IsSceneOption(v))
                 return "--scene wants " + std::string(app::kSceneOptionHelp) + ", not '" + v + "'";
               o.scene = v;
               return std::string();
             });
  cli::Value(app, "--open", "SCREEN",
             "shop, skins or settings: open that screen through its HUD button a second before\n"
             "the end, so the screenshot shows it",
             group, [&o](const std::string& v) {
               if (v == "shop") {
                 o.open = OpenScreen::Shop;
               } else if (v == "skins") {
                 o.open = OpenScreen::Skins;
               } else if (v == "settings") {
                 o.open = OpenScreen::Settings;
               } else {
                 return "--open wants shop, skins or settings, not '" + v + "'";
               }
               return std::string();
             });
}

// The rewarded ads: whether the player watches them, and how the ad simulation behaves for this run.
void AddAdsOptions(CLI::App& app, HeadlessOptions& o) {
  const std::string group = "Ads";
  cli::Value(app, "--rewards", "on|off",
             "on (default): press the reward button whenever it shows and claim the special-skin\n"
             "offer (the test ads close themselves once they may); off: never",
             group, [&o](const std::string& v) {
               if (v != "on" && v != "off") return "--rewards wants on or off, not '" + v + "'";
               o.rewards = v == "on";
               return std::string();
             });
  cli::Value(app, "--ads", "RULES", app::kAdsRulesHelp, group, [&o](const std::string& v) {
    std::string error = app::AdsRulesError(v);
    // An empty string means the rules were accepted. Just the text is stored here; the runner
    // applies it in each session, after the content is registered.
    if (error.empty()) o.ads = v;
    return error;
  });
}

// What the run leaves behind and how big its screen is.
void AddOutputOptions(CLI::App& app, HeadlessOptions& o) {
  const std::string group = "Output";
  cli::Value(app, "--screenshot", "FILE", "draw the last frame with SDL's software renderer and write it as a PNG",
             group, [&o](const std::string& v) {
               if (!EndsWithPng(v)) return "--screenshot wants a file name ending in .png, not '" + v + "'";
               o.screenshot = v;
               return std::string();
             });
  cli::Text(app, "--report", o.report, "FILE", "write the report as JSON", group);
  cli::Text(app, "--series", o.series, "FILE",
            "write the run over time as CSV (score, highest, per click, per second, purchases)", group);
  cli::Size(app, o.width, o.height, "screen size in pixels (default 540x960)", group);
}

// Where the save and the content come from.
void AddFileOptions(CLI::App& app, HeadlessOptions& o) {
  const std::string group = "Files";
  cli::Text(app, "--data-dir", o.dataDir, "DIR",
            "play on the save file in DIR (made if missing; saved at the end) instead of a\n"
            "fresh store in memory",
            group);
  cli::Text(app, "--start-from", o.startFrom, "DIR",
            "start the in-memory store from a copy of the save file in DIR (DIR is only\n"
            "read; runs from the same save repeat)",
            group);
  cli::Text(app, "--assets", o.assetDir, "DIR", "read content from DIR", group);
  cli::Text(app, "--content", o.contentDir, "DIR",
            "read levels.json, shop.json and scene.json from DIR where it has them", group);
}

// The player leaving the game and coming back (the app-open ad's moment).
void AddLifecycleOptions(CLI::App& app, HeadlessOptions& o) {
  cli::Value(app, "--background-every", "S",
             "every S seconds the player leaves the game (pause) and comes back a frame later\n"
             "(resume), as a minimise and restore do",
             "Player", [&o](const std::string& v) {
               if (cli::ParseNumber(v, 0, kMaxSeconds, o.backgroundEvery) && o.backgroundEvery > 0)
                 return std::string();
               return "--background-every wants a number of seconds above 0, not '" + v + "'";
             });
}

// Shared by ParseHeadlessOptions and HeadlessUsage, so an option added to one of the groups is
// parsed and shown in the help alike. The callbacks keep references into o, so o must live as long
// as the app is used.
void DefineHeadlessOptions(CLI::App& app, HeadlessOptions& o) {
  cli::Prepare(app, "A bad option or value prints one line and exits with status 2.");
  AddRunOptions(app, o);
  AddPlayerOptions(app, o);
  AddAdsOptions(app, o);
  AddOutputOptions(app, o);
  AddFileOptions(app, o);
  AddLifecycleOptions(app, o);
  cli::AddStartupOptions(app, o.startup, true);
  cli::Switch(app, "-h,--help", o.help, "this text", "Other");
}

const char* const kDescription =
    "Plays the real game without a window, on a fixed 60 fps step as fast as the machine goes, with an\n"
    "automatic player, and prints a report. By default the run starts from a fresh save kept in memory, so\n"
    "two runs with the same options play the same game.";

}  // namespace

bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& out, std::string& error) {
  CLI::App app(kDescription, "tapgame --headless");
  // The callbacks write into out during the parse, so out may already be changed when this
  // function returns false.
  DefineHeadlessOptions(app, out);
  if (!cli::Parse(app, args, " for --headless (try --headless --help)", error)) return false;
  // Both options set seconds, so without this test one would silently replace the other's play
  // time. count also notices a value equal to the default, which comparing the fields would miss.
  if (app.count("--seconds") > 0 && app.count("--sessions") > 0) {
    error = "--seconds and --sessions exclude each other (the sessions set the play time)";
    return false;
  }
  return true;
}

// Compares the text with what BuyRuleName returns, so the spellings are kept in one place. A new
// rule must be added to this list as well, or its name is refused. out is left alone on failure.
bool ParseBuyRule(std::string_view name, BuyRule& out) {
  for (BuyRule rule : {BuyRule::BestValue, BuyRule::Cheapest, BuyRule::Saver, BuyRule::None})
    if (name == BuyRuleName(rule)) {
      out = rule;
      return true;
    }
  return false;
}

// A single number gives a fixed rate, marked by high = -1; a range gives both ends. "5" becomes 5
// and -1, "4..8" becomes 4 and 8, "6..6" collapses to 6 and -1, and "8..4" is refused.
bool ParseTapRate(std::string_view text, double& low, double& high) {
  const auto dots = text.find("..");
  if (dots == std::string_view::npos) {
    if (!cli::ParseNumber(text, 0, kMaxTapsPerSecond, low)) return false;
    high = -1;
    return true;
  }
  // The ends are parsed into locals so that a range with one bad end leaves low and high as they
  // were.
  double a = 0, b = 0;
  if (!cli::ParseNumber(text.substr(0, dots), 0, kMaxTapsPerSecond, a) ||
      !cli::ParseNumber(text.substr(dots + 2), 0, kMaxTapsPerSecond, b) || b < a)
    return false;
  low = a;
  high = b > a ? b : -1;
  return true;
}

// Multiplies count, length and unit into a total play time, and writes the outputs after the last
// check, so a refused text changes neither. "10x6m" gives 10 and 10 * 6 * 60 = 3600 seconds;
// "3x90" has no unit and gives 3 and 270.
bool ParseSessions(std::string_view text, int& count, double& seconds) {
  const auto x = text.find('x');
  if (x == std::string_view::npos || x == 0) return false;
  std::uint64_t n = 0;
  if (!cli::ParseWhole(text.substr(0, x), static_cast<std::uint64_t>(kMaxSessions), n) || n == 0) return false;
  std::string_view length = text.substr(x + 1);
  double unit = 1;
  // back() on an empty view is undefined, hence the test for emptiness first.
  if (!length.empty() && (length.back() == 's' || length.back() == 'm' || length.back() == 'h')) {
    unit = length.back() == 'h' ? 3600 : length.back() == 'm' ? 60 : 1;
    length.remove_suffix(1);
  }
  double value = 0;
  if (!cli::ParseNumber(length, 0, kMaxSeconds, value) || value <= 0) return false;
  const double total = value * unit * static_cast<double>(n);
  // The product needs its own limit: "1x1000h" has a length of 1000, within the range tested
  // above, but makes 3,600,000 seconds.
  if (total > kMaxSeconds) return false;
  count = static_cast<int>(n);
  seconds = total;
  return true;
}

std::string HeadlessUsage() {
  // Nothing is parsed here. The struct just gives the callbacks something to refer to, and being
  // declared first it is destroyed after the app.
  HeadlessOptions unused;
  CLI::App app(kDescription, "tapgame --headless");
  DefineHeadlessOptions(app, unused);
  return app.help();
}

// These words are both what --player accepts, through ParseBuyRule, and what the reports print.
// With no default label, compilers that check enum switches can point out a rule missing here.
const char* BuyRuleName(BuyRule rule) {
  switch (rule) {
    case BuyRule::BestValue:
      return "best-value";
    case BuyRule::Cheapest:
      return "cheapest";
    case BuyRule::Saver:
      return "saver";
    case BuyRule::None:
      break;
  }
  return "none";
}

// The --open callback compares against its own copies of these words, so a new screen needs a
// change in both places.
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
