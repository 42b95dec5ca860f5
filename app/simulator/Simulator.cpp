/*
 * Plays the game many times headless and turns the results into a report folder. PlanRuns expands
 * the options into one command line per content set, player and seed; Simulate runs these as child
 * processes, a limited number at a time, and reads back the JSON report and CSV series of each.
 * Runs are gathered into groups whose seeds are reduced to median, minimum and maximum, then
 * written as CSV files, a gnuplot script and an HTML page. Order matters at the end: the purchases
 * files yield the item names the script needs, and the script yields the list of plots the page
 * shows.
 */
#include "app/simulator/Simulator.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "game/Managers/UIManager.h"

// POSIX leaves this declaration to the program; Spawn hands it on so that the children get this
// process's environment.
extern char** environ;

namespace simulator {
namespace {

namespace fs = std::filesystem;
using headless::BuyRule;

// The metrics plotted over time: series column, file stem, title.
struct Metric {
  // Must equal a header field of the series files, since Series::Column compares whole names.
  const char* column;
  // Names both the CSV file Simulate writes and the SVG the script draws from it, so the two share
  // one stem.
  const char* stem;
  const char* title;
};
constexpr Metric kMetrics[] = {
    {"score", "score", "Score"},
    {"highestScore", "highest", "Highest score"},
    {"scorePerClick", "per_click", "Score per click"},
    {"scorePerSecond", "per_second", "Score per second"},
};

// Line colours of the groups (player x content set), as a plotting tool's default palette would give.
const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

// Ungrouped fixed-point text for the CSV files, the script and the command lines. A value that is
// not finite becomes NaN, which gnuplot leaves out of a plot.
std::string Num(double v, int decimals = 0) {
  if (!std::isfinite(v)) return "NaN";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

// Rounded to tenths: the whole part dot-grouped as the game shows it, the tenth after a comma when there is one.
std::string ReportNumber(double v) {
  // Number gives NaN for a key that a run's report lacks; the tables then show a dash.
  if (!std::isfinite(v)) return "-";
  // The next step multiplies by 10 into a 64-bit integer, whose limit is about 9.22e18, so
  // anything from 9.2e17 up is printed without grouping instead of overflowing.
  if (std::fabs(v) >= 9.2e17) return Num(v);
  // 1234.56 becomes 12346 tenths, which gives "1.234" from the whole part and ",6" from the rest.
  // Rounding once, before the split, lets 9.96 carry over to "10" rather than end as nine and ten
  // tenths.
  const std::int64_t tenths = std::llround(std::fabs(v) * 10);
  // The sign is added only when something is left after rounding: -0.04 has 0 tenths and shows as
  // "0", not "-0".
  std::string text = (v < 0 && tenths > 0 ? "-" : "") + UIManager::FormatWithDots(tenths / 10);
  if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
  return text;
}

namespace {

std::string Dots(double v) { return ReportNumber(v); }

// Escapes text for both element content and double-quoted attributes. Each character is looked at
// once, so an ampersand added here is not escaped a second time.
std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One word of a shell line, quoted when it needs to be.
std::string ShellWord(const std::string& w) {
  // An empty word has to be quoted too, or it would vanish from the command line.
  if (!w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=,:+") ==
                        std::string::npos)
    return w;
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The running program's own path, so that the children are the same build. Without /proc the bare
// name is left, which posix_spawnp looks up in PATH.
std::string SelfPath() {
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("tapgame") : p.string();
}

bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test because buffered text may reach the disk only now; a full disk would
  // otherwise go unnoticed. A failed open leaves the stream in a failed state as well, so one test
  // covers open, write and close.
  out.close();
  if (!out) {
    error = "cannot write '" + path.string() + "'";
    return false;
  }
  return true;
}

// A child process with stdout and stderr going to `log`; -1 when it could not start.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& log,
            const std::string& workDir = {}) {
  // File actions run in the child in the order they are added. Output must be opened on 1 before
  // it is copied to 2, and the log is opened before the change of folder, so a relative log path
  // still counts from the parent's folder.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // With empty input the child cannot wait for, or take, what is typed at the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string cwd = workDir;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  // The guard is there because glibc has this call only from 2.29 on.
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
#endif
  std::vector<char*> argv;
  std::vector<std::string> all;
  all.push_back(program);
  all.insert(all.end(), args.begin(), args.end());
  // The pointers are taken only once the vector is complete: a later push_back could move the
  // strings and leave argv pointing at freed memory.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns an error number rather than setting errno, and 0 means the child was
  // made. A program that cannot be found may show up here or, with some C libraries, only as a
  // child that exits with 127; Simulate handles both for gnuplot.
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Folds a wait status into one number as shells do: exit code 3 stays 3, and an end by signal 9
// gives 128 + 9 = 137. So 0 stands for a normal, successful exit alone.
int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// A file that cannot be opened reads as empty text; for a report, it is then ParseJson that has to
// turn it down.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line of a run's log that says what went wrong (its last line otherwise).
std::string Complaint(const fs::path& log) {
  std::istringstream in(ReadText(log));
  std::string line, last;
  while (std::getline(in, line)) {
    // The prefix is the one RunSimulator puts before its own errors; rfind with position 0 tests
    // just the start of the line.
    if (line.rfind("tapgame:", 0) == 0) return line;
    if (!line.empty()) last = line;
  }
  return last;
}

// Everything one group (player x content set) played, seed by seed.
struct Group {
  std::string label;
  // Index into the options' content list; together with the player it identifies the group.
  int set = 0;
  BuyRule player = BuyRule::BestValue;
  // Points into the vector of runs held by Simulate, which must outlive the group and not be
  // resized. The three vectors here run in parallel: index i is the same run in each, and the
  // table of runs relies on that.
  std::vector<const RunSpec*> runs;
  std::vector<engine::Json> reports;
  std::vector<Series> series;
};

// A lookup that cannot fail: a column of -1, as Series::Column gives for an unknown name, or a row
// past the end reads as NaN, which SpreadOf then drops.
double At(const Series& s, std::size_t row, int col) {
  return col >= 0 && row < s.rows.size() && static_cast<std::size_t>(col) < s.rows[row].size()
             ? s.rows[row][static_cast<std::size_t>(col)]
             : std::numeric_limits<double>::quiet_NaN();
}

// Seeds are compared row by row, so only rows that every series of the group has can be used:
// lengths 100, 98 and 100 give 98. A group without series gives 0 instead of the starting maximum.
std::size_t CommonRows(const Group& g) {
  std::size_t n = std::numeric_limits<std::size_t>::max();
  for (const auto& s : g.series) n = std::min(n, s.rows.size());
  return g.series.empty() ? 0 : n;
}

// Reads one number from each seed's report and reduces them to a spread. Seeds for which read
// gives NaN are left out, so the result may rest on fewer seeds than were played.
Spread Across(const Group& g, const std::function<double(const engine::Json&)>& read) {
  std::vector<double> values;
  for (const auto& r : g.reports) {
    const double v = read(r);
    if (std::isfinite(v)) values.push_back(v);
  }
  return SpreadOf(std::move(values));
}

double Number(const engine::Json& j, const char* key) {
  return j.contains(key) && j[key].is_number() ? j[key].get<double>() : std::numeric_limits<double>::quiet_NaN();
}

// One seed, or seeds that all agree, need no range, so only the median is shown.
std::string SpreadText(const Spread& s) {
  if (s.min == s.max) return Dots(s.median);
  return Dots(s.median) + " <small>(" + Dots(s.min) + " &ndash; " + Dots(s.max) + ")</small>";
}

struct Report {
  // A reference, not a copy: the options must live as long as the report. Simulate binds it to its
  // own local copy, in which the number of jobs is already settled.
  const SimulatorOptions& options;
  std::vector<Group> groups;
  bool hours = false;  // the time axis in hours rather than minutes
  double wallSeconds = 0;
  // Filled by PlotScript in drawing order and read by HtmlReport.
  std::vector<std::string> svgs;
};

// Seconds per unit of the time axis: 5400 s comes out as 90 minutes or 1.5 hours. TimeName must
// follow the same flag, or the labels would not match the numbers.
double TimeUnit(const Report& r) { return r.hours ? 3600.0 : 60.0; }
const char* TimeName(const Report& r) { return r.hours ? "hours" : "minutes"; }

// score.csv and the others: the time, then median, min and max of each group.
std::string MetricCsv(const Report& r, const Metric& m) {
  std::string out = "time_" + std::string(TimeName(r));
  for (const auto& g : r.groups) out += "," + g.label + " median," + g.label + " min," + g.label + " max";
  out += "\n";
  // All groups share one time column, so the table ends with the shortest series of any group.
  // Times come from the first group's first series, and rows are matched by position, not by time.
  std::size_t rows = std::numeric_limits<std::size_t>::max();
  for (const auto& g : r.groups) rows = std::min(rows, CommonRows(g));
  if (r.groups.empty()) rows = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    const Group& first = r.groups.front();
    out += Num(At(first.series.front(), i, 0) / TimeUnit(r), 4);
    for (const auto& g : r.groups) {
      std::vector<double> v;
      for (const auto& s : g.series) v.push_back(At(s, i, s.Column(m.column)));
      const Spread sp = SpreadOf(v);
      // Three columns per group after the time: group 0 has columns 2 to 4, group 1 has 5 to 7.
      // PlotScript computes its column numbers from this layout.
      out += "," + Num(sp.median, 1) + "," + Num(sp.min) + "," + Num(sp.max);
    }
    out += "\n";
  }
  return out;
}

// levels.csv: one row per level, the median time it was reached at per group (NaN when no seed reached it), the
// range, and how many seeds reached it.
std::string LevelsCsv(const Report& r, std::vector<std::pair<int, std::int64_t>>& levels) {
  levels.clear();
  // Collects the levels of all reports, so a level found in just some runs still gets a row. The
  // map also puts them in order of index.
  std::map<int, std::int64_t> unlock;
  for (const auto& g : r.groups)
    for (const auto& rep : g.reports)
      if (rep.contains("levels"))
        for (const auto& l : rep["levels"]) unlock[l["index"].get<int>()] = l["unlockScore"].get<std::int64_t>();
  for (auto& [i, u] : unlock) levels.emplace_back(i, u);
  std::string out = "level,unlockScore";
  for (const auto& g : r.groups)
    out += "," + g.label + " median," + g.label + " min," + g.label + " max," + g.label + " seeds";
  out += "\n";
  for (auto& [index, score] : levels) {
    out += std::to_string(index) + "," + std::to_string(score);
    for (const auto& g : r.groups) {
      std::vector<double> times;
      for (const auto& rep : g.reports)
        for (const auto& l : rep["levels"])
          if (l["index"].get<int>() == index && l["time"].is_number())
            times.push_back(l["time"].get<double>() / TimeUnit(r));
      const Spread sp = SpreadOf(times);
      // SpreadOf gives a default Spread for an empty list, which could pass for a real time; the
      // list itself is asked so that NaN can be written instead. The count of seeds is then 0.
      const bool any = !times.empty();
      out += "," + (any ? Num(sp.median, 4) : "NaN") + "," + (any ? Num(sp.min, 4) : "NaN") + "," +
             (any ? Num(sp.max, 4) : "NaN") + "," + std::to_string(times.size());
    }
    out += "\n";
  }
  return out;
}

// purchases_<group>.csv: the time, then the median count bought so far of each item.
std::string PurchasesCsv(const Report& r, const Group& g, std::vector<std::string>& items) {
  items.clear();
  const Series& first = g.series.front();
  std::vector<int> columns;
  for (std::size_t c = 0; c < first.header.size(); ++c)
    if (first.header[c].rfind("bought ", 0) == 0) {
      columns.push_back(static_cast<int>(c));
      // Cuts the 7 characters of "bought ", so that "bought Lamp" leaves "Lamp". PlotScript puts
      // the prefix back to find the column again.
      items.push_back(first.header[c].substr(7));
    }
  std::string out = "time_" + std::string(TimeName(r));
  for (const auto& name : items) out += "," + name;
  out += "\n";
  const std::size_t rows = CommonRows(g);
  for (std::size_t i = 0; i < rows; ++i) {
    out += Num(At(first, i, 0) / TimeUnit(r), 4);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      std::vector<double> v;
      // The column is looked up by name in each series, since only the first one's positions are
      // known here.
      for (const auto& s : g.series)
        v.push_back(At(s, i, s.Column(first.header[static_cast<std::size_t>(columns[k])])));
      out += "," + Num(SpreadOf(v).median, 1);
    }
    out += "\n";
  }
  return out;
}

// Turns a label into a plain file name: "a (b)" becomes "a__b_". Simulate and PlotScript both
// build the purchases names with it and have to agree. The cast to unsigned char is needed because
// isalnum is undefined for negative values.
std::string FileStem(const std::string& label) {
  std::string out;
  for (char c : label) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  return out;
}

std::string GnuplotText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    // These characters are markup in gnuplot's enhanced text. Two backslashes are written because
    // the double-quoted string uses one up: a_b is written as a\\_b, is read as a\_b and is drawn
    // as a_b.
    if (c == '_' || c == '^' || c == '{' || c == '}' || c == '@' || c == '&') out += "\\\\";
    out += c;
  }
  return out;
}

