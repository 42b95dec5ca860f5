// The game in a window: content first (a faulty file stops the launch before any window opens), then the
// window and sound, then the loading scene, which hands over to the game scene. `--headless` hands the rest of the line
// to the headless runner instead, and a first `--simulate` to the balance simulator.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/ProcessStart.h"
#include "app/headless/HeadlessRunner.h"
#include "app/simulator/Simulator.h"
#include "engine/Engine.h"
#include "engine/FilePrefsBackend.h"
#include "app/content/AdsOverride.h"
#include "app/content/SdkSimulation.h"
#include "app/scenes/GameScene.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/RemoteConfigClient.h"
#include "app/scenes/SaveNotice.h"

int main(int argc, char** argv) {
  const auto launched = desktop::ProcessStart(desktop::DesktopApp::Clock::now());
  std::vector<std::string> args(argv + 1, argv + argc);
  // The balance simulator only starts headless runs of this program: no window, no engine of its own.
  if (!args.empty() && args.front() == "--simulate")
    return simulator::RunSimulator(std::vector<std::string>(args.begin() + 1, args.end()));
  desktop::DesktopOptions options;
  std::string error;
  if (!desktop::ParseDesktopOptions(args, options, error)) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::DesktopUsage().c_str(), stdout);
    return 0;
  }
  if (options.headless) {
    // The window's switches that mean something without a window carry over; the others would be ignored.
    if (options.frames > 0 || options.printStartup) {
      std::fprintf(stderr,
                   "tapgame: --frames and --print-startup are for the window; a headless run takes --seconds\n");
      return 2;
    }
    headless::HeadlessOptions defaults;
    defaults.dataDir = options.dataDir;
    defaults.assetDir = options.assetDir;
    defaults.ads = options.ads;
    defaults.screenshot = options.screenshot;
    defaults.width = options.width;
    defaults.height = options.height;
    defaults.startup = options.startup;
    return headless::RunHeadless(options.headlessArgs, defaults);
  }

  engine::EngineOptions engineOptions;
  const std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::FilePrefsBackend::DefaultFolder() : std::filesystem::path(options.dataDir);
  auto saveFile = std::make_unique<engine::FilePrefsBackend>(dataDir);
  std::string notSaving;
  if (saveFile->LockFolder(&notSaving) == engine::FilePrefsBackend::LockResult::HeldElsewhere) {
    // The other copy owns the folder: this one starts from a copy of its save and keeps it in memory only.
    std::fprintf(stderr, "tapgame: %s; this copy plays without saving\n", notSaving.c_str());
    engine::FilePrefsBackend copy(dataDir, "prefs.txt", std::make_shared<engine::ReadOnlyFileOps>());
    engineOptions.prefsBackend = std::make_unique<engine::MemoryPrefsBackend>(copy.Load());
  } else {
    notSaving.clear();
    engineOptions.prefsBackend = std::move(saveFile);
  }
  engineOptions.assetDir = options.assetDir;
  engine::Engine engine(std::move(engineOptions));

  // Faulty content is bad input, like a bad option: one line, status 2, before any window opens.
  if (!app::RegisterGame(engine, &error) || !app::ApplyAdsRules(options.ads, error)) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 2;
  }
  if (notSaving.empty()) {
    app::KeepSdkRecordsIn(dataDir.string());
    app::KeepStartupStateIn(dataDir.string());
  } else {
    // The consent answer and the remote values as the other copy keeps them, in memory only.
    auto readOnly = std::make_shared<engine::ReadOnlyFileOps>();
    engine::FilePrefsBackend consent(dataDir, app::kConsentFile, readOnly);
    engine::FilePrefsBackend remote(dataDir, app::kRemoteConfigFile, readOnly);
    sdk::ConsentPlatform::Current().SetStorage(std::make_unique<engine::MemoryPrefsBackend>(consent.Load()));
    sdk::RemoteConfigClient::Current().SetStorage(std::make_unique<engine::MemoryPrefsBackend>(remote.Load()));
  }
  app::ApplyStartupOverrides(options.startup);
  desktop::DesktopApp window(engine, options, launched);
  if (!window.Open(error)) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 1;
  }
  if (!app::StartScene(engine, options.scene)) {
    std::fprintf(stderr, "tapgame: the scene '%s' is not registered\n", options.scene.c_str());
    return 1;
  }
  app::AddSaveNotice(notSaving.empty() ? std::string() : "another copy of the game has this save open");
  return window.Run();
}
