// Short headless runs of the real game: the automatic player scores through the real input path, buys through
// the real shop and tutorial, opens screens through the HUD, and the run leaves a report and a picture that is
// not blank. Runs repeat exactly on the in-memory store and carry on from a save file.
#include "app/headless/HeadlessRunner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <set>
#include <unordered_set>

#include "engine/Json.h"
#include "engine/Log.h"
#include "sdk/ConsentPlatform.h"

namespace headless {
namespace {

namespace fs = std::filesystem;

// Every run opens in the loading scene: 0.5 s, then the bar's 3 s (assets/data/loading.json), then the game scene.
constexpr double kLoadingSeconds = 3.5;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tapgame-headless-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

HeadlessReport Play(HeadlessOptions o) {
  HeadlessRunner runner(std::move(o));
  std::string error;
  EXPECT_TRUE(runner.Run(error)) << error;
  return runner.Report();
}

// Distinct colours of a PNG, 0 when it cannot be read or has another size.
std::size_t Colours(const std::string& path, int w, int h) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::unordered_set<Uint32> colours;
  if (s && s->w == w && s->h == h)
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) colours.insert(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
  if (s) SDL_FreeSurface(s);
  return colours.size();
}

TEST(HeadlessRunTest, TwentySecondsOfPlayScoreBuyAndLeaveAReportAndAPicture) {
  TempFolder dir;
  HeadlessOptions o;
  o.seconds = 20;
  o.buy = BuyRule::Cheapest;
  o.screenshot = dir.File("last.png");
  o.report = dir.File("report.json");
  const HeadlessReport r = Play(o);

  EXPECT_EQ(r.frames, 20 * kFramesPerSecond);
  EXPECT_GT(r.taps, 0);
  EXPECT_GT(r.highestScore, 0);
  EXPECT_GE(r.highestScore, r.score);
  // The tutorial leads the first purchase, the cheapest item, through real clicks on the HUD, the card and the
  // close button; only then is it finished.
  ASSERT_FALSE(r.purchases.Empty());
  EXPECT_EQ(r.purchases.First().front().id, 1);
  EXPECT_EQ(r.purchases.First().front().price, 75);
  EXPECT_TRUE(r.tutorialPresent);
  EXPECT_GT(r.tutorialDoneAt, r.purchases.First().front().time);
  EXPECT_EQ(r.scorePerClick, 1 + r.purchases.Count());  // Strong Finger: +1 per tap each
  ASSERT_FALSE(r.levels.empty());
  // The first level is there from the game scene's first frame, right after the hand-over.
  EXPECT_NEAR(r.handOverAt, kLoadingSeconds, 1.5 / kFramesPerSecond);
  EXPECT_FALSE(r.hurried);
  EXPECT_EQ(r.levels.front().time, r.handOverAt);

  std::ifstream in(o.report);
  std::stringstream text;
  text << in.rdbuf();
  auto json = engine::ParseJson(text.str());
  ASSERT_TRUE(json) << text.str();
  EXPECT_GT((*json)["score"].get<std::int64_t>() + (*json)["highestScore"].get<std::int64_t>(), 0);
  EXPECT_EQ((*json)["purchaseCount"].get<std::int64_t>(), r.purchases.Count());
  EXPECT_EQ((*json)["firstPurchases"][0]["item"], "Strong Finger");
  EXPECT_EQ((*json)["tutorial"]["finishedAt"].get<double>(), std::round(r.tutorialDoneAt * 1000) / 1000);

  // The game's art, texts and HUD: far more than a cleared screen's one colour.
  EXPECT_GE(Colours(o.screenshot, o.width, o.height), 256u);
}

TEST(HeadlessRunTest, RunsWithTheSameOptionsRepeat) {
  HeadlessOptions o;
  o.seconds = 15;
  o.tapsPerSecond = 9;
  const HeadlessReport a = Play(o);
  const HeadlessReport b = Play(o);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.taps, b.taps);
  EXPECT_EQ(a.clicks, b.clicks);
  ASSERT_EQ(a.purchases.Count(), b.purchases.Count());
  ASSERT_EQ(a.purchases.First().size(), b.purchases.First().size());
  for (std::size_t i = 0; i < a.purchases.First().size(); ++i)
    EXPECT_EQ(a.purchases.First()[i].time, b.purchases.First()[i].time);
  EXPECT_EQ(a.tutorialDoneAt, b.tutorialDoneAt);
}

