// The game in a browser page: content first (a faulty file stops the launch with one line on the console), then
// sound, storage and the game scene. The page then drives it through the web_* calls below; nothing runs between
// them, so a hidden page costs nothing.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/content/SdkSimulation.h"
#include "app/scenes/GameScene.h"
#include "app/web/Browser.h"
#include "app/web/BrowserStorage.h"
#include "app/web/WebApp.h"
#include "app/web/WebAudioBackend.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/RemoteConfigClient.h"

namespace {

// Where the build puts the game's content in the page's file system.
constexpr const char* kAssetDir = "/assets";

std::unique_ptr<engine::Engine> gEngine;
std::unique_ptr<web::WebApp> gApp;

// The clips' lengths, from the list the build made when it compressed the sounds (there are no WAV files here).
void RegisterClips(engine::Engine& engine) {
  std::string error;
  auto list = engine::LoadDataAsset("web_sounds", &error);
  if (!list || !list->is_object()) {
    engine::Log::Warning("Audio: no list of the browser's sounds (" + error + "); the game runs silent");
    return;
  }
  auto& audio = engine.System<engine::AudioSystem>();
  for (auto it = list->begin(); it != list->end(); ++it) {
    const auto& seconds = it.value().find("seconds");
    if (seconds == it.value().end() || !seconds->is_number()) continue;
    audio.RegisterClip(it.key(), seconds->get<float>());
  }
}

// The page passes "--seed K" when its address asks for one (?seed=K), so a test can replay the same ad fills;
// without it, or with a bad value, the game seeds from the clock as on any visit.
std::uint32_t SeedFrom(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seed") != 0) continue;
    const char* text = argv[i + 1];
    std::uint32_t seed = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), seed);
    if (ec == std::errc() && *end == '\0' && seed != 0) return seed;
    engine::Log::Warning("tapgame: the page's seed is not a whole number from 1 to 4294967295; seeding from the clock");
  }
  return 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_resize(int width, int height, float ratio) {
  if (gApp) gApp->Resize(width, height, ratio);
}
EMSCRIPTEN_KEEPALIVE void web_pointer(int kind, int finger, float x, float y) {
  if (gApp) gApp->Pointer(kind, finger, x, y);
}
EMSCRIPTEN_KEEPALIVE void web_frame(double seconds) {
  if (gApp) gApp->Frame(seconds);
}
EMSCRIPTEN_KEEPALIVE void web_hidden(int hidden) {
  if (gApp) gApp->SetHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE int web_quit() { return gApp && gApp->Quit() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int web_frames() { return gApp ? gApp->Frames() : 0; }
}

int main(int argc, char** argv) {
  engine::Log::SetStderrEnabled(false);
  engine::Log::AddSink([](const engine::LogLine& line) {
    tg_log(line.level == engine::LogLevel::Info      ? 0
           : line.level == engine::LogLevel::Warning ? 1
                                                     : 2,
           line.text.c_str());
  });

  engine::EngineOptions options;
  options.assetDir = kAssetDir;
  options.prefsBackend = web::WebPrefsBackend::Make();
  options.seed = SeedFrom(argc, argv);
  gEngine = std::make_unique<engine::Engine>(std::move(options));

  std::string error;
  if (!app::RegisterGame(*gEngine, &error)) {
    engine::Log::Error("tapgame: " + error);
    return 1;
  }
  // The consent answer and the activated remote values live beside the save, as on the desktop (without local
  // storage they stay in memory; the save's notice already says so).
  if (web::LocalStorage::Available()) {
    sdk::RemoteConfigClient::Current().SetStorage(web::MakeStandInStorage(app::kRemoteConfigFile));
    sdk::ConsentPlatform::Current().SetStorage(web::MakeStandInStorage(app::kConsentFile));
  }
  RegisterClips(*gEngine);
  gEngine->System<engine::AudioSystem>().SetBackend(std::make_unique<web::WebAudioBackend>());
  gApp = std::make_unique<web::WebApp>(*gEngine);
  if (!app::StartLaunch(*gEngine)) {
    engine::Log::Error("tapgame: the loading scene is not registered");
    return 1;
  }
  return 0;
}
