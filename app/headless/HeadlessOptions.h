#pragma once
// The headless run's command line: how long to play, how the automatic player taps and buys, what to open at the
// end, and where the report, the picture and the save go.
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// How the player spends score.
enum class BuyRule {
  Cheapest,  // whenever the cheapest item is affordable: open the shop, buy it, close the shop (follows the tutorial)
  None,      // never opens the shop and ignores the tutorial's hand
};

// A screen the player opens through its HUD button a second before the end.
enum class OpenScreen { None, Shop, Skins, Settings };

struct HeadlessOptions {
  double seconds = 60;       // simulated play time
  double tapsPerSecond = 5;  // 0..30: a tap takes two frames (down, up) at 60 frames per second
  std::uint32_t seed = 1;    // the engine's random source; 0 seeds it from the clock (runs then differ)
  BuyRule buy = BuyRule::Cheapest;
  OpenScreen open = OpenScreen::None;
  std::string screenshot;  // PNG of the last frame (empty: none)
  std::string report;      // the report as JSON (empty: none)
  std::string dataDir;     // folder of a save file to play on (empty: a fresh store in memory)
  std::string startFrom;   // folder of a save file copied into the in-memory store (never written)
  std::string assetDir;    // content folder (empty: the engine's default)
  std::string ads;         // the ad simulation changed for this run (--ads; empty: as the content says)
  bool rewards = true;     // the player presses the reward button whenever it shows and claims the offer
  int width = 540;         // screen size in pixels, also the screenshot's
  int height = 960;
  std::string scene = "game";  // what to run: the game, or the native ads demo (no player: it only runs)
  bool help = false;
};

inline constexpr double kMaxTapsPerSecond = 30;
inline constexpr double kMaxSeconds = 1'000'000;

// Reads the arguments that follow --headless into `out`, which keeps what it holds for anything not given (the
// window's --data-dir, --assets, --size and --screenshot before --headless carry over). False with one clear line
// in `error` for an unknown switch, a missing value or a value out of range.
bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& out, std::string& error);

// The --help text of the headless run, generated from the option definitions (one function per group in the .cpp).
std::string HeadlessUsage();

const char* BuyRuleName(BuyRule rule);
const char* OpenScreenName(OpenScreen screen);

}  // namespace headless