TEST(HeadlessRunTest, EveryTapScoresThroughTheRealInputPath) {
  HeadlessOptions o;
  o.buy = BuyRule::None;
  o.seconds = kLoadingSeconds + 8;  // before the tutorial's price stops the taps
  o.tapsPerSecond = 6;
  o.rewards = false;  // a rewarded ad would take the screen
  const HeadlessReport r = Play(o);
  // The first seconds go to the open-game ad (3 s of countdown and its panel's animations), then it taps.
  EXPECT_GE(r.taps, 20);
  EXPECT_LE(r.taps, 6 * 5 + 1);  // give or take one at the window's ends
  EXPECT_GE(r.score, r.taps);    // at least x1 each
  EXPECT_LE(r.score, 4 * r.taps);
  EXPECT_TRUE(r.purchases.Empty());

  o.tapsPerSecond = 0;
  const HeadlessReport idle = Play(o);
  EXPECT_EQ(idle.taps, 0);
  EXPECT_EQ(idle.score, 0);
}

TEST(HeadlessRunTest, WithoutBuyingTheTutorialHandStopsTheTaps) {
  HeadlessOptions o;
  o.buy = BuyRule::None;
  o.seconds = 30;
  const HeadlessReport r = Play(o);
  EXPECT_TRUE(r.purchases.Empty());
  EXPECT_LT(r.tutorialDoneAt, 0);
  EXPECT_GE(r.score, 75);
  EXPECT_LT(r.score, 75 + 4);  // the tap that reached the price was the last one that scored
}

TEST(HeadlessRunTest, OpensTheScreenAskedForInTheLastSecond) {
  for (OpenScreen screen : {OpenScreen::Shop, OpenScreen::Skins, OpenScreen::Settings}) {
    HeadlessOptions o;
    o.seconds = kLoadingSeconds + 12;
    o.open = screen;
    const HeadlessReport r = Play(o);
    EXPECT_GE(r.openedAt, o.seconds - 1) << OpenScreenName(screen);
    EXPECT_LT(r.openedAt, o.seconds) << OpenScreenName(screen);
    EXPECT_TRUE(r.openProblem.empty()) << r.openProblem;
  }
}

