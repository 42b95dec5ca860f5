#include "app/headless/HeadlessRunner.h"

#include <cstdio>
#include <variant>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <utility>

#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Managers/UIManager.h"
#include "app/desktop/SdlRenderer.h"
#include "app/content/GameContent.h"
#include "app/content/AdsOverride.h"
#include "app/content/SdkSimulation.h"
#include "sdk/FullScreenOverlay.h"
#include "engine/Audio.h"
#include "engine/DateTime.h"
#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/FilePrefsBackend.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/ui/CanvasSystem.h"
#include "app/scenes/GameScene.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "sdk/Analytics.h"
#include "sdk/NativeAdService.h"

namespace headless {
namespace {

namespace fs = std::filesystem;

// A headless run has no sound device. Sounds go nowhere, but the effects are counted for the report; unlike the
// tests' recording backend it keeps nothing per call, so a long run does not grow.
class SilentAudioBackend : public engine::AudioBackend {
 public:
  void Play(engine::AudioSourceId, const engine::AudioClip&, float, bool) override {}
  void Stop(engine::AudioSourceId) override {}
  void PlayOneShot(engine::AudioSourceId, const engine::AudioClip&, float) override { ++effects_; }
  void SetVolume(engine::AudioSourceId, float) override {}
  void SetLoop(engine::AudioSourceId, bool) override {}
  int Effects() const { return effects_; }

