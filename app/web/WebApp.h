#pragma once
// The game in a browser page around one engine. The page (site/game.js) owns the clock and the events and calls
// in here: a frame per animation frame while the page shows, pointers as fingers, the canvas size, visibility
// and page hide. Each frame's draw list goes back to the page through DrawPacker, unless the frame would look
// like the one the canvas shows (the desktop window's frame signature says so): then the page hears nothing.
// In-memory pictures go before the frame that first draws them (MemoryPictures.h).
//
// | page event                         | reaches the engine as                                         |
// |------------------------------------|---------------------------------------------------------------|
// | pointer down / move / up           | FingerDown / FingerMove / FingerUp (one finger per pointer)   |
// | pointer cancelled                  | FingerUp where it was last seen                               |
// | hidden (tab, app switch, screen off) | (held fingers lift) SendAppFocus(false), SendAppPause(true) |
// | shown again                        | SendAppFocus(true), SendAppPause(false)                       |
// | page hide / unload                 | SendAppQuit(), once, then the store is saved                  |
// A notification already in force is not sent again; nothing is sent after the quit.
#include <cstdint>
#include <map>

#include "app/web/DrawPacker.h"
#include "app/web/MemoryPictures.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace web {

class WebApp {
 public:
  explicit WebApp(engine::Engine& engine) : engine_(engine) {}

  // The canvas's size in device pixels and the device pixel ratio.
  void Resize(int pixelWidth, int pixelHeight, float devicePixelRatio);
  // A pointer at canvas pixel (x, y), origin top-left: kind 0 down, 1 move, 2 up, 3 cancel.
  void Pointer(int kind, int finger, float x, float y);
  // Runs one frame of `seconds` and hands its draw list to the page.
  void Frame(double seconds);
  void SetHidden(bool hidden);
  // Sends the quit and saves; false when the save failed.
  bool Quit();

  bool QuitSent() const { return quitSent_; }
  int Frames() const { return frames_; }

 private:
  engine::Vector2 ToScreen(float x, float y) const;
  void LiftFingers();

  engine::Engine& engine_;
  DrawPacker packer_;
  MemoryPictures pictures_;
  int width_ = 1, height_ = 1;
  bool hidden_ = false;
  bool quitSent_ = false;
  bool resized_ = true;               // the next frame goes to the page whatever its signature
  std::uint64_t shownSignature_ = 0;  // of the frame last sent to the page
  int frames_ = 0;
  std::map<int, engine::Vector2> fingers_;  // held fingers and where they were last seen
};

}  // namespace web