TEST(HeadlessRunTest, ASaveFileCarriesOverToTheNextRun) {
  TempFolder dir;
  HeadlessOptions o;
  o.seconds = kLoadingSeconds + 15;
  o.dataDir = dir.Path();
  const HeadlessReport first = Play(o);
  ASSERT_GE(first.tutorialDoneAt, 0);
  EXPECT_TRUE(fs::exists(dir.File("prefs.txt")));

  o.buy = BuyRule::None;
  o.seconds = kLoadingSeconds + 2;
  const HeadlessReport second = Play(o);
  EXPECT_TRUE(second.tutorialDoneBefore);
  EXPECT_EQ(second.scorePerClick, first.scorePerClick);
  EXPECT_GE(second.highestScore, first.highestScore);
  ASSERT_FALSE(second.levels.empty());
  EXPECT_LT(second.levels.front().time, 0);  // reached before this run

  // A copy of the save plays the same way and leaves the file as it was.
  auto read = [&] {
    std::ifstream in(dir.File("prefs.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string saved = read();
  HeadlessOptions copy;
  copy.startFrom = dir.Path();
  copy.buy = BuyRule::None;
  copy.seconds = kLoadingSeconds + 10;
  const HeadlessReport third = Play(copy);
  EXPECT_TRUE(third.tutorialDoneBefore);
  EXPECT_EQ(third.scorePerClick, first.scorePerClick);
  EXPECT_GT(third.highestScore, second.highestScore);
  EXPECT_EQ(read(), saved);
  EXPECT_EQ(Play(copy).score, third.score);
}

// An hours-long run buys hundreds of thousands of times: the report keeps counts per item and the purchases at
// both ends, not every one, and the counts are exact (every Strong Finger adds 1 to the score per click).
TEST(HeadlessRunTest, ThePurchasesOfALongRunAreCountedNotKept) {
  TempFolder dir;
  HeadlessOptions o;
  o.seconds = 90;
  o.buy = BuyRule::Cheapest;
  o.report = dir.File("report.json");
  o.series = dir.File("series.csv");
  const HeadlessReport r = Play(o);
  ASSERT_GT(r.purchases.Count(), static_cast<std::int64_t>(3 * PurchaseLog::kKept));
  EXPECT_EQ(r.purchases.First().size(), PurchaseLog::kKept);
  EXPECT_EQ(r.purchases.Last().size(), PurchaseLog::kKept);
  EXPECT_LE(r.purchases.First().back().time, r.purchases.Last().front().time);
  ASSERT_EQ(r.purchases.Items().size(), 1u);
  EXPECT_EQ(r.purchases.Items()[0].count, r.purchases.Count());
  EXPECT_EQ(r.purchases.Items()[0].spent, 75 * r.purchases.Count());
  EXPECT_EQ(r.scorePerClick, 1 + r.purchases.Count());

  std::ifstream in(o.report);
  std::stringstream text;
  text << in.rdbuf();
  auto json = engine::ParseJson(text.str());
  ASSERT_TRUE(json);
  EXPECT_FALSE(json->contains("purchases"));  // no list that grows with the run
  EXPECT_EQ((*json)["purchaseCount"].get<std::int64_t>(), r.purchases.Count());
  EXPECT_EQ((*json)["firstPurchases"].size() + (*json)["lastPurchases"].size(), 2 * PurchaseLog::kKept);
  EXPECT_EQ((*json)["purchasesByItem"][0]["count"].get<std::int64_t>(), r.purchases.Count());

  // The series ends where the report does.
  std::ifstream csv(o.series);
  std::string header, line, last;
  std::getline(csv, header);
  EXPECT_EQ(header.rfind("time,score,highestScore,scorePerClick,scorePerSecond,multiplier,taps,purchases,bought 1 ", 0),
            0u)
      << header;
  int rows = 0;
  while (std::getline(csv, line)) last = line, ++rows;
  EXPECT_EQ(rows, 90 - 4 + 1);  // every second from the first whole one in the game scene (4 s)
  EXPECT_EQ(last.rfind("90.000,", 0), 0u) << last;
  EXPECT_NE(last.find("," + std::to_string(r.purchases.Count()) + ","), std::string::npos) << last;
}

TEST(HeadlessRunTest, TapRatesDrawnFromARangeRepeatWithTheSeed) {
  HeadlessOptions o;
  o.buy = BuyRule::None;
  o.seconds = kLoadingSeconds + 8;  // before the tutorial stops the taps
  o.tapsPerSecond = 4;
  o.tapsPerSecondMax = 8;
  o.rewards = false;  // a rewarded ad would take the screen
  const HeadlessReport a = Play(o);
  EXPECT_EQ(Play(o).taps, a.taps);
  // The first seconds go to the open-game ad's countdown, then it taps for four seconds or more.
  EXPECT_GE(a.taps, 4 * 4 - 1);
  EXPECT_LE(a.taps, 8 * 5);
  std::set<std::int64_t> counts;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    o.seed = seed;
    counts.insert(Play(o).taps);
  }
  EXPECT_GT(counts.size(), 1u);
}

// No person clicks faster than it taps: taps on the target and clicks on buttons share the one finger's rate.
TEST(HeadlessRunTest, TapsAndClicksTakeTurnsAtTheTapRate) {
  for (double rate : {3.0, 6.0}) {
    HeadlessOptions o;
    o.seconds = 120;
    o.tapsPerSecond = rate;
    const HeadlessReport r = Play(o);
    EXPECT_GT(r.purchases.Count(), 20) << rate;  // it did shop, through its clicks
    EXPECT_LE(r.taps + r.clicks, static_cast<std::int64_t>(rate * o.seconds) + 1) << rate;
  }
}

// Two sessions: the game is closed and opened again in between; the save carries over, nothing is earned while
// it is closed, and the new launch starts with an empty power bar.
TEST(HeadlessRunTest, SessionsCloseTheGameInBetween) {
  HeadlessOptions o;
  o.seconds = 40;
  o.sessions = 2;
  const HeadlessReport two = Play(o);
  EXPECT_EQ(two.frames, 40 * kFramesPerSecond);
  EXPECT_EQ(two.sessions, 2);
  EXPECT_GT(two.tutorialDoneAt, 0);
  EXPECT_LT(two.tutorialDoneAt, 20);  // in the first session, and not undone by the second

  HeadlessOptions one = o;
  one.seconds = 20;
  one.sessions = 1;
  const HeadlessReport first = Play(one);
  // The second session begins from the first one's save: at least as far as the first session got.
  EXPECT_GE(two.scorePerClick, first.scorePerClick);
  EXPECT_GE(two.highestScore, first.highestScore);
  EXPECT_GE(two.purchases.Count(), first.purchases.Count());
}

// Content is read once per run, not once per session (and not a second time for the player).
TEST(HeadlessRunTest, TheContentIsReadOncePerRun) {
  TempFolder dir;
  std::ofstream(dir.File("shop.json")) << R"({ "items": [
    { "id": 1, "itemname": "Strong Finger", "desc": "+1 per tap", "icon": "sprites/item_1.svg", "cost": 75, "value": 1,
      "type": "ScorePerClick" } ] })";
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Closes too: identical events in a row would be merged into one.
  ASSERT_GE(::inotify_add_watch(watch, dir.Path().c_str(), IN_OPEN | IN_CLOSE), 0);
  HeadlessOptions o;
  o.seconds = 6;
  o.sessions = 3;
  o.contentDir = dir.Path();
  Play(o);
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if ((event->mask & IN_OPEN) && event->len > 0 && std::string(event->name) == "shop.json") ++opens;
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(opens, 1);
}

