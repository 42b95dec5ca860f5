#pragma once
// The balance simulator's command line: how long each player plays, which players, how many seeds, the content
// to play on (or two to compare), and where the report goes.
#include <string>
#include <vector>

#include "app/headless/HeadlessOptions.h"

namespace simulator {

// One catalogue the players play on: the game's own content, or a folder of changed files.
struct ContentSet {
  std::string label;  // how the report names it
  std::string dir;    // empty: the game's own content
};

struct SimulatorOptions {
  double hours = 1;
  std::vector<headless::BuyRule> players{headless::BuyRule::BestValue, headless::BuyRule::Cheapest,
                                         headless::BuyRule::Saver};
  int seeds = 4;  // each player plays seeds 1..N
  std::string out = "simulation";
  std::vector<ContentSet> content{{"game", ""}};
  // People do not tap like a metronome: by default each second's rate is drawn from 4..6, so seeds differ.
  double tapsPerSecond = 4;
  double tapsPerSecondMax = 6;
  int sessions = 1;
  int jobs = 0;            // runs at once; 0: one per core the process may use (its affinity)
  std::string assetDir;    // the game's assets (empty: the default)
  std::string executable;  // the program that plays one run (empty: this one)
  bool help = false;
};

inline constexpr int kMaxSeeds = 1000;
inline constexpr double kMaxHours = 1'000'000 / 3600.0;

// Reads the arguments that follow --simulate. False with one clear line in `error`.
bool ParseSimulatorOptions(const std::vector<std::string>& args, SimulatorOptions& out, std::string& error);
std::string SimulatorUsage();

}  // namespace simulator