 private:
  int effects_ = 0;
};

// File steps for reading a save that must stay as it is: every step that would change the folder fails (a damaged
// file is then left where it is instead of being moved aside).
class ReadOnlyFileOps : public engine::SystemFileOps {
 public:
  int MakeDir(const fs::path&, mode_t) override { return EROFS; }
  int OpenForWrite(const fs::path&, int& fd) override {
    fd = -1;
    return EROFS;
  }
  int Write(int, std::string_view) override { return EROFS; }
  int Fsync(int) override { return EROFS; }
  int Rename(const fs::path&, const fs::path&) override { return EROFS; }
  int Link(const fs::path&, const fs::path&) override { return EROFS; }
  int Unlink(const fs::path&) override { return EROFS; }
  int FsyncDir(const fs::path&) override { return EROFS; }
};

// The in-memory store's runs start on this date, so the game's day counter repeats too.
const engine::DateTime kFixedStart = engine::DateTime::FromParts(2025, 1, 6, 9, 0, 0);

// Draws the engine's last draw list into a PNG with SDL's software renderer on a plain surface.
bool WriteScreenshot(engine::Engine& engine, const std::string& path, int width, int height, std::string& error) {
  const bool ttfStarted = TTF_WasInit() == 0 && TTF_Init() == 0;
  if (TTF_WasInit() == 0) {
    error = std::string("cannot start the font renderer for the screenshot: ") + TTF_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  bool ok = renderer != nullptr;
  if (!ok) error = std::string("cannot make a software renderer for the screenshot: ") + SDL_GetError();
  if (ok) {
    desktop::RendererSettings settings;
    settings.assetDir = engine.AssetDir();
    {
      desktop::SdlRenderer drawer(renderer, settings);  // its textures go before the renderer
      auto& draw = engine.System<engine::DrawSystem>();
      drawer.Render(draw.List(), draw.View());
      SDL_RenderFlush(renderer);
    }
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
      error = "cannot write the screenshot '" + path + "': " + IMG_GetError();
      ok = false;
    }
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (ttfStarted) TTF_Quit();
  return ok;
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    error = "cannot write the report '" + path + "'";
    return false;
  }
  return true;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

std::string Dots(std::int64_t v) { return UIManager::FormatWithDots(v); }

engine::Json TimeOrNull(double t) { return t >= 0 ? engine::Json(std::round(t * 1000) / 1000) : engine::Json(nullptr); }

}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options) : options_(std::move(options)) {}

namespace {

// Adds the "ad_impression" events the analytics client accepted since the last call to the report's tally.
void TallyImpressions(HeadlessReport& r, std::int64_t& seen) {
  auto& analytics = sdk::AnalyticsClient::Current();
  const std::int64_t accepted = analytics.AcceptedCount();
  if (accepted == seen) return;
  const auto& events = analytics.Events();
  const auto fresh =
      static_cast<std::size_t>(std::min<std::int64_t>(accepted - seen, static_cast<std::int64_t>(events.size())));
  seen = accepted;
  for (std::size_t i = events.size() - fresh; i < events.size(); ++i) {
    const auto& e = events[i];
    if (e.name != "ad_impression") continue;
    const auto* format = e.Find("ad_format");
    const auto* value = e.Find("value");
    const std::string name = format && std::holds_alternative<std::string>(format->value)
                                 ? std::get<std::string>(format->value)
                                 : std::string("unknown");
    // The mediation path's reports (the native and app-open ones say "Android").
    if (const auto* platform = e.Find("ad_platform"); platform &&
                                                      std::holds_alternative<std::string>(platform->value) &&
                                                      std::get<std::string>(platform->value) == "AppLovin")
      ++r.rewards.reported;
    FormatRevenue& f = r.revenueByFormat[name];
    ++f.impressions;
    if (value && std::holds_alternative<double>(value->value)) f.revenue += std::get<double>(value->value);
  }
}

}  // namespace

bool HeadlessRunner::Run(std::string& error) {
  HeadlessReport& r = report_;
  r = HeadlessReport{};
  r.seed = options_.seed;
  r.tapsPerSecond = options_.tapsPerSecond;
  r.buy = options_.buy;
  r.open = options_.open;
  r.store = options_.dataDir.empty() ? "memory" : options_.dataDir;
  r.startFrom = options_.startFrom;
  r.reportFile = options_.report;

  const bool fileStore = !options_.dataDir.empty();
  const bool fromSave = fileStore || !options_.startFrom.empty();
  engine::EngineOptions engineOptions;
  if (fileStore) {
    engineOptions.prefsBackend = std::make_unique<engine::FilePrefsBackend>(fs::path(options_.dataDir));
  } else if (!options_.startFrom.empty()) {
    engine::FilePrefsBackend save(fs::path(options_.startFrom), "prefs.txt", std::make_shared<ReadOnlyFileOps>());
    engineOptions.prefsBackend = std::make_unique<engine::MemoryPrefsBackend>(save.Load());
  }
  auto clock = std::make_unique<engine::ManualClock>();
  if (fileStore) {
    engine::SystemClock system;
    clock->SetOffsetSeconds(system.UtcOffsetSeconds(system.UtcNowTicks()));
    clock->SetUtc(system.UtcNow());
  } else {
    clock->SetUtc(kFixedStart);
  }
  engine::ManualClock* wallClock = clock.get();
  engineOptions.clock = std::move(clock);
  engineOptions.seed = options_.seed;
  engineOptions.assetDir = options_.assetDir;
  engine::Engine engine(std::move(engineOptions));
  engine::Screen::SetSize(options_.width, options_.height);
  auto audio = std::make_unique<SilentAudioBackend>();
  SilentAudioBackend* sound = audio.get();
  engine.System<engine::AudioSystem>().SetBackend(std::move(audio));

  // Faulty content or an --ads the content cannot take is bad input (status 2), not a failed run.
  badInput_ = true;
  if (!app::RegisterGame(engine, &error) || !app::ApplyAdsRules(options_.ads, error)) return false;
  badInput_ = false;
  // Nobody is there to press a test ad's close button: it closes itself once it may.
  sdk::FullScreenOverlay::Current().SetAutoClose(true);
  r.rewards.rewards = options_.rewards;
  r.rewards.ads = options_.ads;
  if (fileStore) app::KeepSdkRecordsIn(options_.dataDir);
  auto content = app::LoadGameContent(engine.AssetDir(), &error);
  if (!content) return false;
  std::int64_t cheapest = -1;
  for (const auto& item : content->shop.items)
    if (cheapest < 0 || item.cost < cheapest) cheapest = item.cost;

  r.tutorialDoneBefore = engine.GetPrefs().GetInt(TutorialManager::TUTORIAL_DONE_KEY, 0) == 1;
  if (!app::StartScene(engine, options_.scene)) {
    error = "the scene '" + options_.scene + "' is not registered";
    return false;
  }
  // The demo has no target and no HUD: nobody plays, it only runs.
  const bool playing = options_.scene == "game";

  const double dt = 1.0 / kFramesPerSecond;
  const auto frames = std::max<std::int64_t>(1, std::llround(options_.seconds * kFramesPerSecond));
  AutoPlayer::Settings play;
  play.tapsPerSecond = options_.tapsPerSecond;
  play.buy = options_.buy;
  play.open = options_.open;
  play.openAt = std::max(0.0, static_cast<double>(frames) * dt - 1.0);
  play.cheapestPrice = cheapest;
  play.rewards = options_.rewards;
  AutoPlayer player(play);

  // Levels already reached when the run starts were reached before it. The list is walked only when the highest
  // score passes the lowest unlock score not reached yet.
  std::vector<bool> reached;
  std::int64_t nextUnlock = 0;
  auto watchLevels = [&](double now) {
    GameManager* game = GameManager::Instance.Get();
    if (!game || !game->targetLevelConfig || game->maxScoreReached < nextUnlock) return;
    const auto& levels = game->targetLevelConfig->levels;
    reached.resize(levels.size(), false);
    nextUnlock = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (reached[i]) continue;
      if (game->maxScoreReached < levels[i].unlockScore) {
        nextUnlock = std::min(nextUnlock, levels[i].unlockScore);
        continue;
      }
      reached[i] = true;
      r.levels.push_back({static_cast<std::int32_t>(i), levels[i].level, levels[i].unlockScore, now});
    }
  };
  watchLevels(fromSave ? -1.0 : 0.0);
  r.rewards.specialSkinBefore = SpecialSkinOwned();

