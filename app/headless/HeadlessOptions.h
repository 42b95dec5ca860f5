#pragma once
// The headless run's command line: how long to play, how the automatic player taps and buys, what to open at the
// end, and where the report, the picture and the save go.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/StartupOverrides.h"

namespace headless {

// How the player spends score.
// How the player spends score (app/headless/PlayerStrategy.h has the rules). All but none follow the tutorial.
enum class BuyRule {
  BestValue,  // the soonest payback at the current income; saves up when that pays off sooner
  Cheapest,   // whenever the cheapest item is affordable: open the shop, buy it, close the shop
  Saver,      // buys only once the level it saves for is reached
  None,       // never opens the shop and ignores the tutorial's hand
};

// A screen the player opens through its HUD button a second before the end.
enum class OpenScreen { None, Shop, Skins, Settings };

struct HeadlessOptions {
  double seconds = 60;           // simulated play time
  double tapsPerSecond = 5;      // 0..30: a tap takes two frames (down, up) at 60 frames per second
  double tapsPerSecondMax = -1;  // above tapsPerSecond: a range, each second's rate drawn from it with the seed
  int sessions = 1;              // the play time split into this many sessions, the game closed in between
  std::uint32_t seed = 1;        // the engine's random source; 0 seeds it from the clock (runs then differ)
  BuyRule buy = BuyRule::BestValue;
  OpenScreen open = OpenScreen::None;
  std::string screenshot;  // PNG of the last frame (empty: none)
  std::string report;      // the report as JSON (empty: none)
  std::string series;      // the run over time as CSV (empty: none)
  std::string contentDir;  // folder whose levels.json, shop.json and scene.json replace the assets' own
  std::string dataDir;     // folder of a save file to play on (empty: a fresh store in memory)
  std::string startFrom;   // folder of a save file copied into the in-memory store (never written)
  std::string assetDir;    // content folder (empty: the engine's default)
  std::string ads;         // the ad simulation changed for this run (--ads; empty: as the content says)
  bool rewards = true;     // the player presses the reward button whenever it shows and claims the offer
  int width = 540;         // screen size in pixels, also the screenshot's
  int height = 960;
  std::string scene = "game";  // what to run: the game, or the native ads demo (no player: it only runs)
  bool help = false;
  app::StartupOverrides startup;  // what the start-up services simulate, and the consent answer
  double backgroundEvery = 0;     // seconds between the player leaving the game and coming back (0: never)
};

inline constexpr double kMaxTapsPerSecond = 30;
inline constexpr double kMaxSeconds = 1'000'000;
inline constexpr int kMaxSessions = 10'000;

// Reads the arguments that follow --headless into `out`, which keeps what it holds for anything not given (the
// window's --data-dir, --assets, --size and --screenshot before --headless carry over). False with one clear line
// in `error` for an unknown switch, a missing value or a value out of range.
bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& out, std::string& error);

// The --help text of the headless run, generated from the option definitions (one function per group in the .cpp).
std::string HeadlessUsage();

const char* BuyRuleName(BuyRule rule);
// The rule named `name` (best-value, cheapest, saver, none); false for any other name.
bool ParseBuyRule(std::string_view name, BuyRule& out);
// "--taps-per-second" values: N or LOW..HIGH within 0..30; false when out of range or not numbers.
bool ParseTapRate(std::string_view text, double& low, double& high);
// "--sessions" values: COUNTxLENGTH, the length in seconds or with s, m or h ("10x6m"); false otherwise.
bool ParseSessions(std::string_view text, int& count, double& seconds);
const char* OpenScreenName(OpenScreen screen);

}  // namespace headless
