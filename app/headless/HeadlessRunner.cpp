/*
 * Plays the game headless from start to report. RunHeadless parses the arguments, checks the
 * output paths, lets HeadlessRunner::Run play, then prints the text report and picks the exit
 * status. Run builds a new engine for each session, carries the save, the clock and the player
 * from one session to the next, and fills one HeadlessReport as frames pass; figures held by scene
 * objects have to be read before that session's engine is destroyed. ReportText and ReportJson
 * then turn the same report into prose and JSON.
 */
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
#include <optional>
#include <utility>

#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Managers/UIManager.h"
#include "app/scenes/SceneNames.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/MobileAdsClient.h"
#include "sdk/RemoteConfigClient.h"
#include "services/Loading/LoadingScene.h"
#include "services/Managers/FirebaseManager.h"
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
  // One-shot sounds are what counts as an effect; a clip started through Play is not counted.
  void PlayOneShot(engine::AudioSourceId, const engine::AudioClip&, float) override { ++effects_; }
  void SetVolume(engine::AudioSourceId, float) override {}
  void SetLoop(engine::AudioSourceId, bool) override {}
  int Effects() const { return effects_; }

 private:
  int effects_ = 0;
};

// The in-memory store of a headless run: the store's own map is the memory, so a save (each purchase saves at once)
// has nothing to copy. What a session leaves is read from the store when it ends.
class SessionMemoryBackend : public engine::PrefsBackend {
 public:
  explicit SessionMemoryBackend(engine::PrefMap initial) : initial_(std::move(initial)) {}
  // Moves the map out instead of copying it, so a backend gives its saved values once. Run builds
  // a new backend for each session.
  engine::PrefMap Load() override { return std::move(initial_); }
  // Reports success without storing anything; Run takes the values from the engine's prefs after
  // the quit notification instead.
  bool Save(const engine::PrefMap&) override { return true; }

 private:
  engine::PrefMap initial_;
};

// What a start-up stand-in keeps between launches (the consent answer, the activated remote values) when the run's
// store is in memory: a map the runner owns, so the next session's launch reads what this one left.
class SharedMemoryBackend : public engine::PrefsBackend {
 public:
  // Keeps a reference, so the map must outlive the backend. Run declares its maps outside the
  // session loop, ahead of the engines.
  explicit SharedMemoryBackend(engine::PrefMap& memory) : memory_(memory) {}
  engine::PrefMap Load() override { return memory_; }
  bool Save(const engine::PrefMap& values) override {
    memory_ = values;
    return true;
  }

 private:
  engine::PrefMap& memory_;
};

// The in-memory store's runs start on this date, so the game's day counter repeats too.
const engine::DateTime kFixedStart = engine::DateTime::FromParts(2025, 1, 6, 9, 0, 0);

// Draws the engine's last draw list into a PNG with SDL's software renderer on a plain surface.
bool WriteScreenshot(engine::Engine& engine, const std::string& path, int width, int height, std::string& error) {
  // Starts SDL_ttf when it is not running yet and remembers having done so, so that the TTF_Quit
  // at the end undoes this start and not someone else's.
  const bool ttfStarted = TTF_WasInit() == 0 && TTF_Init() == 0;
  // Still zero here means that the start above failed.
  if (TTF_WasInit() == 0) {
    error = std::string("cannot start the font renderer for the screenshot: ") + TTF_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  // A failed surface gives a null renderer too, so one test and one message below cover both
  // steps.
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
      // SDL may queue drawing commands until a flush or a present. There is no present here, so
      // the flush is what puts the queued drawing on the surface before it is saved.
      SDL_RenderFlush(renderer);
    }
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
      error = "cannot write the screenshot '" + path + "': " + IMG_GetError();
      ok = false;
    }
  }
  // The renderer draws into the surface, so it has to go first. The surface can exist without a
  // renderer, hence a test for each.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (ttfStarted) TTF_Quit();
  return ok;
}

// Closes the stream before testing it, because buffered text may reach the disk as late as the
// close. A failed open, write or close leaves the stream in a failed state, so one test catches
// the three.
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

// The start-up lines: the hand-over, consent, the remote values the game took, the app-open ads.
std::string StartupText(const HeadlessReport& r) {
  std::string out =
      "start-up: " + (r.handOverAt < 0 ? std::string("still loading") : "game scene at " + Seconds(r.handOverAt)) +
      (r.hurried ? " (hurried: the open-game ad was ready)" : "") + "; consent: region " + r.consentRegion + ", " +
      r.consentStatus + (r.consentAnswer.empty() ? "" : ", answer " + r.consentAnswer) + ", " +
      std::to_string(r.consentForms) + " form(s), ads " + (r.canRequestAds ? "may" : "may not") + " be requested\n";
  // Sorts the reads into two lists: values the game took, and values that were present but not
  // taken. A read that had no value and was not applied appears in neither.
  std::string applied, skipped;
  for (const auto& read : r.remoteReads) {
    if (read.applied)
      applied += (applied.empty() ? "" : ", ") + read.key + "=" + read.text;
    else if (read.hadValue)
      skipped += (skipped.empty() ? "" : ", ") + read.key + "=\"" + read.text + "\"";
  }
  out += "remote values (fetch " + r.remoteFetch + "): applied " + (applied.empty() ? "none" : applied) +
         (skipped.empty() ? "" : "; unreadable, skipped: " + skipped) + "\n";
  out += "app-open ads: " + std::to_string(r.appOpenShown) + " shown, " + std::to_string(r.appOpenClicks) +
         " clicked, " + std::to_string(r.appOpenLoaded) + " of " + std::to_string(r.appOpenRequests) +
         " requests loaded; player left " + std::to_string(r.backgrounds) +
         " time(s); no-video interstitials: " + std::to_string(r.interstitialLoaded) + " of " +
         std::to_string(r.interstitialRequests) + " loaded\n";
  return out;
}