// Whether any run has a value above 0 in the column: a log scale of nothing but zeros has no points to draw.
bool AnyPositive(const Report& r, const std::string& column) {
  for (const auto& g : r.groups)
    for (const auto& s : g.series) {
      const int c = s.Column(column);
      // The row can be indexed directly because ReadSeries accepts only rows as wide as the
      // header.
      for (const auto& row : s.rows)
        if (c >= 0 && row[static_cast<std::size_t>(c)] > 0) return true;
    }
  return false;
}

// Builds the script and, as it goes, adds each plot's file name to r.svgs, so it must run once and
// before HtmlReport. Entry i of groupItems has to be the list PurchasesCsv returned for group i.
std::string PlotScript(Report& r, const std::vector<std::vector<std::string>>& groupItems) {
  // Settings that hold for the whole script. With columnheaders gnuplot takes the first line of
  // each CSV as names rather than data, and the y format shortens large numbers, 2000000 to 2M.
  std::string gp =
      "# Drawn by tapgame --simulate; run `gnuplot plots.gp` in this folder to draw the plots again.\n"
      "set terminal svg size 960,440 dynamic enhanced font 'DejaVu Sans,12' background rgb 'white'\n"
      "set datafile separator ','\n"
      "set datafile columnheaders\n"
      "set grid lc rgb '#dddddd'\n"
      "set key top left opaque box lc rgb '#cccccc'\n"
      "set border lc rgb '#444444'\n"
      "set format y '%.0s%c'\n";
  const std::string xlabel = std::string("set xlabel 'play time (") + TimeName(r) + ")'\n";
  for (const Metric& m : kMetrics) {
    const std::string svg = std::string(m.stem) + ".svg";
    r.svgs.push_back(svg);
    gp += "\nset output '" + svg + "'\nset title '" + m.title + " (median; the band spans the seeds)'\n" + xlabel +
          "set ylabel ''\n" + (AnyPositive(r, m.column) ? "set logscale y\n" : "set yrange [0:1]\n");
    std::string plot = "plot ";
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
      const std::string colour = kColours[i % (sizeof kColours / sizeof *kColours)];
      // Median, minimum and maximum of group i are at base, base + 1 and base + 2; group 1 has 5,
      // 6 and 7. The band is filled between the last two and the median line is drawn over it.
      const int base = 2 + 3 * static_cast<int>(i);
      if (i) plot += ", \\\n     ";
      plot += "'" + std::string(m.stem) + ".csv' using 1:" + std::to_string(base + 1) + ":" + std::to_string(base + 2) +
              " with filledcurves lc rgb '" + colour +
              "' fs transparent solid 0.15 noborder notitle, '' using 1:" + std::to_string(base) +
              " with lines lw 2 lc rgb '" + colour + "' title \"" + GnuplotText(r.groups[i].label) + "\"";
    }
    // Puts the y axis back to linear and automatic, since settings in gnuplot last until they are
    // changed and would carry over to the next plot.
    gp += plot + "\nunset logscale y\nset yrange [*:*]\n";
  }
  // When each level is reached.
  r.svgs.push_back("levels.svg");
  gp +=
      "\nset output 'levels.svg'\nset title 'When each level is reached (median; bars span the seeds)'\n"
      "set xlabel 'level (position in the level list)'\nset ylabel 'play time (" +
      std::string(TimeName(r)) + ")'\nset format y '%g'\nset xtics 1\nset key top left\n";
  std::string plot = "plot ";
  for (std::size_t i = 0; i < r.groups.size(); ++i) {
    const std::string colour = kColours[i % (sizeof kColours / sizeof *kColours)];
    // Here the level and its unlock score come first and each group has four columns, the last
    // being the seed count: group 0 starts at 3, group 1 at 7.
    const int base = 3 + 4 * static_cast<int>(i);
    if (i) plot += ", \\\n     ";
    // Each group is moved 0.08 to the right of the one before, so that error bars at the same
    // level stand side by side; the third group is drawn at level + 0.16.
    plot += "'levels.csv' using ($1+" + Num(0.08 * static_cast<double>(i), 2) + "):" + std::to_string(base) + ":" +
            std::to_string(base + 1) + ":" + std::to_string(base + 2) + " with yerrorlines lw 2 pt 7 lc rgb '" +
            colour + "' title \"" + GnuplotText(r.groups[i].label) + "\"";
  }
  // Undoes the tics and number format that only the level plot wants, before the purchases plots
  // follow.
  gp += plot + "\nset xtics autofreq\nset format y '%.0s%c'\n";
  // Purchases per item over time, one plot per group.
  for (std::size_t i = 0; i < r.groups.size(); ++i) {
    const std::string stem = "purchases_" + FileStem(r.groups[i].label);
    const auto& items = groupItems[i];
    r.svgs.push_back(stem + ".svg");
    gp += "\nset output '" + stem + ".svg'\nset title \"Purchases per item, " + GnuplotText(r.groups[i].label) +
          " (median count so far)\"\n" + xlabel + "set ylabel ''\nset key top left\n";
    // Only the items this player bought: a log scale has no place for the others' zeros.
    std::string p = "plot ";
    bool any = false;
    for (std::size_t k = 0; k < items.size(); ++k) {
      bool bought = false;
      for (const auto& s : r.groups[i].series) {
        const int c = s.Column("bought " + items[k]);
        // The counts add up over the run, so the last row above 0 in one seed is enough to know
        // the item was bought.
        if (c >= 0 && !s.rows.empty() && s.rows.back()[static_cast<std::size_t>(c)] > 0) bought = true;
      }
      if (!bought) continue;
      if (any) p += ", \\\n     ";
      any = true;
      // k counts all items, also those skipped, because it picks the column in the CSV; an item
      // also keeps its colour when others are missing.
      p += "'" + stem + ".csv' using 1:" + std::to_string(k + 2) + " with lines lw 2 lc rgb '" +
           kColours[k % (sizeof kColours / sizeof *kColours)] + "' title \"" + GnuplotText(items[k]) + "\"";
    }
    // A plot command needs at least one curve. A flat line with a title keeps the script valid and
    // still gives the page an image for this group.
    if (!any) p = "set yrange [0:1]\nplot 0 with lines lc rgb '#999999' title 'nothing bought'";
    gp += (any ? "set logscale y\n" : "") + p + "\nunset logscale y\nset yrange [*:*]\n";
  }
  return gp;
}

