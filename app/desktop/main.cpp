// The game in a window: content first (a faulty file stops the launch before any window opens), then the
// window and sound, then the game scene.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApp.h"
#include "DesktopOptions.h"
#include "engine/Engine.h"
#include "engine/FilePrefsBackend.h"
#include "scenes/GameScene.h"

int main(int argc, char** argv) {
  const auto launched = desktop::DesktopApp::Clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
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
    std::puts("tapgame: the headless mode is not part of this build yet; nothing to run");
    return 0;
  }

  engine::EngineOptions engineOptions;
  engineOptions.prefsBackend = std::make_unique<engine::FilePrefsBackend>(
      options.dataDir.empty() ? engine::FilePrefsBackend::DefaultFolder() : std::filesystem::path(options.dataDir));
  engineOptions.assetDir = options.assetDir;
  engine::Engine engine(std::move(engineOptions));

  if (!app::RegisterGame(engine, &error)) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 1;
  }
  desktop::DesktopApp window(engine, options, launched);
  if (!window.Open(error)) {
    std::fprintf(stderr, "tapgame: %s\n", error.c_str());
    return 1;
  }
  if (!app::StartGame(engine)) {
    std::fprintf(stderr, "tapgame: the game scene is not registered\n");
    return 1;
  }
  return window.Run();
}