// A name as one CSV field: commas and quotes would split or open a field.
std::string CsvName(const std::string& name) {
  std::string out;
  // Line breaks are replaced as well, since one inside a name would end the header row early.
  for (char c : name) out += (c == ',' || c == '"' || c == '\n' || c == '\r') ? ' ' : c;
  return out;
}

// A negative time stands for something that did not happen during the run and becomes null. Others
// are rounded to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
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
  // The new events are the last ones in the list. Their number is capped at the list's size, or
  // the start index below would wrap under zero: with 130 accepted, 100 seen and 20 events in the
  // list, the loop reads those 20 from index 0.
  const auto fresh =
      static_cast<std::size_t>(std::min<std::int64_t>(accepted - seen, static_cast<std::int64_t>(events.size())));
  seen = accepted;
  for (std::size_t i = events.size() - fresh; i < events.size(); ++i) {
    const auto& e = events[i];
    if (e.name != "ad_impression") continue;
    const auto* format = e.Find("ad_format");
    const auto* value = e.Find("value");
    // std::get throws on another type, so the type is tested first; an event without a text format
    // is filed under "unknown".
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
    // An impression whose value is missing or not a double is still counted, but adds no revenue.
    if (value && std::holds_alternative<double>(value->value)) f.revenue += std::get<double>(value->value);
  }
}

}  // namespace

