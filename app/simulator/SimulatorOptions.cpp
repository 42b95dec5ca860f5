#include "app/simulator/SimulatorOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

#include "app/desktop/CommandLine.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;

bool ParseHours(const std::string& text, double& out) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0 || v > kMaxHours)
    return false;
  out = v;
  return true;
}

bool ParsePlayers(const std::string& text, std::vector<headless::BuyRule>& out) {
  std::vector<headless::BuyRule> players;
  std::set<headless::BuyRule> seen;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    headless::BuyRule rule;
    if (!headless::ParseBuyRule(std::string_view(text).substr(start, comma - start), rule)) return false;
    if (seen.insert(rule).second) players.push_back(rule);
    start = comma + 1;
  }
  out = std::move(players);
  return !out.empty();
}

// A content folder must hold at least one of the files it can replace.
bool ContentFolder(const std::string& dir, const char* flag, std::string& error) {
  std::error_code ec;
  for (const char* file : {"levels.json", "shop.json", "scene.json"})
    if (fs::is_regular_file(fs::path(dir) / file, ec)) return true;
  error = std::string(flag) + ": '" + dir + "' holds none of levels.json, shop.json, scene.json";
  return false;
}

std::string Label(const std::string& dir) {
  fs::path p = fs::path(dir).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  const std::string name = p.filename().string();
  return name.empty() ? dir : name;
}

}  // namespace

bool ParseSimulatorOptions(const std::vector<std::string>& args, SimulatorOptions& out, std::string& error) {
  desktop::ArgReader reader(args);
  bool contentGiven = false, compareGiven = false;
  while (reader.Next()) {
    const std::string& name = reader.Name();
    std::string v;
    if (name == "--help" || name == "-h") {
      if (reader.HasInlineValue()) {
        error = name + " takes no value";
        return false;
      }
      out.help = true;
    } else if (name == "--hours") {
      if (!reader.TakeValue(v, error)) return false;
      if (!ParseHours(v, out.hours)) {
        error = "--hours wants a number of hours above 0 and at most 277 (a million seconds), not '" + v + "'";
        return false;
      }
    } else if (name == "--players") {
      if (!reader.TakeValue(v, error)) return false;
      if (!ParsePlayers(v, out.players)) {
        error = "--players wants a list of best-value, cheapest, saver and none, separated by commas, not '" + v + "'";
        return false;
      }
    } else if (name == "--seeds") {
      if (!reader.TakeValue(v, error)) return false;
      std::uint64_t n = 0;
      if (!desktop::ParseWhole(v, kMaxSeeds, n) || n == 0) {
        error = "--seeds wants a whole number from 1 to 1000, not '" + v + "'";
        return false;
      }
      out.seeds = static_cast<int>(n);
    } else if (name == "--jobs") {
      if (!reader.TakeValue(v, error)) return false;
      std::uint64_t n = 0;
      if (!desktop::ParseWhole(v, 1024, n) || n == 0) {
        error = "--jobs wants a whole number from 1 to 1024, not '" + v + "'";
        return false;
      }
      out.jobs = static_cast<int>(n);
    } else if (name == "--out") {
      if (!reader.TakeValue(out.out, error)) return false;
    } else if (name == "--taps-per-second") {
      if (!reader.TakeValue(v, error)) return false;
      if (!headless::ParseTapRate(v, out.tapsPerSecond, out.tapsPerSecondMax)) {
        error = "--taps-per-second wants a number from 0 to 30 or a range LOW..HIGH, not '" + v + "'";
        return false;
      }
    } else if (name == "--sessions") {
      if (!reader.TakeValue(v, error)) return false;
      double total = 0;
      if (!headless::ParseSessions(v, out.sessions, total)) {
        error = "--sessions wants COUNTxLENGTH, such as 10x6m (lengths in s, m or h), not '" + v + "'";
        return false;
      }
      out.hours = total / 3600;
    } else if (name == "--content") {
      if (!reader.TakeValue(v, error) || !ContentFolder(v, "--content", error)) return false;
      out.content = {{Label(v), v}};
      contentGiven = true;
    } else if (name == "--compare") {
      std::string a, b;
      if (!reader.TakeValue(a, error)) return false;
      if (!reader.TakeValue(b, error)) {
        error = "--compare needs two content folders";
        return false;
      }
      if (!ContentFolder(a, "--compare", error) || !ContentFolder(b, "--compare", error)) return false;
      std::string la = Label(a), lb = Label(b);
      if (la == lb) {
        la = "A: " + la;
        lb = "B: " + lb;
      }
      out.content = {{la, a}, {lb, b}};
      compareGiven = true;
    } else if (name == "--assets") {
      if (!reader.TakeValue(out.assetDir, error)) return false;
    } else {
      error = "unknown option '" + reader.Arg() + "' for --simulate (try --simulate --help)";
      return false;
    }
  }
  if (contentGiven && compareGiven) {
    error = "--content and --compare exclude each other (--compare takes both folders)";
    return false;
  }
  return true;
}

std::string SimulatorUsage() {
  return "usage: tapgame --simulate [options]\n"
         "Plays the real game headless for every player and seed, in parallel on the machine's cores (one\n"
         "process and one engine per run), and writes a report for the people who tune the game: report.html\n"
         "with plots, one line per player of median and spread across the seeds, and the CSV behind each plot.\n"
         "  --hours H             simulated play time of each run (default 1)\n"
         "  --players LIST        players, separated by commas: best-value, cheapest, saver, none\n"
         "                        (default best-value,cheapest,saver; see tapgame --headless --help)\n"
         "  --seeds N             each player plays seeds 1 to N (default 4)\n"
         "  --taps-per-second N   the players' tap rate, or LOW..HIGH drawn each second (default 4..6)\n"
         "  --sessions NxLENGTH   each run as N sessions with the game closed in between (instead of --hours)\n"
         "  --content DIR         play on the levels.json, shop.json and scene.json that DIR holds\n"
         "  --compare DIR_A DIR_B play on both and put them side by side in one report\n"
         "  --out DIR             where the report goes (default ./simulation)\n"
         "  --jobs N              runs at once (default: one per core)\n"
         "  --assets DIR          the game's assets\n"
         "  --help                this text\n"
         "A bad option or value prints one line and exits with status 2.\n";
}

}  // namespace simulator
