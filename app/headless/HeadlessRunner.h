#pragma once
// The game without a window: the real content and scenes on one engine, stepped at a fixed 60 frames per second
// as fast as the machine goes (no sleeping), played by the AutoPlayer through the real input path. At the end it
// reports what happened and can draw the last frame into a PNG with SDL's software renderer (no display needed).
//
// Storage: a fresh in-memory store by default, so two runs with the same options play the same game; or an
// in-memory copy of a save file (the file is only read); or, with a data folder, the desktop's save file itself
// (loaded at the start, saved at the end). The wall clock the game reads (its day
// counter) follows the simulated time, from a fixed date for the in-memory store and from now for a save file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/headless/AutoPlayer.h"
#include "app/headless/HeadlessOptions.h"
#include "app/headless/RewardReport.h"
#include "app/headless/PurchaseLog.h"
#include "engine/Json.h"

namespace headless {

inline constexpr int kFramesPerSecond = 60;

struct LevelReached {
  std::int32_t index = 0;  // position in the level list
  std::int32_t level = 0;  // the level's own number
  std::int64_t unlockScore = 0;
  double time = 0;  // simulated seconds; negative: reached before this run (a save file)
};

// What the native ads did in a run, from the mobile ads client's counts and the native ads manager.
struct NativeAdsFigures {
  std::int64_t loaded = 0;  // ads the client handed out
  std::int64_t shown = 0;   // fills of a native view
  std::int64_t destroyed = 0;
  std::int64_t leaked = 0;     // let go without being destroyed (always 0 unless something is wrong)
  std::int64_t liveAtEnd = 0;  // held by a view or a cache when the run ended
  std::int64_t maxLive = 0;
  std::int64_t impressions = 0;
};

// Paid impressions of one ad format, as the revenue reports sent them ("ad_impression" events).
struct FormatRevenue {
  std::int64_t impressions = 0;
  double revenue = 0;  // USD
};

struct HeadlessReport {
  double simulatedSeconds = 0;
  double wallSeconds = 0;  // of the frame loop alone (not loading, not the picture)
  std::int64_t frames = 0;
  std::uint32_t seed = 0;
  std::string store;      // "memory" or the save file's folder
  std::string startFrom;  // the save the in-memory store was copied from (empty: a fresh one)

  std::string contentDir;  // where levels, shop and scene came from instead of the assets (empty: the assets)

  double tapsPerSecond = 0;
  double tapsPerSecondMax = -1;  // above tapsPerSecond: the range each second's rate was drawn from
  int sessions = 1;
  BuyRule buy = BuyRule::BestValue;
  std::int64_t taps = 0;
  std::int64_t clicks = 0;      // UI clicks
  std::int64_t shopVisits = 0;  // the shop opened through its HUD button

  std::int64_t score = 0;
  std::int64_t highestScore = 0;
  std::int64_t scorePerClick = 0;
  std::int64_t scorePerSecond = 0;
  std::int32_t multiplier = 1;  // at the end
  std::vector<LevelReached> levels;
  PurchaseLog purchases;

  bool tutorialPresent = false;
  bool tutorialDoneBefore = false;  // finished in an earlier run (a save file)
  double tutorialDoneAt = -1;       // simulated seconds; negative: not finished in this run

  OpenScreen open = OpenScreen::None;
  double openedAt = -1;  // negative: not opened
  std::string openProblem;

  RewardReport rewards;
  NativeAdsFigures nativeAds;
  std::map<std::string, FormatRevenue> revenueByFormat;  // by "ad_format"

  // Start-up: the loading scene's hand-over, consent, remote values, app-open ads.
  double handOverAt = -1;  // simulated seconds at the game scene's first frame; negative: never
  bool hurried = false;    // the open-game ad was found ready and the bar hurried
  std::string consentRegion;
  std::string consentStatus;
  std::string consentAnswer;  // stored answer at the end ("" none)
  int consentForms = 0;       // forms shown in this run
  bool canRequestAds = false;
  std::string remoteFetch;  // last fetch status
  struct RemoteRead {
    std::string key, text;
    bool hadValue = false, applied = false;
  };
  std::vector<RemoteRead> remoteReads;
  int backgrounds = 0;  // times the player left and came back
  int appOpenRequests = 0, appOpenLoaded = 0, appOpenShown = 0, appOpenClicks = 0;
  int interstitialRequests = 0, interstitialLoaded = 0;

  int soundEffects = 0;  // one-shot sounds the game played
  std::string screenshot;
  std::string reportFile;

  double SpeedUp() const { return wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0; }
};

class HeadlessRunner {
 public:
  explicit HeadlessRunner(HeadlessOptions options);

  // Plays the whole run and writes the files asked for. False with one line in `error` when the game cannot
  // start (faulty content), or the picture, the report or the save could not be written; the report holds what
  // was played either way.
  bool Run(std::string& error);
  const HeadlessReport& Report() const { return report_; }
  // Whether the last Run failed on its input (faulty content, an --ads the content cannot take, a
  // data folder that another copy of the game holds).
  bool BadInput() const { return badInput_; }

 private:
  HeadlessOptions options_;
  HeadlessReport report_;
  bool badInput_ = false;
};

// The short report printed at the end of a run.
std::string ReportText(const HeadlessReport& report);
// The report as JSON (times in seconds; null for "before this run" or "never").
engine::Json ReportJson(const HeadlessReport& report);
// The JSON as the --report file holds it (indented; bytes of the paths that are not UTF-8 replaced).
std::string ReportJsonText(const HeadlessReport& report);

// Whether the files asked for can be written where they are to go (their folders exist), so a long run does not
// end in a failure it could have named at the start. False with one line in `error`.
bool CheckOutputs(const HeadlessOptions& options, std::string& error);

// The whole headless command: parses the arguments after --headless over `defaults`, runs, prints the report to
// stdout and faults to stderr as one line each. Exit status: 0 done, 1 the run or an output failed, 2 bad options
// or a data folder that another copy of the game holds.
int RunHeadless(const std::vector<std::string>& args, HeadlessOptions defaults = {});

}  // namespace headless