// Plays the requested frames, split over the sessions, and returns false with a reason in error
// when something failed. Bad input also sets badInput_, which leads to a different exit status.
// Problems found before the first session or while one is set up return at once; a screenshot,
// save, series or report that cannot be written is noted, and the run goes on to its end.
bool HeadlessRunner::Run(std::string& error) {
  HeadlessReport& r = report_;
  r = HeadlessReport{};
  r.seed = options_.seed;
  r.tapsPerSecond = options_.tapsPerSecond;
  r.tapsPerSecondMax = options_.tapsPerSecondMax;
  r.sessions = options_.sessions;
  r.buy = options_.buy;
  r.open = options_.open;
  // ReportText compares this field with the word "memory" to choose its wording, so the two must
  // stay the same.
  r.store = options_.dataDir.empty() ? "memory" : options_.dataDir;
  r.startFrom = options_.startFrom;
  r.contentDir = options_.contentDir;
  r.reportFile = options_.report;
  r.rewards.rewards = options_.rewards;
  r.rewards.ads = options_.ads;

  const bool fileStore = !options_.dataDir.empty();
  // True when the run may begin with progress already in the store; it decides whether the first
  // look at the levels marks them as reached before the run.
  const bool fromSave = fileStore || !options_.startFrom.empty();
  // The in-memory store lives across sessions, as the device's storage would.
  engine::PrefMap memory;
  if (!fileStore && !options_.startFrom.empty()) {
    engine::FilePrefsBackend save(fs::path(options_.startFrom), "prefs.txt",
                                  std::make_shared<engine::ReadOnlyFileOps>());
    memory = save.Load();
  }
  // The folder is this run's for the whole run, across its sessions; another copy of the game on it is bad input.
  std::unique_ptr<engine::FilePrefsBackend> folderLock;
  if (fileStore) {
    // The lock object lives until Run returns, past the backends the sessions make for the same
    // folder. Of the lock results, HeldElsewhere alone stops the run; the others let it continue.
    folderLock = std::make_unique<engine::FilePrefsBackend>(fs::path(options_.dataDir));
    std::string why;
    if (folderLock->LockFolder(&why) == engine::FilePrefsBackend::LockResult::HeldElsewhere) {
      error = why + "; a headless run needs the folder to itself";
      badInput_ = true;
      return false;
    }
  }
  // A run in memory keeps this fixed date and a zero offset; a run on a save file starts at the
  // machine's current time and offset.
  engine::DateTime utc = kFixedStart;
  std::int64_t utcOffset = 0;
  if (fileStore) {
    engine::SystemClock system;
    utcOffset = system.UtcOffsetSeconds(system.UtcNowTicks());
    utc = system.UtcNow();
  }

  std::ofstream series;
  if (!options_.series.empty()) {
    // Opened before the first session, so a path that cannot be written ends the run before time
    // is spent playing.
    series.open(options_.series, std::ios::binary | std::ios::trunc);
    if (!series) {
      error = "cannot write the series '" + options_.series + "'";
      return false;
    }
  }
  // The demo has no target and no HUD: nobody plays, it only runs.
  const bool playing = options_.scene == "game";
  const double dt = 1.0 / kFramesPerSecond;
  // Rounded to the nearest frame and at least one: at 60 fps, 0.001 s comes to 0.06 frames, rounds
  // to 0 and is raised to 1.
  const auto frames = std::max<std::int64_t>(1, std::llround(options_.seconds * kFramesPerSecond));
  const int sessions = std::max(1, options_.sessions);
  // Integer division drops the remainder, which the last session takes up by running to the final
  // frame: 100 frames in 3 sessions run as 33, 33 and 34.
  const std::int64_t framesPerSession = std::max<std::int64_t>(1, frames / sessions);
  // Samples for the series: about a thousand rows whatever the length, never closer than a second.
  const std::int64_t sampleEvery =
      std::max<std::int64_t>(kFramesPerSecond, (frames / 1000 / kFramesPerSecond) * kFramesPerSecond);

  // Content and player are made in the first session and kept for the later ones, so the player's
  // tallies cover the whole run.
  std::optional<app::GameContent> content;
  std::unique_ptr<AutoPlayer> player;
  // The start-up stand-ins' own files, when the store is in memory (from the save copied with --start-from).
  engine::PrefMap consentMemory, remoteMemory;
  if (!fileStore && !options_.startFrom.empty()) {
    auto readOnly = std::make_shared<engine::ReadOnlyFileOps>();
    consentMemory = engine::FilePrefsBackend(fs::path(options_.startFrom), app::kConsentFile, readOnly).Load();
    remoteMemory = engine::FilePrefsBackend(fs::path(options_.startFrom), app::kRemoteConfigFile, readOnly).Load();
  }
  // The first absence comes after one full interval, not at time 0; -1 switches absences off.
  double nextBackground = options_.backgroundEvery > 0 ? options_.backgroundEvery : -1;
  bool away = false;
  // The levels a save already holds are counted as reached before the run, once the game scene is there to say.
  bool levelsSeen = false;
  std::vector<bool> reached;
  std::int64_t nextUnlock = 0;
  std::vector<std::int32_t> itemIds;
  bool ok = true;
  // Counts over the whole run and is not reset between sessions, so the times in the report
  // continue from one session to the next.
  std::int64_t frame = 0;
  double wall = 0;
  int effects = 0;

  for (int session = 0; session < sessions; ++session) {
    const std::int64_t sessionEnd = session + 1 == sessions ? frames : frame + framesPerSession;
    const bool lastSession = session + 1 == sessions;
    engine::EngineOptions engineOptions;
    if (fileStore)
      engineOptions.prefsBackend = std::make_unique<engine::FilePrefsBackend>(fs::path(options_.dataDir));
    else
      engineOptions.prefsBackend = std::make_unique<SessionMemoryBackend>(std::move(memory));
    auto clock = std::make_unique<engine::ManualClock>();
    clock->SetOffsetSeconds(utcOffset);
    // Sets the date at which the previous session stopped, so no game time passes while the game
    // is closed.
    clock->SetUtc(utc);
    // The engine takes ownership of the clock below. This pointer is valid as long as that engine,
    // and the frame loop uses it to move the time.
    engine::ManualClock* wallClock = clock.get();
    engineOptions.clock = std::move(clock);
    // Each launch draws its own random numbers, but from the run's seed, so runs repeat.
    engineOptions.seed = options_.seed == 0 ? 0 : options_.seed + static_cast<std::uint32_t>(session) * 7919u;
    engineOptions.assetDir = options_.assetDir;
    // Belongs to this pass of the loop: leaving the pass destroys it, which is what closes the
    // game between sessions. Pointers to its scene objects must not be kept for the next pass.
    engine::Engine engine(std::move(engineOptions));
    engine::Screen::SetSize(options_.width, options_.height);
    auto audio = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* sound = audio.get();
    engine.System<engine::AudioSystem>().SetBackend(std::move(audio));

    // Faulty content or an --ads the content cannot take is bad input (status 2), not a failed run.
    badInput_ = true;
    // The content is read once per run; each session registers it into its own engine.
    if (!content) content = app::LoadGameContent(engine.AssetDir(), &error, options_.contentDir);
    // The order matters: the ad rules are applied once content has been loaded and registered, and
    // the first failure skips the rest. Both steps are repeated in each session.
    if (!content || !app::RegisterGame(engine, *content, &error) || !app::ApplyAdsRules(options_.ads, error))
      return false;
    // From here on a failure is the run's own and ends with status 1.
    badInput_ = false;
    // Nobody is there to press a test ad's close button: it closes itself once it may.
    sdk::FullScreenOverlay::Current().SetAutoClose(true);
    if (fileStore) {
      app::KeepSdkRecordsIn(options_.dataDir);
      app::KeepStartupStateIn(options_.dataDir);
    } else {
      sdk::ConsentPlatform::Current().SetStorage(std::make_unique<SharedMemoryBackend>(consentMemory));
      sdk::RemoteConfigClient::Current().SetStorage(std::make_unique<SharedMemoryBackend>(remoteMemory));
    }
    app::ApplyStartupOverrides(options_.startup);
    {
      // Nobody sits at a headless run: shown ads are clicked by rule and the consent form is answered by the flag.
      sdk::MobileAdsClient::Current().SetClickByRule(true);
      // Changes autoAnswer on a copy of the current settings, so the rest of the simulation set up
      // before this is kept. When the options name no answer, the form is answered with consent.
      sdk::ConsentSimulation consent = sdk::ConsentPlatform::Current().Settings();
      consent.autoAnswer = options_.startup.consentAnswer.value_or(sdk::ConsentAnswer::Consent);
      sdk::ConsentPlatform::Current().Configure(consent);
    }
    // The player needs the loaded content for its catalogue, so it is made here rather than before
    // the loop. Later sessions just tell it that a new one begins.
    if (!player) {
      AutoPlayer::Settings play;
      play.tapsPerSecond = options_.tapsPerSecond;
      play.tapsPerSecondMax = options_.tapsPerSecondMax;
      play.seed = options_.seed;
      play.buy = options_.buy;
      play.open = options_.open;
      // One second before the end, or time 0 when the run is shorter than that: a 60 s run opens
      // the screen at 59 s.
      play.openAt = std::max(0.0, static_cast<double>(frames) * dt - 1.0);
      play.rewards = options_.rewards;
      for (const auto& item : content->shop.items) {
        play.catalogue.push_back({item.id, item.itemname, {item.cost, item.value, item.perSecond}});
        // itemIds keeps the shop's order, the same as the header's "bought" columns below; sample
        // writes its counts by this list, so the two must agree.
        itemIds.push_back(item.id);
      }
      for (const auto& level : content->levels.levels) play.unlockScores.push_back(level.unlockScore);
      player = std::make_unique<AutoPlayer>(std::move(play));
      // Read before the scene starts, so a tutorial finished during this run cannot be taken for
      // an earlier one.
      r.tutorialDoneBefore = engine.GetPrefs().GetInt(TutorialManager::TUTORIAL_DONE_KEY, 0) == 1;
      if (series) {
        series << "time,score,highestScore,scorePerClick,scorePerSecond,multiplier,taps,purchases";
        for (const auto& item : content->shop.items) series << ",bought " << item.id << " " << CsvName(item.itemname);
        series << "\n";
      }
    } else {
      player->NewSession();
    }
    if (!app::StartScene(engine, options_.scene)) {
      error = "the scene '" + options_.scene + "' is not registered";
      return false;
    }

    // Levels already reached when the run starts were reached before it. The list is walked only when the highest
    // score passes the lowest unlock score not reached yet.
    auto watchLevels = [&](double now) {
      // Looked up on each call, because the manager may not exist while the game is loading and a
      // new session has a new one.
      GameManager* game = GameManager::Instance.Get();
      // nextUnlock starts at 0, so the first call walks the list. With unlock scores 0, 100 and
      // 500 and a highest score of 120, the first two are marked and nextUnlock becomes 500; later
      // calls return here until the score gets there.
      if (!game || !game->targetLevelConfig || game->maxScoreReached < nextUnlock) return;
      const auto& levels = game->targetLevelConfig->levels;
      // resize keeps the flags already set, so a level reached in an earlier session is not listed
      // twice.
      reached.resize(levels.size(), false);
      // Keeps this largest value when no level is left to reach, which in practice ends the walks.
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
    auto sample = [&](double now) {
      GameManager* game = GameManager::Instance.Get();
      // No row is written before the game's manager exists, so the file may begin later than time
      // 0.
      if (!series || !game) return;
      const PowerSliderController* slider = PowerSliderController::Instance.Get();
      // The eight fixed columns have a bounded width and fit the buffer; the columns per item
      // depend on the shop's size and are streamed one by one.
      char line[256];
      std::snprintf(line, sizeof line, "%.3f,%lld,%lld,%lld,%lld,%d,%lld,%lld", now,
                    static_cast<long long>(game->score), static_cast<long long>(game->maxScoreReached),
                    static_cast<long long>(game->clickPower), static_cast<long long>(game->scorePerSecond),
                    slider ? slider->CurrentMultiplier() : 1, static_cast<long long>(player->Taps()),
                    static_cast<long long>(player->Purchases().Count()));
      series << line;
      for (std::int32_t id : itemIds) series << ',' << player->Purchases().CountOf(id);
      series << '\n';
    };
    if (session == 0) {
      sample(0);
      // Taken before the first frame, so that a skin already owned in the save is not reported as
      // won in this run.
      r.rewards.specialSkinBefore = SpecialSkinOwned();
    }

    // Nobody sees the frames of a headless run but the last: only that one builds the draw list.
    auto& draw = engine.System<engine::DrawSystem>();
    std::int64_t seenEvents = 0;  // this launch's analytics events already tallied
    // Times the frame loops alone; loading content, drawing the screenshot and saving stay
    // outside.
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Ref<LoadingScene> loading;
    for (; frame < sessionEnd; ++frame) {
      const double now = static_cast<double>(frame) * dt;
      // Compares with the frames of the whole run, not with sessionEnd, so earlier sessions build
      // no draw list. The screenshot after the loop needs the one made here.
      draw.SetListEnabled(frame + 1 >= frames);
      // The player leaves for one frame and comes back: the notices a minimise and a restore send.
      if (away) {
        // Coming back mirrors leaving: the pause ends before focus returns, whereas leaving loses
        // focus before it pauses. Since this branch is tested first, a new absence cannot begin in
        // the frame of the return.
        engine.SendAppPause(false);
        engine.SendAppFocus(true);
        away = false;
      } else if (nextBackground >= 0 && now + 1e-9 >= nextBackground) {
        // The 1e-9 in the test absorbs rounding in frame * dt, which could otherwise put the leave
        // one frame late. With an interval of 5 s the first one is due at frame 300.
        engine.SendAppFocus(false);
        engine.SendAppPause(true);
        away = true;
        ++r.backgrounds;
        // Counts from the planned time rather than from now, so the rounding to whole frames does
        // not add up over a long run.
        nextBackground += options_.backgroundEvery;
      }
      // The player acts first, then the engine steps, then the clock moves, so the tick sees the
      // time at which its frame began. AfterFrame gets the time at which it ended.
      if (playing) player->BeforeFrame(engine, now, dt);
      engine.Tick(dt);
      wallClock->AdvanceSeconds(dt);
      const double end = static_cast<double>(frame + 1) * dt;
      // The first launch's hand-over from the loading scene to the game scene.
      if (playing && session == 0 && r.handOverAt < 0) {
        // The loading scene is looked for until it is found. After that its hurried state is read
        // again on later frames until the game scene is active, so the report holds the last value
        // seen.
        if (!loading) {
          for (const auto& root : engine.ActiveScene().Roots())
            if (root->GetName() == app::names::kLoadingScene) loading = root->GetComponent<LoadingScene>();
        } else {
          r.hurried = loading->Hurried();
        }
        if (engine.ActiveScene().Name() == app::names::kGameScene) r.handOverAt = end;
      }
      if (playing) player->AfterFrame(end);
      TallyImpressions(r, seenEvents);
      // Happens once per run, on the first frame with a GameManager. With a save, the levels
      // already open are noted with time -1, which the text prints as (before) and the JSON as
      // null, and the call after this one does not list them again. A fresh store skips this, so a
      // level with unlock score 0 counts as reached in that first frame.
      if (!levelsSeen && GameManager::Instance) {
        levelsSeen = true;
        if (fromSave) watchLevels(-1.0);
      }
      watchLevels(end);
      // A time below 0 means not noted yet, so the first frame that finds the skin owned sets it
      // and later frames leave it alone.
      if (r.rewards.specialSkinAt < 0 && !r.rewards.specialSkinBefore && SpecialSkinOwned())
        r.rewards.specialSkinAt = end;
      if (r.tutorialDoneAt < 0 && !r.tutorialDoneBefore)
        if (TutorialManager* t = TutorialManager::Instance.Get(); t && t->currentStep == TutorialManager::Step::Done)
          r.tutorialDoneAt = end;
      // sampleEvery is a whole number of seconds: an hour at 60 fps is 216000 frames, 216000 /
      // 1000 / 60 gives 3, and a row comes every 180 frames. The last frame gets a row even when
      // it falls between two samples.
      if ((frame + 1) % sampleEvery == 0 || frame + 1 == frames) sample(end);
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    effects += sound->Effects();
    utc = wallClock->UtcNow();
    // Each launch has its own ad clients: their counts add up over the sessions.
    {
      // Hides the loop counter inside this block and holds the figures of this launch, which are
      // added to the run's. The number requested is not added here, because the player counts it
      // over the whole run.
      RewardReport session;
      CollectRewards(session, player->RewardRequests());
      r.rewards.shown += session.shown;
      r.rewards.failed += session.failed;
      r.rewards.noFill += session.noFill;
      r.rewards.closed += session.closed;
      r.rewards.autoClickTaps += session.autoClickTaps;
      // Networks are matched by name, so one that appears in several sessions stays a single
      // entry, in the order first seen.
      for (const auto& n : session.networks) {
        auto it = std::find_if(r.rewards.networks.begin(), r.rewards.networks.end(),
                               [&](const NetworkRevenue& x) { return x.network == n.network; });
        if (it == r.rewards.networks.end()) {
          r.rewards.networks.push_back(n);
        } else {
          it->impressions += n.impressions;
          it->revenue += n.revenue;
        }
      }
    }

    // And the start-up services': counts add up; consent and the remote values are the last launch's.
    {
      const auto& ads = sdk::MobileAdsClient::Current().GetCounts();
      r.appOpenRequests += ads.appOpenRequests;
      r.appOpenLoaded += ads.appOpenLoaded;
      r.appOpenShown += ads.appOpenShown;
      r.appOpenClicks += ads.clicks;
      r.interstitialRequests += ads.interstitialRequests;
      r.interstitialLoaded += ads.interstitialLoaded;
      const auto& consent = sdk::ConsentPlatform::Current();
      // Assigned rather than added, so a later session replaces what an earlier one left;
      // consentForms, a few lines down, is a sum.
      r.consentRegion = consent.Settings().eea ? "EEA" : "other";
      r.consentStatus = sdk::ConsentStatusName(consent.GetConsentStatus());
      r.consentAnswer = consent.StoredAnswer() ? sdk::ConsentAnswerName(*consent.StoredAnswer()) : "";
      r.consentForms += consent.FormsShown();
      r.canRequestAds = consent.CanRequestAds();
      r.remoteFetch = sdk::LastFetchStatusName(sdk::RemoteConfigClient::Current().GetLastFetchStatus());
      // Without this a second session would list its reads after those of the first.
      r.remoteReads.clear();
      if (FirebaseManager::Exists())
        for (const auto& read : FirebaseManager::Instance()->LastReads())
          r.remoteReads.push_back({read.key, read.text, read.hadValue, read.applied});
    }

    // The same for the native ads: what is live counts at the end of the run, the most live at any time.
    {
      const auto& natives = sdk::NativeAdService::Current().Counters();
      NativeAdsFigures& n = r.nativeAds;
      n.loaded += natives.loaded;
      n.destroyed += natives.destroyed;
      n.leaked += natives.leaked;
      n.impressions += natives.impressions;
      n.liveAtEnd = natives.Live();
      // The larger of the two, not their sum: sessions with at most 3 and 2 ads live give 3, since
      // their ads were not live together.
      n.maxLive = std::max(n.maxLive, natives.maxLive);
      // Without this manager in the scene the pointer is null and nothing is added.
      if (auto* manager = Orvane::Google::NativeAds::OrvaneNativeAdsManager::Instance.Get())
        n.shown += manager->fillCount;
    }

    if (lastSession) {
      // This block must come before the quit and before the engine goes: the scores are read from
      // live scene objects, and the screenshot draws the engine's current list.
      player->Finish();
      r.tutorialPresent = static_cast<bool>(TutorialManager::Instance);
      if (GameManager* game = GameManager::Instance.Get()) {
        r.score = game->score;
        r.highestScore = game->maxScoreReached;
        r.scorePerClick = game->clickPower;
        r.scorePerSecond = game->scorePerSecond;
      }
      if (PowerSliderController* slider = PowerSliderController::Instance.Get())
        r.multiplier = slider->CurrentMultiplier();
      if (!options_.screenshot.empty()) {
        std::string why;
        if (WriteScreenshot(engine, options_.screenshot, options_.width, options_.height, why)) {
          r.screenshot = options_.screenshot;
        } else {
          // Does not return, so the save below and the report are still written.
          error = why;
          ok = false;
        }
      }
    }
    // A session ends as a closed game does: the quit notification, then whatever is unsaved reaches storage.
    engine.SendAppQuit();
    // SaveNow is tried even when something failed earlier; ok stands last in the test and just
    // protects the earlier message. The in-memory backend reports success, so the message can
    // speak of the data folder.
    if (engine.GetPrefs().HasUnsavedChanges() && !engine.GetPrefs().SaveNow() && ok) {
      error = "cannot save the game in '" + options_.dataDir + "'";
      ok = false;
    }
    // Taken after the quit, so what the game stores while quitting reaches the next session.
    if (!fileStore) memory = engine.GetPrefs().Values();
  }
  r.wallSeconds = wall;
  r.frames = frames;
  // Comes from the frames, not from the seconds asked for, so the rounding to whole frames shows
  // here.
  r.simulatedSeconds = static_cast<double>(frames) * dt;
  r.taps = player->Taps();
  r.clicks = player->Clicks();
  r.shopVisits = player->ShopVisits();
  r.purchases = player->Purchases();
  // -1 means that the screen was not opened; the text report then prints the problem in place of a
  // time.
  r.openedAt = player->OpenedScreen() ? player->OpenedAt() : -1;
  r.openProblem = player->OpenProblem();
  r.soundEffects = effects;
  r.rewards.requested = player->RewardRequests();
  if (series) {
    // Closing flushes what is left in the buffer, so a write error can show up here for the first
    // time.
    series.close();
    if (!series && ok) {
      error = "cannot write the series '" + options_.series + "'";
      ok = false;
    }
  }

  if (!options_.report.empty()) {
    std::string why;
    // The file is written even after an earlier failure, and its own failure does not replace an
    // older message.
    if (!WriteText(options_.report, ReportJsonText(r), why) && ok) {
      error = why;
      ok = false;
    }
  }
  // Checked last, when the files have been written: a screen that did not open makes the run fail
  // but leaves its results in place.
  if (ok && !r.openProblem.empty()) {
    error = "--open " + std::string(OpenScreenName(options_.open)) + ": " + r.openProblem;
    ok = false;
  }
  return ok;
}

// Adds the lines in a fixed order and leaves out those with nothing to say, such as the sessions
// line for a single session or the opened line without --open. A time below 0 is put into words
// instead of being printed as a number.
std::string ReportText(const HeadlessReport& r) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "simulated %.1f s (%lld frames at %d fps) in %.3f s of wall time: %.0fx real time\n",
                r.simulatedSeconds, static_cast<long long>(r.frames), kFramesPerSecond, r.wallSeconds, r.SpeedUp());
  out += line;
  const std::string store = r.store != "memory"   ? "save file in " + r.store
                            : r.startFrom.empty() ? "fresh, in memory"
                                                  : "in memory, a copy of the save in " + r.startFrom;
  char taps[64];
  // tapsPerSecondMax is -1 for a fixed rate, so this comparison also tells whether there is a
  // range: 4 and 8 print as 4..8, while 5 and -1 print as 5.
  if (r.tapsPerSecondMax > r.tapsPerSecond)
    std::snprintf(taps, sizeof taps, "%g..%g", r.tapsPerSecond, r.tapsPerSecondMax);
  else
    std::snprintf(taps, sizeof taps, "%g", r.tapsPerSecond);
  std::snprintf(line, sizeof line, "store: %s; seed %u; player: %s taps per second, buys %s; %lld taps, %lld clicks\n",
                store.c_str(), r.seed, taps, BuyRuleName(r.buy), static_cast<long long>(r.taps),
                static_cast<long long>(r.clicks));
  out += line;
  if (r.sessions > 1) {
    std::snprintf(line, sizeof line, "sessions: %d of %.1f s, the game closed in between\n", r.sessions,
                  r.simulatedSeconds / r.sessions);
    out += line;
  }
  if (!r.contentDir.empty()) out += "content: " + r.contentDir + " (where it has levels.json, shop.json, scene.json)\n";
  out += "score " + Dots(r.score) + ", highest " + Dots(r.highestScore) + ", per click " + Dots(r.scorePerClick) +
         ", per second " + Dots(r.scorePerSecond) + ", multiplier x" + std::to_string(r.multiplier) + "\n";
  out += "levels reached:";
  // The loop variable is a reference, so its address can be compared with the last entry's to
  // leave out the final comma.
  for (const auto& l : r.levels)
    out += " " + std::to_string(l.level) + (l.time < 0 ? " (before)" : " at " + Seconds(l.time)) +
           (&l == &r.levels.back() ? "" : ",");
  if (r.levels.empty()) out += " none";
  out += "\n";
  const PurchaseLog& log = r.purchases;
  out += "purchases: " + std::to_string(log.Count()) + " in " + std::to_string(r.shopVisits) + " shop visits";
  // The first item opens the list with a colon and the rest follow after commas, as in "12 in 5
  // shop visits: 7 A, 5 B". With no items the line ends after the visits.
  for (const ItemTally& t : log.Items())
    out += (&t == &log.Items().front() ? ": " : ", ") + std::to_string(t.count) + " " + t.name;
  out += "\n";
  if (!log.Empty()) {
    out += "  first:";
    for (std::size_t i = 0; i < log.First().size(); ++i) {
      const Purchase& p = log.First()[i];
      out += (i == 0 ? " " : "; ") + Seconds(p.time) + " " + p.name + " for " + Dots(p.price);
    }
    out += "\n";
  }
  if (!log.Last().empty()) {
    out += "  last:";
    for (std::size_t i = 0; i < log.Last().size(); ++i) {
      const Purchase& p = log.Last()[i];
      out += (i == 0 ? " " : "; ") + Seconds(p.time) + " " + p.name + " for " + Dots(p.price);
    }
    out += "\n";
  }
  // The order decides: a missing tutorial is named first, because the finished flag comes from the
  // save and may be set even where the scene has no tutorial.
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
  // format is bound to the map's own key, so comparing its address with that of the last key finds
  // the entry that gets no comma.
  for (const auto& [format, f] : r.revenueByFormat) {
    char money[32];
    std::snprintf(money, sizeof money, "$%.4f", f.revenue);
    out += " " + format + " " + std::to_string(f.impressions) + " (" + money + ")" +
           (&format == &r.revenueByFormat.rbegin()->first ? "" : ",");
  }
  if (r.revenueByFormat.empty()) out += " none";
  out += "\n";
  // A run that did not reach the game scene and read no remote values prints no start-up lines.
  // With values read but no hand-over, StartupText says "still loading".
  if (r.handOverAt >= 0 || !r.remoteReads.empty()) out += StartupText(r);
  if (!r.screenshot.empty()) out += "screenshot: " + r.screenshot + "\n";
  if (!r.reportFile.empty()) out += "report: " + r.reportFile + "\n";
  return out;
}