// The warnings logged while `run` runs.
template <class Run>
std::vector<std::string> WarningsOf(Run run) {
  std::vector<std::string> warnings;
  const int sink = engine::Log::AddSink([&](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
  });
  run();
  engine::Log::RemoveSink(sink);
  return warnings;
}

const HeadlessReport::RemoteRead* ReadOf(const HeadlessReport& r, const std::string& key) {
  for (const auto& read : r.remoteReads)
    if (read.key == key) return &read;
  return nullptr;
}

// A new player in the EEA: the form is answered in the first launch and kept; what the first launch activated is
// what the second applies, a malformed value skipped alone. A damaged answer costs one warning and a new form,
// and nothing of the game's save.
TEST(HeadlessRunTest, ConsentAndRemoteValuesCarryOverToTheNextLaunch) {
  TempFolder dir;
  HeadlessOptions o;
  o.seconds = kLoadingSeconds + 4;
  o.dataDir = dir.Path();
  o.startup.eea = true;
  o.startup.consentAnswer = sdk::ConsentAnswer::DoNotConsent;
  o.startup.remote = {{"camp_time_inter", "45.9"}, {"enable_inter_or_appopen", "maybe"}, {"time_auto_inter", "-2.5"}};
  const HeadlessReport first = Play(o);
  EXPECT_EQ(first.consentForms, 1);
  EXPECT_EQ(first.consentAnswer, "do not consent");
  EXPECT_EQ(first.consentStatus, "obtained");
  EXPECT_EQ(first.remoteFetch, "success");
  for (const auto& read : first.remoteReads) EXPECT_FALSE(read.applied) << read.key;  // nothing activated before
  EXPECT_TRUE(fs::exists(dir.File("consent.txt")));
  EXPECT_TRUE(fs::exists(dir.File("remote_config.txt")));

  const HeadlessReport second = Play(o);
  EXPECT_EQ(second.consentForms, 0);
  EXPECT_EQ(second.consentAnswer, "do not consent");
  const auto* camp = ReadOf(second, "camp_time_inter");
  const auto* autoInter = ReadOf(second, "time_auto_inter");
  const auto* maybe = ReadOf(second, "enable_inter_or_appopen");
  const auto* after = ReadOf(second, "camp_time_inter_reward");
  ASSERT_TRUE(camp && autoInter && maybe && after);
  EXPECT_TRUE(camp->applied);
  EXPECT_TRUE(autoInter->applied);
  EXPECT_FALSE(maybe->applied);
  EXPECT_TRUE(maybe->hadValue);
  EXPECT_TRUE(after->applied);  // read after the malformed one
  const std::string text = ReportText(second);
  EXPECT_NE(text.find("camp_time_inter=45.9"), std::string::npos) << text;
  EXPECT_NE(text.find("unreadable, skipped: enable_inter_or_appopen=\"maybe\""), std::string::npos) << text;
  EXPECT_NE(text.find("consent: region EEA, obtained, answer do not consent, 0 form(s)"), std::string::npos) << text;

  for (const char* file : {"consent.txt", "consent.txt.bak"})
    if (fs::exists(dir.File(file))) std::ofstream(dir.File(file), std::ios::trunc) << "answer\tcon\x01sent\n";
  o.startup.consentAnswer = sdk::ConsentAnswer::Consent;
  HeadlessReport third;
  const auto warnings = WarningsOf([&] { third = Play(o); });
  int aboutConsent = 0;
  for (const auto& w : warnings) aboutConsent += w.find("consent.txt") != std::string::npos;
  EXPECT_EQ(aboutConsent, 1) << testing::PrintToString(warnings);
  EXPECT_EQ(third.consentForms, 1);
  EXPECT_EQ(third.consentAnswer, "consent");
  EXPECT_TRUE(third.tutorialDoneBefore || third.highestScore >= second.highestScore);
  EXPECT_GE(third.highestScore, second.highestScore);
}