  // Nobody sees the frames of a headless run but the last: only that one builds the draw list.
  auto& draw = engine.System<engine::DrawSystem>();
  std::int64_t seenEvents = 0;  // analytics events already tallied
  const auto wallStart = std::chrono::steady_clock::now();
  for (std::int64_t f = 0; f < frames; ++f) {
    const double now = static_cast<double>(f) * dt;
    draw.SetListEnabled(f + 1 >= frames);
    if (playing) player.BeforeFrame(engine, now, dt);
    engine.Tick(dt);
    wallClock->AdvanceSeconds(dt);
    const double end = static_cast<double>(f + 1) * dt;
    if (playing) player.AfterFrame(end);
    TallyImpressions(r, seenEvents);
    watchLevels(end);
    if (r.rewards.specialSkinAt < 0 && !r.rewards.specialSkinBefore && SpecialSkinOwned())
      r.rewards.specialSkinAt = end;
    if (r.tutorialDoneAt < 0 && !r.tutorialDoneBefore)
      if (TutorialManager* t = TutorialManager::Instance.Get(); t && t->currentStep == TutorialManager::Step::Done)
        r.tutorialDoneAt = end;
  }
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  r.frames = frames;
  r.simulatedSeconds = static_cast<double>(frames) * dt;
  player.Finish();

  r.taps = player.Taps();
  r.clicks = player.Clicks();
  r.purchases = player.Purchases();
  r.openedAt = player.OpenedScreen() ? player.OpenedAt() : -1;
  r.openProblem = player.OpenProblem();
  r.tutorialPresent = static_cast<bool>(TutorialManager::Instance);
  r.soundEffects = sound->Effects();
  CollectRewards(r.rewards, player.RewardRequests());
  const auto& natives = sdk::NativeAdService::Current().Counters();
  r.nativeAds = {natives.loaded,     0, natives.destroyed, natives.leaked, natives.Live(), natives.maxLive,
                 natives.impressions};
  if (auto* manager = Orvane::Google::NativeAds::OrvaneNativeAdsManager::Instance.Get())
    r.nativeAds.shown = manager->fillCount;
  if (GameManager* game = GameManager::Instance.Get()) {
    r.score = game->score;
    r.highestScore = game->maxScoreReached;
    r.scorePerClick = game->clickPower;
    r.scorePerSecond = game->scorePerSecond;
  }
  if (PowerSliderController* slider = PowerSliderController::Instance.Get()) r.multiplier = slider->CurrentMultiplier();

  bool ok = true;
  if (!options_.screenshot.empty()) {
    std::string why;
    if (WriteScreenshot(engine, options_.screenshot, options_.width, options_.height, why)) {
      r.screenshot = options_.screenshot;
    } else {
      error = why;
      ok = false;
    }
  }
  // The run ends as a closed game does: the quit notification, then whatever is unsaved reaches storage.
  engine.SendAppQuit();
  if (engine.GetPrefs().HasUnsavedChanges() && !engine.GetPrefs().Save() && ok) {
    error = "cannot save the game in '" + options_.dataDir + "'";
    ok = false;
  }
  if (!options_.report.empty()) {
    std::string why;
    if (!WriteText(options_.report, ReportJsonText(r), why) && ok) {
      error = why;
      ok = false;
    }
  }
  if (ok && !r.openProblem.empty()) {
    error = "--open " + std::string(OpenScreenName(options_.open)) + ": " + r.openProblem;
    ok = false;
  }
  return ok;
}

