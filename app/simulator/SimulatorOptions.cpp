/*
 * Turns the arguments after --simulate into a SimulatorOptions. One function declares every option
 * on a CLI11 app, mostly with callbacks that check the value and write it straight into the
 * caller's struct, and both the parser and the help text are built from it, so the two cannot
 * drift apart. Options that exclude each other are compared after parsing, when their values are
 * already written, so a false result can leave the struct partly changed.
 */
#include "app/simulator/SimulatorOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

#include "app/cli/CommandLine.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;

// The whole text must be the number: from_chars stops at the first character that does not fit, so
// "1h" fails on the end check. It also accepts "inf" and "nan", and NaN would slip past both range
// comparisons, hence isfinite. `out` changes only on success.
bool ParseHours(const std::string& text, double& out) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0 || v > kMaxHours)
    return false;
  out = v;
  return true;
}

// Keeps the players in the order they are first named and drops repeats, so "saver,cheapest,saver"
// gives saver, cheapest and no run is planned twice.
bool ParsePlayers(const std::string& text, std::vector<headless::BuyRule>& out) {
  std::vector<headless::BuyRule> players;
  std::set<headless::BuyRule> seen;
  std::size_t start = 0;
  // The test is <= so that a trailing comma still yields one last, empty item, which is refused:
  // "saver," has size 6, its comma is at 5, and the next start is 6. After a real last item start
  // is size + 1 and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    headless::BuyRule rule;
    if (!headless::ParseBuyRule(std::string_view(text).substr(start, comma - start), rule)) return false;
    if (seen.insert(rule).second) players.push_back(rule);
    start = comma + 1;
  }
  // Handed over only once every item has parsed, so a bad list leaves the previous players in
  // place.
  out = std::move(players);
  return !out.empty();
}

// A content folder must hold at least one of the files it can replace.
bool ContentFolder(const std::string& dir, const char* flag, std::string& error) {
  // With an error_code, a path that cannot be examined counts as not there instead of throwing.
  std::error_code ec;
  for (const char* file : {"levels.json", "shop.json", "scene.json"})
    if (fs::is_regular_file(fs::path(dir) / file, ec)) return true;
  error = std::string(flag) + ": '" + dir + "' holds none of levels.json, shop.json, scene.json";
  return false;
}

// The folder's last name, used in the report. A path with a trailing slash, such as "sets/a/", has
// an empty filename, so its parent is taken and gives "a". For "/" there is no name at all and the
// path itself is returned.
std::string Label(const std::string& dir) {
  fs::path p = fs::path(dir).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  const std::string name = p.filename().string();
  return name.empty() ? dir : name;
}

}  // namespace