// The player leaves and comes back: an app-open ad shows on each return once the game scene has armed it (and one
// is loaded again after each); returns while still loading show none.
TEST(HeadlessRunTest, ComingBackToTheGameShowsAnAppOpenAd) {
  HeadlessOptions o;
  o.seconds = 40;
  o.rewards = false;        // a rewarded ad's close would hold the app-open ad back for 5 s
  o.backgroundEvery = 1.5;  // the first two returns fall in the loading scene, before the arming
  o.startup.appOpen = "latency=0.5,close=2";
  const HeadlessReport r = Play(o);
  EXPECT_EQ(r.backgrounds, 26);
  EXPECT_GE(r.appOpenShown, 5);
  EXPECT_LT(r.appOpenShown, r.backgrounds - 2);  // never while one is up, never before the arming
  // One loaded ahead for each shown, the last one's maybe still on its way at the end.
  EXPECT_GE(r.appOpenLoaded, r.appOpenShown);
  EXPECT_LE(r.appOpenLoaded, r.appOpenShown + 1);
  EXPECT_NE(ReportText(r).find("app-open ads: " + std::to_string(r.appOpenShown) + " shown"), std::string::npos);
}

// A changed catalogue in a folder of its own: the player buys from it, the game's other content stays.
TEST(HeadlessRunTest, AChangedCatalogueIsPlayedThroughContent) {
  TempFolder dir;
  std::ofstream(dir.File("shop.json")) << R"({ "items": [
    { "id": 1, "itemname": "Strong Finger", "desc": "+1 per tap", "icon": "sprites/item_1.svg", "cost": 75, "value": 1,
      "type": "ScorePerClick" },
    { "id": 9, "itemname": "Cheap Engine", "desc": "+5 per second", "icon": "sprites/item_4.svg", "cost": 20, "value": 5,
      "type": "ScorePerSecond" } ] })";
  HeadlessOptions o;
  o.seconds = 30;
  o.contentDir = dir.Path();
  const HeadlessReport r = Play(o);
  EXPECT_EQ(r.contentDir, dir.Path());
  std::int64_t engines = 0;
  for (const ItemTally& t : r.purchases.Items())
    if (t.id == 9) engines = t.count;
  EXPECT_GT(engines, 0);
  EXPECT_EQ(r.scorePerSecond, 5 * engines);
  EXPECT_NE(ReportText(r).find("content: " + dir.Path()), std::string::npos);

  // A faulty changed file is refused as the game's own would be, naming the file.
  std::ofstream(dir.File("shop.json"), std::ios::trunc) << R"({ "items": [] })";
  HeadlessRunner runner(o);
  std::string error;
  EXPECT_FALSE(runner.Run(error));
  EXPECT_NE(error.find(dir.File("shop.json")), std::string::npos) << error;
}