// Gives programs the same report under fixed keys. Settings that were not used (startFrom,
// content, tapsPerSecondMax, opened) are left out, while results that may be missing, such as
// times, the consent answer and the screenshot, are present as null, so a reader must handle both.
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
  if (!r.contentDir.empty()) j["content"] = r.contentDir;
  j["tapsPerSecond"] = r.tapsPerSecond;
  if (r.tapsPerSecondMax > r.tapsPerSecond) j["tapsPerSecondMax"] = r.tapsPerSecondMax;
  j["sessions"] = r.sessions;
  j["buy"] = BuyRuleName(r.buy);
  j["taps"] = r.taps;
  j["clicks"] = r.clicks;
  j["shopVisits"] = r.shopVisits;
  j["score"] = r.score;
  j["highestScore"] = r.highestScore;
  j["scorePerClick"] = r.scorePerClick;
  j["scorePerSecond"] = r.scorePerSecond;
  j["multiplier"] = r.multiplier;
  // A new Json value is null; making it an array first keeps an empty list as [] in the file. The
  // purchase lists below do the same.
  j["levels"] = engine::Json::array();
  for (const auto& l : r.levels)
    j["levels"].push_back(
        {{"index", l.index}, {"level", l.level}, {"unlockScore", l.unlockScore}, {"time", TimeOrNull(l.time)}});
  // Counts per item and the purchases at both ends: a long run buys too often to list every purchase.
  auto purchase = [](const Purchase& p) {
    return engine::Json{{"time", TimeOrNull(p.time)}, {"id", p.id}, {"item", p.name}, {"price", p.price}};
  };
  j["purchaseCount"] = r.purchases.Count();
  j["purchasesByItem"] = engine::Json::array();
  for (const ItemTally& t : r.purchases.Items())
    j["purchasesByItem"].push_back({{"id", t.id},
                                    {"item", t.name},
                                    {"count", t.count},
                                    {"spent", t.spent},
                                    {"firstAt", TimeOrNull(t.firstAt)},
                                    {"lastAt", TimeOrNull(t.lastAt)}});
  j["firstPurchases"] = engine::Json::array();
  for (const auto& p : r.purchases.First()) j["firstPurchases"].push_back(purchase(p));
  j["lastPurchases"] = engine::Json::array();
  for (const auto& p : r.purchases.Last()) j["lastPurchases"].push_back(purchase(p));
  j["tutorial"] = {{"present", r.tutorialPresent},
                   {"finishedBefore", r.tutorialDoneBefore},
                   {"finishedAt", TimeOrNull(r.tutorialDoneAt)}};
  if (r.open != OpenScreen::None) {
    j["opened"] = {{"screen", OpenScreenName(r.open)}, {"at", TimeOrNull(r.openedAt)}};
    // The key is present just when there was a problem, so a reader can test for it.
    if (!r.openProblem.empty()) j["opened"]["problem"] = r.openProblem;
  }
  j["rewardedAds"] = RewardJson(r.rewards);
  const NativeAdsFigures& n = r.nativeAds;
  j["nativeAds"] = {{"loaded", n.loaded},          {"shown", n.shown},         {"destroyed", n.destroyed},
                    {"leaked", n.leaked},          {"liveAtEnd", n.liveAtEnd}, {"maxLive", n.maxLive},
                    {"impressions", n.impressions}};
  // Made an object from the start, so a run without impressions gives {} and not null.
  j["impressionsByFormat"] = engine::Json::object();
  for (const auto& [format, f] : r.revenueByFormat)
    j["impressionsByFormat"][format] = {{"impressions", f.impressions}, {"revenue", f.revenue}};
  j["startup"] = {{"handOverAt", TimeOrNull(r.handOverAt)}, {"hurried", r.hurried}};
  j["consent"] = {{"region", r.consentRegion},
                  {"status", r.consentStatus},
                  {"answer", r.consentAnswer.empty() ? engine::Json(nullptr) : engine::Json(r.consentAnswer)},
                  {"formsShown", r.consentForms},
                  {"canRequestAds", r.canRequestAds}};
  engine::Json reads = engine::Json::array();
  for (const auto& read : r.remoteReads)
    reads.push_back({{"key", read.key}, {"text", read.text}, {"hadValue", read.hadValue}, {"applied", read.applied}});
  j["remoteConfig"] = {{"lastFetch", r.remoteFetch}, {"reads", reads}};
  j["appOpen"] = {{"requests", r.appOpenRequests},
                  {"loaded", r.appOpenLoaded},
                  {"shown", r.appOpenShown},
                  {"clicks", r.appOpenClicks},
                  {"backgrounds", r.backgrounds}};
  j["interstitialNoVideo"] = {{"requests", r.interstitialRequests}, {"loaded", r.interstitialLoaded}};
  j["soundEffects"] = r.soundEffects;
  j["screenshot"] = r.screenshot.empty() ? engine::Json(nullptr) : engine::Json(r.screenshot);
  return j;
}