// Needs r.svgs as PlotScript left it. When plots is false the images are left out, but the links
// to their data stay.
std::string HtmlReport(const Report& r, const std::vector<RunSpec>& runs, bool plots) {
  const SimulatorOptions& o = r.options;
  std::string players;
  for (BuyRule p : o.players) players += std::string(players.empty() ? "" : ", ") + headless::BuyRuleName(p);
  std::string taps = Num(o.tapsPerSecond, 1);
  if (o.tapsPerSecondMax > o.tapsPerSecond) taps += "&ndash;" + Num(o.tapsPerSecondMax, 1) + " (drawn each second)";
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Balance simulation</title>\n"
      "<style>body{font-family:'DejaVu Sans',sans-serif;margin:24px;color:#222;max-width:1100px}"
      "table{border-collapse:collapse;margin:8px 0 20px}td,th{border:1px solid #ccc;padding:4px 8px;text-align:right}"
      "th{background:#f2f2f2}td:first-child,th:first-child{text-align:left}small{color:#666}"
      "img{display:block;margin:8px 0 24px;max-width:100%}code{background:#f4f4f4;padding:1px "
      "4px}</style></head><body>\n";
  // Below one hour two decimals are shown, so that a quarter of an hour reads 0.25.
  h += "<h1>Balance simulation</h1>\n<p>" + std::to_string(o.seeds) + " seed" + (o.seeds == 1 ? "" : "s") +
       " for each of " + Html(players) + "; " + Num(o.hours, o.hours < 1 ? 2 : 1) + " hours of play each";
  if (o.sessions > 1) h += " in " + std::to_string(o.sessions) + " sessions (the game closed in between)";
  h += "; " + taps + " taps per second. Content: ";
  for (std::size_t i = 0; i < o.content.size(); ++i)
    h += (i ? ", " : "") + Html(o.content[i].label) +
         (o.content[i].dir.empty() ? " (the game's own)" : " (<code>" + Html(o.content[i].dir) + "</code>)");
  h += ". " + std::to_string(runs.size()) + " runs took " + Num(r.wallSeconds, 1) + " s of wall time on " +
       std::to_string(o.jobs) + " parallel jobs.</p>\n";

  h += "<h2>Players at the end</h2>\n<p>Median across the seeds, the range in brackets.</p>\n<table><tr><th>player</th>"
       "<th>score</th><th>highest score</th><th>per click</th><th>per second</th><th>purchases</th>"
       "<th>shop visits</th><th>levels reached</th><th>tutorial done (s)</th><th>speed (&times; real time)</th></tr>\n";
  for (const auto& g : r.groups) {
    auto num = [&](const char* key) {
      return SpreadText(Across(g, [&](const engine::Json& j) { return Number(j, key); }));
    };
    const Spread levels = Across(
        g, [](const engine::Json& j) { return j.contains("levels") ? static_cast<double>(j["levels"].size()) : 0.0; });
    // A run that did not finish the tutorial gives NaN and is left out, so this spread covers only
    // the seeds that did. When there are none, the cell further down shows a dash.
    const Spread tutorial = Across(g, [](const engine::Json& j) {
      return j["tutorial"]["finishedAt"].is_number() ? j["tutorial"]["finishedAt"].get<double>()
                                                     : std::numeric_limits<double>::quiet_NaN();
    });
    h += "<tr><td>" + Html(g.label) + "</td><td>" + num("score") + "</td><td>" + num("highestScore") + "</td><td>" +
         num("scorePerClick") + "</td><td>" + num("scorePerSecond") + "</td><td>" + num("purchaseCount") + "</td><td>" +
         num("shopVisits") + "</td><td>" + SpreadText(levels) + "</td><td>" +
         (tutorial.median > 0 || tutorial.max > 0 ? SpreadText(tutorial) : "-") + "</td><td>" + num("speedUp") +
         "</td></tr>\n";
  }
  h += "</table>\n<p>The same table as CSV: <a href=\"summary.csv\">summary.csv</a>.</p>\n";

  h += "<h2>Plots</h2>\n";
  if (!plots)
    h += "<p><b>gnuplot was not found, so the plots are missing</b>; the CSV files behind them are here. "
         "<code>./run --simulate</code> installs it; then <code>gnuplot plots.gp</code> in this folder draws "
         "them.</p>\n";
  for (const auto& svg : r.svgs) {
    // Swaps the 4 characters of ".svg" for ".csv". This works because each plot is drawn from the
    // CSV of the same stem; a plot with another source would get a wrong link.
    const std::string csv = svg.substr(0, svg.size() - 4) + ".csv";
    if (plots) h += "<img src=\"" + Html(svg) + "\" alt=\"" + Html(svg) + "\">\n";
    h += "<p><small>data: <a href=\"" + Html(csv) + "\">" + Html(csv) + "</a></small></p>\n";
  }

  h += "<h2>Runs</h2>\n<p>Each run is one headless game; the command plays it again on its own and prints the same "
       "numbers.</p>\n<table><tr><th>run</th><th>score</th><th>highest</th><th>per click</th><th>per second</th>"
       "<th>purchases</th><th>command</th></tr>\n";
  for (const auto& g : r.groups)
    for (std::size_t i = 0; i < g.runs.size(); ++i) {
      // Relies on runs and reports of the group being filled together, in the same order.
      const engine::Json& j = g.reports[i];
      h += "<tr><td><a href=\"runs/" + Html(g.runs[i]->name) + ".txt\">" + Html(g.runs[i]->name) + "</a></td><td>" +
           Dots(Number(j, "score")) + "</td><td>" + Dots(Number(j, "highestScore")) + "</td><td>" +
           Dots(Number(j, "scorePerClick")) + "</td><td>" + Dots(Number(j, "scorePerSecond")) + "</td><td>" +
           Dots(Number(j, "purchaseCount")) + "</td><td><code>" + Html(CommandLine("tapgame", *g.runs[i])) +
           "</code></td></tr>\n";
    }
  h += "</table>\n</body></html>\n";
  return h;
}

