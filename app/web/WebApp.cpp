/*
 * Turns page events into engine input and lifecycle calls, and engine frames into draw data for
 * the page. Pointer and Frame do nothing while the page is hidden or after the quit. The finger
 * map remembers what the engine believes is held, so that hiding or quitting can release it.
 */
#include "app/web/WebApp.h"

#include <algorithm>

#include "app/desktop/FrameSignature.h"
#include "app/web/Browser.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/Prefs.h"

namespace web {

void WebApp::Resize(int pixelWidth, int pixelHeight, float devicePixelRatio) {
  width_ = std::max(1, pixelWidth);
  height_ = std::max(1, pixelHeight);
  auto& screen = engine_.System<engine::ScreenSystem>().state;
  screen.width = width_;
  screen.height = height_;
  // CSS pixels are 1/96 inch; a phone's device pixels are a few of them.
  if (devicePixelRatio > 0) screen.dpi = 96.0f * devicePixelRatio;
  resized_ = true;
}

// The page measures y from the top, the engine from the bottom: on a canvas 800 high, y 100
// becomes 700.
engine::Vector2 WebApp::ToScreen(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

void WebApp::Pointer(int kind, int finger, float x, float y) {
  if (quitSent_ || hidden_) return;
  auto& input = engine_.System<engine::InputSystem>();
  engine::Vector2 p = ToScreen(x, y);
  auto held = fingers_.find(finger);
  switch (kind) {
    case 0:
      if (held != fingers_.end()) return;
      fingers_[finger] = p;
      input.FingerDown(finger, p);
      break;
    case 1:
      if (held == fingers_.end()) return;
      held->second = p;
      input.FingerMove(finger, p);
      break;
    case 2:
      if (held == fingers_.end()) return;
      fingers_.erase(held);
      input.FingerUp(finger, p);
      break;
    default:  // cancelled: the finger lifts where it was last seen
      if (held == fingers_.end()) return;
      // The position is read through the map entry, so the erase has to come after this call.
      input.FingerUp(finger, held->second);
      fingers_.erase(held);
      break;
  }
}

void WebApp::LiftFingers() {
  auto& input = engine_.System<engine::InputSystem>();
  for (auto& [finger, at] : fingers_) input.FingerUp(finger, at);
  fingers_.clear();
}

void WebApp::Frame(double seconds) {
  if (quitSent_ || hidden_) return;
  engine_.Tick(seconds);
  ++frames_;
  // A quit asked for during the tick ends here, and that frame is not drawn.
  if (engine::Application::QuitRequested()) {
    Quit();
    return;
  }
  auto& draw = engine_.System<engine::DrawSystem>();
  const std::uint64_t signature = desktop::DrawSignature(draw.List(), draw.View(), width_, height_);
  if (!resized_ && signature == shownSignature_) return;
  shownSignature_ = signature;
  resized_ = false;
  pictures_.Update(
      draw.List(),
      [](const std::string& name, const engine::SpritePixels& px) {
        tg_pixels(name.c_str(), px.rgba.data(), px.width, px.height);
      },
      [](const std::string& name) { tg_pixels_drop(name.c_str()); });
  // Pack hands over new strings as it runs, so the page knows every id before tg_render gets the
  // floats that use it.
  packer_.Pack(
      draw.List(), draw.View(),
      [](int id, const std::string& s) { tg_string(id, s.data(), static_cast<int>(s.size())); },
      [] { tg_strings_reset(); });
  const auto& floats = packer_.Floats();
  tg_render(floats.data(), static_cast<int>(floats.size()));
}

void WebApp::SetHidden(bool hidden) {
  if (quitSent_ || hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    // Pointer ignores events while hidden, so a finger raised then would otherwise stay held in
    // the engine.
    LiftFingers();
    engine_.SendAppFocus(false);
    engine_.SendAppPause(true);
  } else {
    engine_.SendAppFocus(true);
    engine_.SendAppPause(false);
    resized_ = true;  // the page draws the next frame in full
  }
}

bool WebApp::Quit() {
  if (quitSent_) return true;
  LiftFingers();
  // Set before the engine hears of the quit, so a call back into Quit from there returns at once.
  quitSent_ = true;
  engine_.SendAppQuit();
  // The store reaches local storage whatever the game saved itself.
  auto& prefs = engine_.GetPrefs();
  // Save runs only when changes are pending; with none, the result is true.
  return !prefs.HasUnsavedChanges() || prefs.Save();
}

}  // namespace web
