// The kill test: the real game plays headless on a real data folder and is killed (SIGKILL) at random instants,
// over and over on the same folder. After every kill the folder must hold a whole store (no torn file, nothing moved
// aside), at least the progress of every save that had finished (watched as it lands, through inotify), and, once
// loaded, no temporary file.
//
//   kill_test GAME [--runs N] [--seed K] [--folder DIR]
//
// GAME is the built game (build/tapgame). Prints one line of figures; exit 0 when every run held, 1 otherwise.
// The instants come from the wall clock on purpose: what is checked must hold whenever the kill lands.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/FilePrefsBackend.h"
#include "engine/Log.h"

namespace {
namespace fs = std::filesystem;

// The progress a store holds that a later save may never take back.
struct Progress {
  std::int64_t highest = 0;
  std::map<std::string, std::int32_t> shopLevels;
};

Progress ProgressOf(const engine::PrefMap& values) {
  Progress p;
  if (auto it = values.find("MaxScoreReached"); it != values.end())
    if (auto* s = std::get_if<std::string>(&it->second)) p.highest = std::strtoll(s->c_str(), nullptr, 10);
  for (const auto& [key, value] : values)
    if (key.rfind("SHOP_ITEM_LEVEL_", 0) == 0)
      if (auto* i = std::get_if<std::int32_t>(&value)) p.shopLevels[key] = *i;
  return p;
}

// Empty when `now` holds all of `before`, else what it lost.
std::string Lost(const Progress& before, const Progress& now) {
  if (now.highest < before.highest)
    return "highest score " + std::to_string(before.highest) + " went back to " + std::to_string(now.highest);
  for (const auto& [key, level] : before.shopLevels) {
    auto it = now.shopLevels.find(key);
    if (it == now.shopLevels.end() || it->second < level) return key + " went back";
  }
  return {};
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Figures {
  int runs = 0;
  int insideSave = 0;  // a temporary file was there when the kill landed
  int savesSeen = 0;
  int torn = 0;
  int lost = 0;
  int leftovers = 0;
  int other = 0;  // the game did not run as it should (exited by itself, could not start)
};

pid_t StartGame(const std::string& game, const fs::path& folder, unsigned seed) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  const std::string seedText = std::to_string(seed);
  ::execl(game.c_str(), game.c_str(), "--headless", "--data-dir", folder.c_str(), "--seconds", "1000000",
          "--taps-per-second", "12", "--seed", seedText.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kill_test GAME [--runs N] [--seed K] [--folder DIR]\n");
    return 2;
  }
  const std::string game = argv[1];
  int runs = 20;
  unsigned seed = std::random_device{}();
  fs::path folder = fs::temp_directory_path() / ("tapgame-kill-" + std::to_string(::getpid()));
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--runs")
      runs = std::atoi(argv[i + 1]);
    else if (flag == "--seed")
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    else if (flag == "--folder")
      folder = argv[i + 1];
    else {
      std::fprintf(stderr, "kill_test: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  engine::Log::SetStderrEnabled(false);

  std::mt19937 random(seed);
  // Most kills come while the game plays and saves; some during its start, before the first save.
  std::uniform_int_distribution<int> delayMs(20, 400);
  Figures f;
  Progress flushed;  // of the last save seen to land
  const auto start = std::chrono::steady_clock::now();

  for (int run = 0; run < runs; ++run) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO);
    const pid_t pid = StartGame(game, folder, seed + static_cast<unsigned>(run));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
    bool exited = false;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{watch, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      alignas(inotify_event) char buf[4096];
      bool landed = false;
      for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
        for (char* at = buf; at < buf + n;) {
          auto* e = reinterpret_cast<inotify_event*>(at);
          if (e->len > 0 && std::string(e->name) == "prefs.txt") landed = true;
          at += sizeof(inotify_event) + e->len;
        }
      }
      if (!landed) continue;
      // A save finished: the file in place now is whole (it may be a still newer one).
      engine::PrefMap values;
      const std::string bytes = ReadBytes(folder / "prefs.txt");
      if (bytes.empty()) continue;  // replaced between the event and the read by a rename in flight: next event
      if (!engine::DecodePrefsText(bytes, values).ok) {
        ++f.torn;
        std::fprintf(stderr, "run %d: a save landed torn\n", run);
        continue;
      }
      ++f.savesSeen;
      flushed = ProgressOf(values);
    }
    if (::waitpid(pid, nullptr, WNOHANG) == pid) exited = true;
    ::kill(pid, SIGKILL);
    if (!exited) ::waitpid(pid, nullptr, 0);
    ::close(watch);
    ++f.runs;
    if (exited) {
      ++f.other;
      std::fprintf(stderr, "run %d: the game ended by itself\n", run);
    }
    if (fs::exists(folder / "prefs.txt.tmp") || fs::exists(folder / "prefs.txt.bak.tmp")) ++f.insideSave;

    // What the next launch finds.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().find(".damaged") != std::string::npos) {
        ++f.torn;
        std::fprintf(stderr, "run %d: %s was moved aside\n", run, entry.path().filename().c_str());
        fs::remove_all(entry.path(), ec);
      }
    engine::LogCapture log;
    engine::PrefMap loaded = engine::FilePrefsBackend(folder).Load();
    if (!log.Lines().empty()) {
      ++f.torn;
      std::fprintf(stderr, "run %d: %s\n", run, log.Lines().front().text.c_str());
    }
    if (const std::string lost = Lost(flushed, ProgressOf(loaded)); !lost.empty()) {
      ++f.lost;
      std::fprintf(stderr, "run %d: %s\n", run, lost.c_str());
    }
    if (fs::exists(folder / "prefs.txt.tmp") || fs::exists(folder / "prefs.txt.bak.tmp")) ++f.leftovers;
    flushed = ProgressOf(loaded);
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "kill test: %d runs in %.1f s (seed %u), %d killed inside a save, %d saves seen landing; %d torn stores, %d "
      "with lost flushed progress, %d leftover temporary files, %d runs that did not play; highest score on disk "
      "%lld\n",
      f.runs, seconds, seed, f.insideSave, f.savesSeen, f.torn, f.lost, f.leftovers, f.other,
      static_cast<long long>(flushed.highest));
  fs::remove_all(folder, ec);
  return f.torn + f.lost + f.leftovers + f.other == 0 ? 0 : 1;
}