namespace {

// The callbacks hold a reference to `o`, so it must outlive the parsing of `app`. A cli::Value
// callback returns an empty string to accept the value, or the error line to show.
void DefineSimulatorOptions(CLI::App& app, SimulatorOptions& o) {
  cli::Prepare(app, "A bad option or value prints one line and exits with status 2.");
  const std::string play = "Play";
  cli::Value(app, "--hours", "H", "simulated play time of each run (default 1)", play, [&o](const std::string& v) {
    if (ParseHours(v, o.hours)) return std::string();
    return "--hours wants a number of hours above 0 and at most 277 (a million seconds), not '" + v + "'";
  });
  cli::Value(app, "--players", "LIST",
             "players, separated by commas: best-value, cheapest, saver, none\n"
             "(default best-value,cheapest,saver; see tapgame --headless --help)",
             play, [&o](const std::string& v) {
               if (ParsePlayers(v, o.players)) return std::string();
               return "--players wants a list of best-value, cheapest, saver and none, separated by commas, not '" + v +
                      "'";
             });
  cli::Value(app, "--seeds", "N", "each player plays seeds 1 to N (default 4)", play, [&o](const std::string& v) {
    std::uint64_t n = 0;
    // The upper bound goes to ParseWhole and zero is refused here; the bound also keeps the cast
    // to int in range.
    if (!cli::ParseWhole(v, kMaxSeeds, n) || n == 0)
      return "--seeds wants a whole number from 1 to 1000, not '" + v + "'";
    o.seeds = static_cast<int>(n);
    return std::string();
  });
  cli::Value(app, "--taps-per-second", "N", "the players' tap rate, or LOW..HIGH drawn each second (default 4..6)",
             play, [&o](const std::string& v) {
               if (headless::ParseTapRate(v, o.tapsPerSecond, o.tapsPerSecondMax)) return std::string();
               return "--taps-per-second wants a number from 0 to 30 or a range LOW..HIGH, not '" + v + "'";
             });
  cli::Value(app, "--sessions", "NxLENGTH",
             "each run as N sessions with the game closed in between (instead of --hours)", play,
             [&o](const std::string& v) {
               double total = 0;
               if (!headless::ParseSessions(v, o.sessions, total))
                 return "--sessions wants COUNTxLENGTH, such as 10x6m (lengths in s, m or h), not '" + v + "'";
               // Hours holds the total over all sessions: 10x6m is 3600 seconds, so 1 hour. One
               // session's length is therefore the total divided by the count.
               o.hours = total / 3600;
               return std::string();
             });
  const std::string content = "Content";
  cli::Value(app, "--content", "DIR", "play on the levels.json, shop.json and scene.json that DIR holds", content,
             [&o](const std::string& v) {
               std::string error;
               if (!ContentFolder(v, "--content", error)) return error;
               // Replaces the default set instead of adding to it, so only this folder is played.
               o.content = {{Label(v), v}};
               return std::string();
             });
  app.add_option_function<std::vector<std::string>>(
         "--compare",
         [&o](const std::vector<std::string>& dirs) {
           // The option accepts fewer than two values so that a lone folder gets this message.
           // This callback has no return value to carry an error, so it throws.
           if (dirs.size() != 2) throw cli::Fault("--compare needs two content folders");
           std::string error;
           if (!ContentFolder(dirs[0], "--compare", error) || !ContentFolder(dirs[1], "--compare", error))
             throw cli::Fault(error);
           std::string la = Label(dirs[0]), lb = Label(dirs[1]);
           // Two folders can share a last name: old/content and new/content become "A: content"
           // and "B: content", which keeps them apart in the report.
           if (la == lb) {
             la = "A: " + la;
             lb = "B: " + lb;
           }
           o.content = {{la, dirs[0]}, {lb, dirs[1]}};
         },
         "play on both and put them side by side in one report")
      ->expected(0, 2)
      ->type_name("DIR_A DIR_B")
      ->group(content);
  cli::Text(app, "--assets", o.assetDir, "DIR", "the game's assets", content);
  const std::string output = "Output";
  cli::Text(app, "--out", o.out, "DIR", "where the report goes (default ./simulation)", output);
  cli::Value(app, "--jobs", "N", "runs at once (default: one per core this process may use)", output,
             [&o](const std::string& v) {
               std::uint64_t n = 0;
               // Zero means one run per core inside the struct, but typed by hand it is refused;
               // leaving the option out is the way to ask for that.
               if (!cli::ParseWhole(v, 1024, n) || n == 0)
                 return "--jobs wants a whole number from 1 to 1024, not '" + v + "'";
               o.jobs = static_cast<int>(n);
               return std::string();
             });
  cli::Switch(app, "-h,--help", o.help, "this text", "Other");
}

const char* const kSimulatorDescription =
    "Plays the real game headless for every player and seed, in parallel on the machine's cores (one\n"
    "process and one engine per run), and writes a report for the people who tune the game: report.html\n"
    "with plots, one line per player of median and spread across the seeds, and the CSV behind each plot.";

}  // namespace

bool ParseSimulatorOptions(const std::vector<std::string>& args, SimulatorOptions& out, std::string& error) {
  CLI::App app(kSimulatorDescription, "tapgame --simulate");
  DefineSimulatorOptions(app, out);
  if (!cli::Parse(app, args, " for --simulate (try --simulate --help)", error)) return false;
  // Counts what was typed rather than comparing values, since a typed value may equal the default.
  // Both options of a pair write the same field, so without the check one would silently overwrite
  // the other.
  if (app.count("--content") > 0 && app.count("--compare") > 0) {
    error = "--content and --compare exclude each other (--compare takes both folders)";
    return false;
  }
  if (app.count("--hours") > 0 && app.count("--sessions") > 0) {
    error = "--hours and --sessions exclude each other (the sessions set the play time)";
    return false;
  }
  return true;
}

// The definitions need a struct to bind to even when nothing is parsed, so a throwaway one stands
// in while the help text is made.
std::string SimulatorUsage() {
  SimulatorOptions unused;
  CLI::App app(kSimulatorDescription, "tapgame --simulate");
  DefineSimulatorOptions(app, unused);
  return app.help();
}

}  // namespace simulator