// Two copies on one folder tore each other's files; a headless run now refuses a folder another copy holds.
TEST(HeadlessRunTest, AFolderHeldByAnotherCopyStopsTheRunWithStatus2) {
  TempFolder dir;
  const int holder = ::open(dir.File("prefs.txt.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(RunHeadless({"--data-dir", dir.Path(), "--seconds", "1"}), 2);
  EXPECT_FALSE(fs::exists(dir.File("prefs.txt")));
  ::close(holder);
  EXPECT_EQ(RunHeadless({"--data-dir", dir.Path(), "--seconds", "1"}), 0);
  EXPECT_TRUE(fs::exists(dir.File("prefs.txt")));
}

TEST(HeadlessRunTest, AReportOfAPathThatIsNotUtf8IsStillWritten) {
  HeadlessReport r;
  r.store = "/tmp/save-\xff\xfe";
  r.screenshot = "shot-\xc3.png";
  std::string text;
  ASSERT_NO_THROW(text = ReportJsonText(r));
  auto json = engine::ParseJson(text);
  ASSERT_TRUE(json) << text;
  EXPECT_EQ((*json)["store"].get<std::string>().rfind("/tmp/save-", 0), 0u);
}

// The player watches the rewarded ads (they close themselves), gets the taps and claims the special skin; the report
// says so, with the revenue per network. With --rewards off nothing of it happens.
TEST(HeadlessRunTest, ThePlayerWatchesRewardsAndTheReportCountsThem) {
  TempFolder dir;
  HeadlessOptions o;
  o.seconds = 120;
  o.report = dir.File("report.json");
  o.ads = "fill,latency=1,network=AppLovin";
  const HeadlessReport r = Play(o);
  EXPECT_GT(r.rewards.requested, 0);
  EXPECT_GT(r.rewards.shown, 0);
  EXPECT_EQ(r.rewards.failed, 0);
  EXPECT_GT(r.rewards.autoClickTaps, 0);
  EXPECT_GT(r.rewards.specialSkinAt, 30) << "offered at the first reward's last second, claimed with a second ad";
  ASSERT_EQ(r.rewards.networks.size(), 1u);
  EXPECT_EQ(r.rewards.networks[0].network, "AppLovin");
  EXPECT_EQ(r.rewards.networks[0].impressions, r.rewards.shown);
  EXPECT_EQ(r.rewards.reported, r.rewards.shown);
  const std::string text = ReportText(r);
  EXPECT_NE(text.find("special skin: granted at"), std::string::npos) << text;
  EXPECT_NE(text.find("AppLovin"), std::string::npos) << text;
  std::ifstream in(dir.File("report.json"));
  std::stringstream all;
  all << in.rdbuf();
  auto json = engine::ParseJson(all.str());
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["rewardedAds"]["shown"], r.rewards.shown);

  o.rewards = false;
  o.report.clear();
  const HeadlessReport off = Play(o);
  EXPECT_EQ(off.rewards.requested, 0);
  EXPECT_EQ(off.rewards.shown, 0);
  EXPECT_LT(off.rewards.specialSkinAt, 0);
}

TEST(HeadlessRunTest, FaultyContentStopsTheRunWithOneLine) {
  TempFolder dir;
  fs::create_directories(fs::path(dir.Path()) / "data");
  std::ofstream(dir.File("data/levels.json")) << "{ not json";
  HeadlessOptions o;
  o.assetDir = dir.Path();
  HeadlessRunner runner(o);
  std::string error;
  EXPECT_FALSE(runner.Run(error));
  EXPECT_NE(error.find("levels.json"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_EQ(runner.Report().frames, 0);
}

}  // namespace
}  // namespace headless
