#include "app/desktop/DesktopApp.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/desktop/SdlMixerBackend.h"
#include "app/desktop/SdlRenderer.h"
#include "app/desktop/SoundOpener.h"
#include "app/scenes/SceneNames.h"
#include "engine/Audio.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace desktop {
namespace {

// A frame longer than this (a stall, a debugger, a dragged window) counts as this long, so the game does not
// leap forward.
constexpr double kLongestFrame = 0.25;
constexpr int kDefaultFrameRate = 60;

double Seconds(DesktopApp::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Whether the machine has no graphics device at all (Linux: no DRM node, no NVIDIA node), so that OpenGL could
// only be emulated on the processor.
bool NoGraphicsDevice() {
#ifdef __linux__
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
  }
  return true;
#else
  return false;
#endif
}

// The name of the OpenGL driver behind `renderer` when it is a software rasteriser (Mesa's llvmpipe and
// friends), else empty.
std::string EmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
    return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return {};
  std::string text(reinterpret_cast<const char*>(name));
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "lavapipe"})
    if (lower.find(soft) != std::string::npos) return text;
  return {};
}

}  // namespace

DesktopApp::DesktopApp(engine::Engine& engine, DesktopOptions options, Clock::time_point launched)
    : engine_(engine), options_(std::move(options)), launched_(launched), events_(engine) {}

DesktopApp::~DesktopApp() {
  opener_.reset();                                                        // before SDL goes
  drawer_.reset();                                                        // textures go before their renderer
  if (mixer_) engine_.System<engine::AudioSystem>().SetBackend(nullptr);  // closes the device
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (ttfStarted_) TTF_Quit();
  if (imgStarted_) IMG_Quit();
  if (sdlStarted_) SDL_Quit();
}

bool DesktopApp::Open(std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that focuses the window is a tap too
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  ttfStarted_ = true;
  IMG_Init(IMG_INIT_PNG);
  imgStarted_ = true;

  window_ = SDL_CreateWindow("Tap Game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 120, 160);
  // A graphics card emulated on the processor (a virtual display, no graphics driver) costs several times the
  // processor time and memory of SDL's own software renderer for the same frame, so that one is used there.
  // SDL_RENDER_DRIVER chosen by the user is taken as it is.
  const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!driverChosen && NoGraphicsDevice()) {
    engine::Log::Info("Display: no graphics device; using SDL's software renderer");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    std::string emulated = renderer_ && !driverChosen ? EmulatedGpu(renderer_) : std::string();
    if (!emulated.empty()) {
      engine::Log::Info("Display: " + emulated + " draws on the processor; using SDL's software renderer instead");
      SDL_DestroyRenderer(renderer_);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return false;
  }
  RendererSettings settings;
  settings.assetDir = engine_.AssetDir();
  drawer_ = std::make_unique<SdlRenderer>(renderer_, settings);
  RefreshSizes();
  // SDL holds the screen saver off by default; a game that does not ask for that lets the screen sleep.
  SDL_EnableScreenSaver();
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    engine::Screen::SetDpi(ddpi);

  return true;
}

void DesktopApp::TakeSound() {
  std::unique_ptr<SdlMixerBackend> mixer;
  std::string why;
  if (!opener_ || !opener_->Finished(mixer, why)) return;
  opener_.reset();
  if (!mixer) {
    engine::Log::Info("Audio: no sound device (" + why + "); the game runs silent");
    return;
  }
  mixer_ = mixer.get();
  engine_.System<engine::AudioSystem>().SetBackend(std::move(mixer));
  CarryLoopingSources(engine_, *mixer_);
}

void DesktopApp::RefreshSizes() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) pw = ww, ph = wh;
  events_.SetSizes(ww, wh, pw, ph);
}

bool DesktopApp::Frame(double seconds, bool mustDraw) {
  const std::string scene = engine_.ActiveScene().Name();
  engine_.Tick(seconds);
  if (mixer_) mixer_->Update();
  // A scene switch happens at the end of a tick, after its draw list was built: that list shows a scene that is
  // gone. It is not drawn; the new scene's first frame follows at once instead of a frame period later.
  switchedScene_ = engine_.ActiveScene().Name() != scene;
  if (switchedScene_ && !mustDraw) return false;
  auto& draw = engine_.System<engine::DrawSystem>();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // A frame that looks like the one on screen is not drawn again: an idle game costs next to nothing.
  std::uint64_t signature = DrawSignature(draw.List(), draw.View(), w, h);
  if (!mustDraw && !redraw_ && signature == shownSignature_) return false;
  if (redraw_) drawer_->Invalidate();  // what the window showed may be gone: draw all of it
  drawer_->Render(draw.List(), draw.View());
  shownSignature_ = signature;
  redraw_ = false;
  return true;
}