std::string ReportText(const HeadlessReport& r) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "simulated %.1f s (%lld frames at %d fps) in %.3f s of wall time: %.0fx real time\n",
                r.simulatedSeconds, static_cast<long long>(r.frames), kFramesPerSecond, r.wallSeconds, r.SpeedUp());
  out += line;
  const std::string store = r.store != "memory"   ? "save file in " + r.store
                            : r.startFrom.empty() ? "fresh, in memory"
                                                  : "in memory, a copy of the save in " + r.startFrom;
  std::snprintf(line, sizeof line, "store: %s; seed %u; player: %g taps per second, buys %s; %d taps, %d clicks\n",
                store.c_str(), r.seed, r.tapsPerSecond, BuyRuleName(r.buy), r.taps, r.clicks);
  out += line;
  out += "score " + Dots(r.score) + ", highest " + Dots(r.highestScore) + ", per click " + Dots(r.scorePerClick) +
         ", per second " + Dots(r.scorePerSecond) + ", multiplier x" + std::to_string(r.multiplier) + "\n";
  out += "levels reached:";
  for (const auto& l : r.levels)
    out += " " + std::to_string(l.level) + (l.time < 0 ? " (before)" : " at " + Seconds(l.time)) +
           (&l == &r.levels.back() ? "" : ",");
  if (r.levels.empty()) out += " none";
  out += "\n";
  constexpr std::size_t kListed = 10;
  out += "purchases: " + std::to_string(r.purchases.size());
  for (std::size_t i = 0; i < r.purchases.size() && i < kListed; ++i) {
    const Purchase& p = r.purchases[i];
    out += (i == 0 ? ": " : "; ") + Seconds(p.time) + " " + p.name + " for " + Dots(p.price);
  }
  if (r.purchases.size() > kListed)
    out += "; ... " + std::to_string(r.purchases.size() - kListed) + " more" +
           (r.reportFile.empty() ? "" : " (all in the report)");
  out += "\n";
  if (!r.tutorialPresent)
    out += "tutorial: none in this build\n";
  else if (r.tutorialDoneBefore)
    out += "tutorial: finished in an earlier run\n";
  else if (r.tutorialDoneAt >= 0)
    out += "tutorial: finished at " + Seconds(r.tutorialDoneAt) + "\n";
  else
    out += "tutorial: not finished\n";
  if (r.open != OpenScreen::None)
    out += std::string("opened: ") + OpenScreenName(r.open) +
           (r.openedAt >= 0 ? " at " + Seconds(r.openedAt) : " - " + r.openProblem) + "\n";
  out += RewardText(r.rewards);
  const NativeAdsFigures& n = r.nativeAds;
  out += "native ads: " + std::to_string(n.loaded) + " loaded, " + std::to_string(n.shown) + " shown, " +
         std::to_string(n.destroyed) + " destroyed, " + std::to_string(n.liveAtEnd) + " live at the end (at most " +
         std::to_string(n.maxLive) + "), " + std::to_string(n.impressions) + " impressions" +
         (n.leaked ? ", " + std::to_string(n.leaked) + " LEAKED" : "") + "\n";
  out += "impressions by format:";
  for (const auto& [format, f] : r.revenueByFormat) {
    char money[32];
    std::snprintf(money, sizeof money, "$%.4f", f.revenue);
    out += " " + format + " " + std::to_string(f.impressions) + " (" + money + ")" +
           (&format == &r.revenueByFormat.rbegin()->first ? "" : ",");
  }
  if (r.revenueByFormat.empty()) out += " none";
  out += "\n";
  if (!r.screenshot.empty()) out += "screenshot: " + r.screenshot + "\n";
  if (!r.reportFile.empty()) out += "report: " + r.reportFile + "\n";
  return out;
}

