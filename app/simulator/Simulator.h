#pragma once
// The balance simulator: every player x seed (x content set) is one headless run of the real game in its own
// process (the game keeps process-wide state: its single instances, the remote ad flags, the log), as many at
// once as the machine has cores. Each run writes its JSON report and its series CSV; the simulator then puts
// them together: the median and the spread across seeds per player, a CSV behind every plot, SVG plots drawn by
// gnuplot, and report.html. A run is the same `tapgame --headless` command a person can type, and the report
// lists it, so any line of the report can be played again on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "app/simulator/SimulatorOptions.h"
#include "engine/Json.h"

namespace simulator {

// One planned run.
struct RunSpec {
  int set = 0;  // index into the options' content sets
  headless::BuyRule player = headless::BuyRule::BestValue;
  int seed = 1;
  std::string name;               // file stem under runs/
  std::vector<std::string> args;  // after the program's name
};

// A run's series CSV: the header and the numeric rows.
struct Series {
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;
  int Column(const std::string& name) const;  // -1 when absent
};

struct Spread {
  double median = 0;
  double min = 0;
  double max = 0;
};
// Median (mean of the middle two for an even count) and range; zeros for no values.
Spread SpreadOf(std::vector<double> values);

// A number as the report shows it: rounded to tenths, the whole part dot-grouped ("1.234.567"), the tenth after a
// comma when it is not zero ("11,9"); "-" when it is not a number.
std::string ReportNumber(double v);

// The runs the options ask for, in report order (content set, player, seed).
std::vector<RunSpec> PlanRuns(const SimulatorOptions& options);
// The line that plays a run on its own, for the report.
std::string CommandLine(const std::string& program, const RunSpec& run);

bool ReadSeries(const std::string& path, Series& out, std::string& error);

// Plays every run (at most `jobs` at once), then writes the report into options.out. False with one line in
// `error` when a run or the report failed; `gnuplotMissing` is set when the plots could not be drawn.
bool Simulate(const SimulatorOptions& options, std::string& error, bool& gnuplotMissing);

// The whole --simulate command. Exit status: 0 done, 1 a run or the report failed, 2 bad options.
int RunSimulator(const std::vector<std::string>& args);

}  // namespace simulator