std::string ReportJsonText(const HeadlessReport& report) {
  // Paths come from the command line and may hold bytes that are not UTF-8: replaced, never a throw.
  return ReportJson(report).dump(2, ' ', false, engine::Json::error_handler_t::replace) + "\n";
}

// Finds bad paths and combinations before the game starts, so a long run does not fail at its end
// over a wrong folder. It looks at the disk but creates nothing, and it stops at the first
// problem, whose text begins with the option's name.
bool CheckOutputs(const HeadlessOptions& options, std::string& error) {
  // Wants the file's folder to exist and the path itself not to be a folder. "run.json" has an
  // empty parent, meaning the current folder, and passes; "out/run.json" needs "out". With the
  // error_code overloads, a path that cannot be examined counts as no folder instead of throwing.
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
    // For a bare ".png" the standard library sees a stem and no extension, so the first half of
    // this test already refuses it.
    if (ext != ".png" || fs::path(options.screenshot).stem().empty()) {
      error = "--screenshot wants a file name ending in .png, not '" + options.screenshot + "'";
      return false;
    }
    if (!folderOk(options.screenshot, "--screenshot")) return false;
  }
  if (!options.report.empty() && !folderOk(options.report, "--report")) return false;
  if (!options.series.empty() && !folderOk(options.series, "--series")) return false;
  if (!options.contentDir.empty()) {
    std::error_code ec;
    // One of the three files is enough, because the others then come from the assets.
    bool any = false;
    for (const char* file : {"levels.json", "shop.json", "scene.json"})
      any = any || fs::is_regular_file(fs::path(options.contentDir) / file, ec);
    if (!any) {
      error = "--content: '" + options.contentDir + "' holds none of levels.json, shop.json, scene.json";
      return false;
    }
  }
  if (!options.dataDir.empty() && !options.startFrom.empty()) {
    error = "--data-dir and --start-from exclude each other (play on a save, or on a copy of one)";
    return false;
  }
  if (!options.startFrom.empty()) {
    std::error_code ec;
    // A backup without the main file is accepted as a save too.
    if (!fs::is_regular_file(fs::path(options.startFrom) / "prefs.txt", ec) &&
        !fs::is_regular_file(fs::path(options.startFrom) / "prefs.txt.bak", ec)) {
      error = "--start-from: there is no save file (prefs.txt) in '" + options.startFrom + "'";
      return false;
    }
  }
  if (!options.dataDir.empty()) {
    std::error_code ec;
    // A folder that does not exist yet passes; something else by that name is refused.
    if (fs::exists(options.dataDir, ec) && !fs::is_directory(options.dataDir, ec)) {
      error = "--data-dir: '" + options.dataDir + "' is not a folder";
      return false;
    }
  }
  return true;
}

// The exit status is 0 for a finished run or the help text, 2 for bad options or input and 1 for a
// run that failed. What defaults holds stays in force for options that args does not give.
int RunHeadless(const std::vector<std::string>& args, HeadlessOptions defaults) {
  HeadlessOptions options = std::move(defaults);
  std::string error;
  // Help skips CheckOutputs, so it can be asked for along with paths that would be refused.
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
  // Run fills in frames after the last session, so 0 means that it stopped early and there are no
  // figures to print. A run that failed later, say on the screenshot, still gets its report.
  if (runner.Report().frames > 0) std::fputs(ReportText(runner.Report()).c_str(), stdout);
  // Pushes the report out before the error line is written, so the two keep their order when they
  // share a terminal or a log.
  std::fflush(stdout);
  if (!ok) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return runner.BadInput() ? 2 : 1;
  }
  return 0;
}

}  // namespace headless