engine::Json ReportJson(const HeadlessReport& r) {
  engine::Json j;
  j["simulatedSeconds"] = r.simulatedSeconds;
  j["wallSeconds"] = r.wallSeconds;
  j["speedUp"] = std::round(r.SpeedUp());
  j["frames"] = r.frames;
  j["framesPerSecond"] = kFramesPerSecond;
  j["seed"] = r.seed;
  j["store"] = r.store;
  if (!r.startFrom.empty()) j["startFrom"] = r.startFrom;
  j["tapsPerSecond"] = r.tapsPerSecond;
  j["buy"] = BuyRuleName(r.buy);
  j["taps"] = r.taps;
  j["clicks"] = r.clicks;
  j["score"] = r.score;
  j["highestScore"] = r.highestScore;
  j["scorePerClick"] = r.scorePerClick;
  j["scorePerSecond"] = r.scorePerSecond;
  j["multiplier"] = r.multiplier;
  j["levels"] = engine::Json::array();
  for (const auto& l : r.levels)
    j["levels"].push_back(
        {{"index", l.index}, {"level", l.level}, {"unlockScore", l.unlockScore}, {"time", TimeOrNull(l.time)}});
  j["purchases"] = engine::Json::array();
  for (const auto& p : r.purchases)
    j["purchases"].push_back({{"time", TimeOrNull(p.time)}, {"id", p.id}, {"item", p.name}, {"price", p.price}});
  j["tutorial"] = {{"present", r.tutorialPresent},
                   {"finishedBefore", r.tutorialDoneBefore},
                   {"finishedAt", TimeOrNull(r.tutorialDoneAt)}};
  if (r.open != OpenScreen::None) {
    j["opened"] = {{"screen", OpenScreenName(r.open)}, {"at", TimeOrNull(r.openedAt)}};
    if (!r.openProblem.empty()) j["opened"]["problem"] = r.openProblem;
  }
  j["rewardedAds"] = RewardJson(r.rewards);
  const NativeAdsFigures& n = r.nativeAds;
  j["nativeAds"] = {{"loaded", n.loaded},          {"shown", n.shown},         {"destroyed", n.destroyed},
                    {"leaked", n.leaked},          {"liveAtEnd", n.liveAtEnd}, {"maxLive", n.maxLive},
                    {"impressions", n.impressions}};
  j["impressionsByFormat"] = engine::Json::object();
  for (const auto& [format, f] : r.revenueByFormat)
    j["impressionsByFormat"][format] = {{"impressions", f.impressions}, {"revenue", f.revenue}};
  j["soundEffects"] = r.soundEffects;
  j["screenshot"] = r.screenshot.empty() ? engine::Json(nullptr) : engine::Json(r.screenshot);
  return j;
}

std::string ReportJsonText(const HeadlessReport& report) {
  // Paths come from the command line and may hold bytes that are not UTF-8: replaced, never a throw.
  return ReportJson(report).dump(2, ' ', false, engine::Json::error_handler_t::replace) + "\n";
}

bool CheckOutputs(const HeadlessOptions& options, std::string& error) {
  auto folderOk = [&](const std::string& file, const char* flag) {
    const fs::path parent = fs::path(file).parent_path();
    std::error_code ec;
    if (fs::is_directory(fs::path(file), ec)) {
      error = std::string(flag) + ": '" + file + "' is a folder";
      return false;
    }
    if (parent.empty() || fs::is_directory(parent, ec)) return true;
    error = std::string(flag) + ": the folder '" + parent.string() + "' does not exist";
    return false;
  };
  if (!options.screenshot.empty()) {
    // Also for a name that came from the window's switches, which do not look at it.
    std::string ext = fs::path(options.screenshot).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png" || fs::path(options.screenshot).stem().empty()) {
      error = "--screenshot wants a file name ending in .png, not '" + options.screenshot + "'";
      return false;
    }
    if (!folderOk(options.screenshot, "--screenshot")) return false;
  }
  if (!options.report.empty() && !folderOk(options.report, "--report")) return false;
  if (!options.dataDir.empty() && !options.startFrom.empty()) {
    error = "--data-dir and --start-from exclude each other (play on a save, or on a copy of one)";
    return false;
  }
  if (!options.startFrom.empty()) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(options.startFrom) / "prefs.txt", ec) &&
        !fs::is_regular_file(fs::path(options.startFrom) / "prefs.txt.bak", ec)) {
      error = "--start-from: there is no save file (prefs.txt) in '" + options.startFrom + "'";
      return false;
    }
  }
  if (!options.dataDir.empty()) {
    std::error_code ec;
    if (fs::exists(options.dataDir, ec) && !fs::is_directory(options.dataDir, ec)) {
      error = "--data-dir: '" + options.dataDir + "' is not a folder";
      return false;
    }
  }
  return true;
}

int RunHeadless(const std::vector<std::string>& args, HeadlessOptions defaults) {
  HeadlessOptions options = std::move(defaults);
  std::string error;
  if (!ParseHeadlessOptions(args, options, error) || (!options.help && !CheckOutputs(options, error))) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(HeadlessUsage().c_str(), stdout);
    return 0;
  }
  HeadlessRunner runner(options);
  const bool ok = runner.Run(error);
  if (runner.Report().frames > 0) std::fputs(ReportText(runner.Report()).c_str(), stdout);
  std::fflush(stdout);
  if (!ok) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return runner.BadInput() ? 2 : 1;
  }
  return 0;
}

}  // namespace headless