std::string SummaryCsv(const Report& r) {
  std::string out =
      "player,seeds,score median,score min,score max,highest median,highest min,highest max,per click median,"
      "per click min,per click max,per second median,per second min,per second max,purchases median,purchases min,"
      "purchases max,levels median,speed median\n";
  for (const auto& g : r.groups) {
    out += g.label + "," + std::to_string(g.reports.size());
    // The keys must stay in the order of the header above, three columns for each, as nothing else
    // ties the numbers to their titles.
    for (const char* key : {"score", "highestScore", "scorePerClick", "scorePerSecond", "purchaseCount"}) {
      const Spread s = Across(g, [&](const engine::Json& j) { return Number(j, key); });
      out += "," + Num(s.median, 1) + "," + Num(s.min) + "," + Num(s.max);
    }
    const Spread levels = Across(
        g, [](const engine::Json& j) { return j.contains("levels") ? static_cast<double>(j["levels"].size()) : 0.0; });
    out += "," + Num(levels.median, 1) + "," +
           Num(Across(g, [](const engine::Json& j) { return Number(j, "speedUp"); }).median) + "\n";
  }
  return out;
}

}  // namespace

int Series::Column(const std::string& name) const {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return static_cast<int>(i);
  return -1;
}

// Takes its own copy to sort, so callers keep their order. For 3, 1, 10 and 4 the sorted list is
// 1, 3, 4, 10: the median is (3 + 4) / 2 = 3.5, the range 1 to 10.
Spread SpreadOf(std::vector<double> v) {
  // Must come before the sort: NaN compares false with everything, which breaks the ordering
  // std::sort requires.
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {median, v.front(), v.back()};
}

