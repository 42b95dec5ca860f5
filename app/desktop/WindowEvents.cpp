/*
 * Events come in through Handle, which passes the left button on as touch 0 and turns window
 * changes into calls that first compare with a stored flag, so the engine hears of a change once.
 * Positions depend on SetSizes having stored the window and drawable sizes before ToScreen scales
 * by them. Once the quit is sent, focus and pause notices stop, while presses still pass through.
 */
#include "app/desktop/WindowEvents.h"

#include "engine/Input.h"

namespace desktop {

// Sizes of zero or less are replaced so that ToScreen cannot divide by zero: the window falls back
// to 1, the drawable to the window's size, which makes the scale 1.
void WindowEvents::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
  windowW_ = windowW > 0 ? windowW : 1;
  windowH_ = windowH > 0 ? windowH : 1;
  pixelW_ = pixelW > 0 ? pixelW : windowW_;
  pixelH_ = pixelH > 0 ? pixelH : windowH_;
  auto& screen = engine_.System<engine::ScreenSystem>().state;
  screen.width = pixelW_;
  screen.height = pixelH_;
}

// Half a point is added before scaling, then y is flipped. With a 540x960 window on a 1080x1920
// drawable the scale is 2, so the point (0, 0) becomes (1, 1919).
engine::Vector2 WindowEvents::ToScreen(int x, int y) const {
  float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
  float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixelH_) - (static_cast<float>(y) + 0.5f) * sy};
}

void WindowEvents::Handle(const SDL_Event& e) {
  auto& input = engine_.System<engine::InputSystem>();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      fingerDown_ = true;
      lastFinger_ = ToScreen(e.button.x, e.button.y);
      input.FingerDown(0, lastFinger_);
      break;
    case SDL_MOUSEMOTION:
      if (!fingerDown_) break;
      lastFinger_ = ToScreen(e.motion.x, e.motion.y);
      input.FingerMove(0, lastFinger_);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release that arrives after LiftFinger has already ended the press is dropped, so the
      // engine does not get a second FingerUp.
      if (e.button.button != SDL_BUTTON_LEFT || !fingerDown_) break;
      fingerDown_ = false;
      lastFinger_ = ToScreen(e.button.x, e.button.y);
      input.FingerUp(0, lastFinger_);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          LiftFinger();
          SetFocus(false);
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          SetFocus(true);
          SetPaused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          LiftFinger();
          SetFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetFocus(true);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_QUIT:
      Quit();
      break;
    default:
      break;
  }
}

void WindowEvents::Quit() {
  // The flag is set before anything is sent, so a Quit called again from within the notification
  // returns at once. LiftFinger does not look at the flag, so a held finger still ends before the
  // engine hears of the quit.
  if (quitSent_) return;
  quitSent_ = true;
  LiftFinger();
  engine_.SendAppQuit();
}

void WindowEvents::SetFocus(bool focused) {
  if (focused_ == focused || quitSent_) return;
  focused_ = focused;
  engine_.SendAppFocus(focused);
}

void WindowEvents::SetPaused(bool paused) {
  if (paused_ == paused || quitSent_) return;
  paused_ = paused;
  engine_.SendAppPause(paused);
}

// A press the window will never see end (it went away mid-press) ends where it was last seen.
void WindowEvents::LiftFinger() {
  if (!fingerDown_) return;
  fingerDown_ = false;
  engine_.System<engine::InputSystem>().FingerUp(0, lastFinger_);
}

}  // namespace desktop
