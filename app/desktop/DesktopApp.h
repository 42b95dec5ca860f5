#pragma once
// The desktop window around one engine: opens the window, renderer, font and sound, then runs frames at the
// game's target rate (vsync, plus a cap for displays that refresh faster or not at all) until the window
// closes, the game quits or a frame limit is reached.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/WindowEvents.h"
#include "engine/Engine.h"

namespace desktop {

class SdlRenderer;
class SdlMixerBackend;
class SoundOpener;

class DesktopApp {
 public:
  using Clock = std::chrono::steady_clock;

  // `launched`: when the process started, for the start-up time.
  DesktopApp(engine::Engine& engine, DesktopOptions options, Clock::time_point launched = Clock::now());
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Opens the window and installs real sound (or says in one line that the game runs silent). False with one
  // line in `error` when no window can be opened.
  bool Open(std::string& error);
  // Runs until the end; the process exit code (non-zero when the screenshot asked for could not be written).
  int Run();

  // Writes what the renderer holds now as a PNG. False with one error line.
  bool SaveScreenshot(const std::string& path);
  // Frames put on screen so far (frames that showed nothing new are not).
  int PresentedFrames() const { return presented_; }
  // Milliseconds from launch to the first frame on screen (-1 before it).
  double StartupMs() const { return startupMs_; }

 private:
  void RefreshSizes();
  // Installs the sound device once its opening (on a thread of its own) has ended, or says the game runs silent.
  void TakeSound();
  // Runs one frame and draws it unless it looks like the one on screen or shows a scene the tick replaced; true
  // when it drew (present it).
  bool Frame(double seconds, bool mustDraw);

  engine::Engine& engine_;
  DesktopOptions options_;
  Clock::time_point launched_;
  WindowEvents events_;
  bool sdlStarted_ = false;
  bool ttfStarted_ = false;
  bool imgStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  SdlMixerBackend* mixer_ = nullptr;  // owned by the engine's audio system
  std::unique_ptr<SoundOpener> opener_;  // while the sound device is being opened
  double startupMs_ = -1;
  double gameSceneMs_ = -1;  // to the game scene's first frame on screen (after the loading scene)
  bool screenSaverHeld_ = false;
  bool redraw_ = true;
  bool switchedScene_ = false;  // the last tick loaded another scene
  std::uint64_t shownSignature_ = 0;
  int presented_ = 0;
};

}  // namespace desktop
