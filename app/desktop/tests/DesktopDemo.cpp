// A small scene with known shapes at known places, run in the real desktop window by the window test: a red
// in-memory square and a green SVG square in the world, a missing sprite, a blue canvas square in the bottom-left
// corner and a title. Its quit notification leaves a mark in the preferences.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/FilePrefsBackend.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace {

using engine::Node;

// The frame number goes under a fixed key, so after the run its presence in the preferences shows
// that the notification arrived, and its value shows when.
class QuitMark : public engine::Component {
 protected:
  void OnAppQuit() override { engine::Prefs::SetInt("DemoQuitFrame", static_cast<int>(engine::Time::FrameCount())); }
};

void BuildDemo() {
  engine::Application::SetTargetFrameRate(60);
  Node* cam = Node::Create("Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};

  std::vector<std::uint8_t> red;
  // Four pixels of four bytes (red, green, blue, alpha) make the 16 bytes that a 2 by 2 picture
  // needs.
  for (int i = 0; i < 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
  Node* square = Node::Create("RedSquare");
  square->SetLocalPosition({-1.5f, 2, 0});
  square->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromPixels("red", 2, 2, red, 2));

  Node* svg = Node::Create("GreenSquare");
  svg->SetLocalPosition({1.5f, 2, 0});
  svg->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromAsset("sprites/demo.svg", 100, 100));

  Node* missing = Node::Create("Missing");
  // Kept apart from the two squares, at y -2 against their 2, so what the renderer does without a
  // picture can be judged by itself.
  missing->SetLocalPosition({0, -2, 0});
  missing->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromAsset("sprites/missing.svg", 100, 100));

  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  // The same 540 by 960 that the options fall back to, so canvas units and pixels agree when the
  // drawable has that size.
  canvas->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = {540, 960};
  Node* corner = Node::Create("Corner", canvas);
  auto* rect =
      corner->AddComponent<engine::ui::Rect>(engine::Vector2{0, 0}, engine::Vector2{0, 0}, engine::Vector2{100, 100});
  // With the anchor and position also at zero, a pivot on the rect's own bottom-left corner puts
  // the whole 100 by 100 square inside the screen.
  rect->pivot = {0, 0};
  corner->AddComponent<engine::ui::Image>()->color = {0, 0, 1, 1};
  Node* title = Node::Create("Title", canvas);
  // The anchor (0.5, 1) ties the title to the middle of the top edge, and the -60 brings it down
  // from there, so it stays centred at other window widths.
  title->AddComponent<engine::ui::Rect>(engine::Vector2{0.5f, 1}, engine::Vector2{0, -60}, engine::Vector2{400, 80});
  auto* label = title->AddComponent<engine::ui::Label>("Tap Game");
  label->fontSize = 48;

  Node::Create("QuitMark")->AddComponent<QuitMark>();
}

}  // namespace

int main(int argc, char** argv) {
  // Read before the options are parsed, so the start time handed to the window also covers parsing
  // and building the engine.
  const auto launched = desktop::DesktopApp::Clock::now();
  desktop::DesktopOptions options;
  std::string error;
  if (!desktop::ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "desktop_demo: %s\n", error.c_str());
    return 2;
  }
  engine::EngineOptions eo;
  // Without --data-dir this is the default folder, the one the game's own main falls back to, so a
  // run that must leave those preferences alone has to pass the switch.
  eo.prefsBackend = std::make_unique<engine::FilePrefsBackend>(
      options.dataDir.empty() ? engine::FilePrefsBackend::DefaultFolder() : std::filesystem::path(options.dataDir));
  eo.assetDir = options.assetDir;
  engine::Engine engine(std::move(eo));
  engine.RegisterScene("Demo", BuildDemo);
  desktop::DesktopApp window(engine, options, launched);
  // The status tells the caller what went wrong: 2 for a bad command line, 1 for a window that did
  // not open, otherwise whatever Run returns.
  if (!window.Open(error)) {
    std::fprintf(stderr, "desktop_demo: %s\n", error.c_str());
    return 1;
  }
  engine.LoadScene("Demo");
  return window.Run();
}
