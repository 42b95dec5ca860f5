#pragma once
// Turns SDL's window and mouse events into the engine's input and notifications. The mouse stands in for a
// finger (touch 0); SDL's points (origin top-left, y down) become the engine's screen pixels (origin bottom-left,
// y up), scaled by the drawable's pixels per window point on high-density displays.
//
// | SDL event                          | reaches the engine as                                         |
// |------------------------------------|---------------------------------------------------------------|
// | left button down                   | FingerDown(0, p)                                              |
// | motion while the left button is down | FingerMove(0, p)                                            |
// | left button up                     | FingerUp(0, p)                                                |
// | minimised / hidden                 | (a held finger lifts) SendAppFocus(false), SendAppPause(true) |
// | restored / shown                   | SendAppFocus(true), SendAppPause(false)                       |
// | focus lost / gained                | (a held finger lifts) SendAppFocus(false / true)              |
// | close button, SDL_QUIT (signals)   | SendAppQuit(), once; the loop then ends                       |
// A notification already in force is not sent again (minimise also hides the window: one pause, not two).
#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace desktop {

class WindowEvents {
 public:
  explicit WindowEvents(engine::Engine& engine) : engine_(engine) {}

  // The window's size in points and its drawable size in pixels; the engine's screen takes the pixels.
  void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
  // Window points to engine screen pixels (the centre of the pixel under the point).
  engine::Vector2 ToScreen(int x, int y) const;

  void Handle(const SDL_Event& e);
  // Ends the run: sends the quit notification unless it was sent already.
  void Quit();

  bool QuitSent() const { return quitSent_; }
  bool Hidden() const { return paused_; }
  bool Focused() const { return focused_; }
  bool FingerHeld() const { return fingerDown_; }

 private:
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  void LiftFinger();

  engine::Engine& engine_;
  int windowW_ = 1, windowH_ = 1;
  int pixelW_ = 1, pixelH_ = 1;
  bool focused_ = true;
  bool paused_ = false;
  bool quitSent_ = false;
  bool fingerDown_ = false;
  engine::Vector2 lastFinger_{};
};

}  // namespace desktop