namespace {

// The cores this process may run on (taskset, a container's share), which can be fewer than the machine has: more
// runs at once than that only take turns on the same cores.
int UsableCores() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  // hardware_concurrency may return 0 when it does not know. At least 1 is needed, because with no
  // jobs Simulate would start nothing.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// Depends on the options alone, so the same options give the same list in the same order;
// RunSimulator calls it again just to count. Two content sets, three players and five seeds make
// 30 runs, the seed changing fastest.
std::vector<RunSpec> PlanRuns(const SimulatorOptions& o) {
  std::vector<RunSpec> runs;
  for (std::size_t set = 0; set < o.content.size(); ++set)
    for (BuyRule player : o.players)
      for (int seed = 1; seed <= o.seeds; ++seed) {
        RunSpec r;
        r.set = static_cast<int>(set);
        r.player = player;
        r.seed = seed;
        // The name becomes the stem of the run's files, so it has to be unique. The content label
        // is added only when there are several sets to tell apart.
        r.name = (o.content.size() > 1 ? FileStem(o.content[set].label) + "_" : std::string()) +
                 headless::BuyRuleName(player) + "_seed" + std::to_string(seed);
        if (o.sessions > 1) {
          char s[64];
          // The hours are the total and are shared out over the sessions: 2 hours in 4 sessions
          // give "4x1800s".
          std::snprintf(s, sizeof s, "%dx%.6gs", o.sessions, o.hours * 3600 / o.sessions);
          r.args = {"--headless", "--sessions", s};
        } else {
          r.args = {"--headless", "--seconds", Num(o.hours * 3600, 3)};
        }
        std::string taps = Num(o.tapsPerSecond, 3);
        // Only a maximum above the base rate makes a range, as in "3.000..5.000"; otherwise one
        // fixed rate is passed.
        if (o.tapsPerSecondMax > o.tapsPerSecond) taps += ".." + Num(o.tapsPerSecondMax, 3);
        r.args.insert(r.args.end(), {"--player", headless::BuyRuleName(player), "--seed", std::to_string(seed),
                                     "--taps-per-second", taps});
        if (!o.content[set].dir.empty()) r.args.insert(r.args.end(), {"--content", o.content[set].dir});
        if (!o.assetDir.empty()) r.args.insert(r.args.end(), {"--assets", o.assetDir});
        runs.push_back(std::move(r));
      }
  return runs;
}

std::string CommandLine(const std::string& program, const RunSpec& run) {
  std::string line = ShellWord(program);
  for (const auto& a : run.args) line += " " + ShellWord(a);
  return line;
}

// On success every row is as wide as the header, which other code here relies on when it indexes
// rows. On failure out may be partly filled and should not be used.
bool ReadSeries(const std::string& path, Series& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the series '" + path + "'";
    return false;
  }
  out = Series{};
  std::string line;
  // Keeps empty fields, so that columns do not shift: "1,,3" gives three fields, and a comma at
  // the end gives an empty last one.
  auto split = [](const std::string& l) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = l.find(',', start);
      fields.push_back(l.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return fields;
  };
  if (!std::getline(in, line)) {
    error = "the series '" + path + "' is empty";
    return false;
  }
  out.header = split(line);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<double> row;
    for (const auto& f : split(line)) {
      char* end = nullptr;
      const double v = std::strtod(f.c_str(), &end);
      // strtod stops at the first character it cannot use, so the end is checked: "12x" and an
      // empty field become NaN rather than 12 and 0.
      row.push_back(end && *end == '\0' && !f.empty() ? v : std::numeric_limits<double>::quiet_NaN());
    }
    if (row.size() != out.header.size()) {
      error = "the series '" + path + "' has a row of " + std::to_string(row.size()) + " fields under a header of " +
              std::to_string(out.header.size());
      return false;
    }
    out.rows.push_back(std::move(row));
  }
  return true;
}