int DesktopApp::Run() {
  int exitCode = 0;
  int frames = 0;
  Clock::time_point last = Clock::now();
  Clock::time_point deadline = last;
  bool wasHidden = false;
  for (;;) {
    // While minimised nothing is drawn: wait for events instead of spinning.
    SDL_Event e;
    bool got = events_.Hidden() ? SDL_WaitEventTimeout(&e, 250) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
      if (e.type == SDL_WINDOWEVENT) {
        redraw_ = true;  // exposed, resized, restored ...: what is on screen may be gone
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
          RefreshSizes();
      }
      if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) redraw_ = true;
      events_.Handle(e);
      got = SDL_PollEvent(&e) != 0;
    }
    TakeSound();
    if (mixer_) mixer_->Pause(events_.Hidden());
    if (engine::Application::QuitRequested()) events_.Quit();
    if (events_.QuitSent()) break;
    if (events_.Hidden()) {
      wasHidden = true;
      continue;
    }

    int fps = engine::Application::TargetFrameRate();
    if (fps <= 0) fps = kDefaultFrameRate;
    fps = std::min(fps, 1000);
    const Clock::duration period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));

    if (engine::Application::NeverSleep() != screenSaverHeld_) {
      screenSaverHeld_ = engine::Application::NeverSleep();
      screenSaverHeld_ ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }

    Clock::time_point now = Clock::now();
    // The first frame, and the first after the window comes back, count one period: time away is not play time.
    double dt = (frames == 0 || wasHidden) ? Seconds(period) : std::min(Seconds(now - last), kLongestFrame);
    wasHidden = false;
    last = now;
    ++frames;
    bool lastFrame = options_.frames > 0 && frames >= options_.frames;
    // What a frame shows is the scene active when its tick starts (a switch comes after the draw list).
    const bool showsGame = engine_.ActiveScene().Name() == app::names::kGameScene;
    if (Frame(dt, frames == 1 || lastFrame)) {
      if (lastFrame && !options_.screenshot.empty() && !SaveScreenshot(options_.screenshot)) exitCode = 1;
      SDL_RenderPresent(renderer_);
      ++presented_;
      if (gameSceneMs_ < 0 && frames > 1 && showsGame) {
        gameSceneMs_ = std::chrono::duration<double, std::milli>(Clock::now() - launched_).count();
        if (options_.printStartup)
          std::printf("startup: the game scene's first frame on screen after %.1f ms\n", gameSceneMs_);
        std::fflush(stdout);
      }
    }
    if (frames == 1) {
      startupMs_ = std::chrono::duration<double, std::milli>(Clock::now() - launched_).count();
      if (options_.printStartup) std::printf("startup: first frame on screen after %.1f ms\n", startupMs_);
      std::fflush(stdout);
      // The sound device is opened once the first frame is up: loading the sound library and finding the device
      // would share the processor with it (and wait a tenth of a second where there is no device).
      opener_ = std::make_unique<SoundOpener>(engine_.AssetDir());
    }
    if (lastFrame) {
      events_.Quit();
      break;
    }

    // Vsync already paces a 60 Hz display; this holds a faster one (or one without vsync) to the target rate.
    now = Clock::now();
    if (switchedScene_) {
      deadline = now;  // the new scene's first frame comes now; the pace resumes from it
      continue;
    }
    deadline += period;
    if (deadline < now - period) deadline = now;  // fell behind: start afresh rather than rush to catch up
    if (deadline > now) std::this_thread::sleep_until(deadline);
  }
  if (options_.printStartup) std::printf("frames: %d run, %d drawn\n", frames, presented_);
  // Preferences reach the disk when the game ends, whatever the game saved itself.
  if (engine_.GetPrefs().HasUnsavedChanges() && !engine_.GetPrefs().SaveNow()) exitCode = exitCode ? exitCode : 1;
  return exitCode;
}

bool DesktopApp::SaveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    engine::Log::Error("Screenshot: cannot read the window's size: " + std::string(SDL_GetError()));
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    engine::Log::Error("Screenshot: " + std::string(SDL_GetError()));
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (!ok)
    engine::Log::Error("Screenshot: cannot read the frame: " + std::string(SDL_GetError()));
  else if (IMG_SavePNG(s, path.c_str()) != 0) {
    engine::Log::Error("Screenshot: cannot write '" + path + "': " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(s);
  if (ok) engine::Log::Info("Screenshot: " + path);
  return ok;
}

}  // namespace desktop