// Returns false with the reason in error. A missing gnuplot is no failure: it is told through
// gnuplotMissing, and the report is written without plots.
bool Simulate(const SimulatorOptions& options, std::string& error, bool& gnuplotMissing) {
  SimulatorOptions o = options;
  if (o.jobs <= 0) o.jobs = UsableCores();
  if (o.executable.empty()) o.executable = SelfPath();
  gnuplotMissing = false;
  const fs::path out(o.out);
  std::error_code ec;
  fs::create_directories(out / "runs", ec);
  if (ec) {
    error = "--out: cannot make '" + (out / "runs").string() + "': " + ec.message();
    return false;
  }

  const std::vector<RunSpec> runs = PlanRuns(o);
  const auto start = std::chrono::steady_clock::now();
  // As many runs at once as there are jobs; each run is its own process with its own engine.
  std::map<pid_t, std::size_t> running;
  // Starts at -1 so that a run whose end was never collected counts as failed further down.
  std::vector<int> status(runs.size(), -1);
  std::size_t next = 0;
  bool startFailed = false;
  while (next < runs.size() || !running.empty()) {
    while (!startFailed && next < runs.size() && static_cast<int>(running.size()) < o.jobs) {
      // Works on a copy: the output options are added for the child only, and the commands printed
      // in the report stay free of them.
      RunSpec run = runs[next];
      const std::string stem = (out / "runs" / run.name).string();
      run.args.insert(run.args.end(), {"--report", stem + ".json", "--series", stem + ".csv"});
      const pid_t pid = Spawn(o.executable, run.args, stem + ".txt");
      if (pid < 0) {
        error = "cannot start '" + o.executable + "' for the run " + run.name;
        // Stops new starts but does not return yet: the outer loop goes on waiting until the
        // children already running have ended.
        startFailed = true;
        break;
      }
      running[pid] = next++;
    }
    if (running.empty()) break;
    int st = 0;
    // Sleeps until any child ends, which frees one place for the next run. With 4 jobs and 10
    // runs, the fifth starts when the first of the four is done.
    const pid_t done = ::waitpid(-1, &st, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Waiting for -1 can also return a child that is not one of these runs; it is ignored.
    if (auto it = running.find(done); it != running.end()) {
      status[it->second] = ExitStatus(st);
      running.erase(it);
    }
  }
  if (startFailed) return false;

  // Exactly 2 hours are still plotted as 120 minutes; anything longer is plotted in hours.
  Report report{o, {}, o.hours > 2, 0, {}};
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Goes in the order of the plan, not of finishing, so groups, colours and the failure reported
  // first do not depend on timing.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RunSpec& run = runs[i];
    const fs::path stem = out / "runs" / run.name;
    if (status[i] != 0) {
      error = "the run " + run.name + " failed (exit status " + std::to_string(status[i]) +
              "): " + Complaint(stem.string() + ".txt");
      return false;
    }
    const std::string label =
        headless::BuyRuleName(run.player) +
        (o.content.size() > 1 ? " (" + o.content[static_cast<std::size_t>(run.set)].label + ")" : std::string());
    auto g = std::find_if(report.groups.begin(), report.groups.end(),
                          [&](const Group& x) { return x.set == run.set && x.player == run.player; });
    if (g == report.groups.end()) {
      report.groups.push_back({label, run.set, run.player, {}, {}, {}});
      // push_back may move the groups and make g invalid, so it is fetched anew.
      g = std::prev(report.groups.end());
    }
    std::string why;
    auto json = engine::ParseJson(ReadText(stem.string() + ".json"), &why);
    Series series;
    if (!json) {
      error = "the report of the run " + run.name + " cannot be read: " + why;
      return false;
    }
    if (!ReadSeries(stem.string() + ".csv", series, why)) {
      error = why;
      return false;
    }
    g->runs.push_back(&run);
    g->reports.push_back(std::move(*json));
    g->series.push_back(std::move(series));
  }

  for (const Metric& m : kMetrics)
    if (!WriteFile(out / (std::string(m.stem) + ".csv"), MetricCsv(report, m), error)) return false;
  std::vector<std::pair<int, std::int64_t>> levels;
  if (!WriteFile(out / "levels.csv", LevelsCsv(report, levels), error)) return false;
  std::vector<std::vector<std::string>> groupItems;
  for (const auto& g : report.groups) {
    groupItems.emplace_back();
    // The item names land in the entry just added, keeping groupItems in step with the groups.
    if (!WriteFile(out / ("purchases_" + FileStem(g.label) + ".csv"), PurchasesCsv(report, g, groupItems.back()),
                   error))
      return false;
  }
  if (!WriteFile(out / "summary.csv", SummaryCsv(report), error)) return false;
  if (!WriteFile(out / "plots.gp", PlotScript(report, groupItems), error)) return false;

  // The plots: gnuplot draws them from the CSV files, in the report's folder.
  bool plots = false;
  const std::string gnuplotLog = (out / "plots.log").string();
  // Runs inside the report folder because the script names its CSV and SVG files without a path.
  const pid_t gp = Spawn("gnuplot", {"plots.gp"}, gnuplotLog, out.string());
  if (gp >= 0) {
    int st = 0;
    // A signal can interrupt the wait; only then is it tried again.
    while (::waitpid(gp, &st, 0) < 0 && errno == EINTR) {
    }
    const int rc = ExitStatus(st);
    if (rc == 127) {
      gnuplotMissing = true;  // posix_spawnp's child could not find it
    } else if (rc != 0) {
      error = "gnuplot could not draw the plots: " + Complaint(gnuplotLog);
      return false;
    } else {
      plots = true;
    }
  } else {
    gnuplotMissing = true;
  }
  // The log is of use only after a failure, when Complaint quotes it, so it goes once the plots
  // are drawn. An error in removing it does not matter.
  if (plots) fs::remove(gnuplotLog, ec);
  return WriteFile(out / "report.html", HtmlReport(report, runs, plots), error);
}

// Exit codes: 2 for options that cannot be parsed, 1 for a failed simulation, 0 for success, for
// the help text and for a report without plots.
int RunSimulator(const std::vector<std::string>& args) {
  SimulatorOptions o;
  std::string error;
  if (!ParseSimulatorOptions(args, o, error)) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(SimulatorUsage().c_str(), stdout);
    return 0;
  }
  // Measured around all of Simulate, so the time printed includes writing the files and gnuplot;
  // the one in the report covers only the runs.
  const auto start = std::chrono::steady_clock::now();
  bool gnuplotMissing = false;
  if (!Simulate(o, error, gnuplotMissing)) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t runs = PlanRuns(o).size();
  std::printf("simulated %zu runs of %.6g hours in %.1f s of wall time; report: %s\n", runs, o.hours, wall,
              (fs::path(o.out) / "report.html").string().c_str());
  if (gnuplotMissing)
    std::printf("gnuplot was not found: the report has its CSV files but no plots (./run --simulate installs it)\n");
  return 0;
}

}  // namespace simulator
