#pragma once
// Opens the sound device on a thread of its own, so that the window's first frame does not wait for it (finding
// that there is no device costs SDL about a tenth of a second; a sound server can be slow to answer). Until it
// is open the engine keeps its silent backend; the music started meanwhile is carried over when it arrives.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/desktop/SdlMixerBackend.h"
#include "engine/Audio.h"
#include "engine/Engine.h"

namespace desktop {

class SoundOpener {
 public:
  // Starts opening. Call after SDL_Init: the thread initialises only SDL's audio part. Where no thread can be
  // made, the device is opened here and now.
  explicit SoundOpener(std::string assetDir);
  // Waits for the attempt (and closes a device nobody took) so SDL can be shut down after it.
  ~SoundOpener();
  SoundOpener(const SoundOpener&) = delete;
  SoundOpener& operator=(const SoundOpener&) = delete;

  // On the main thread, once a frame: false while the attempt runs; true once it has ended, with the device in
  // `mixer` or nullptr and the reason in `why`. After that it stays false.
  bool Finished(std::unique_ptr<SdlMixerBackend>& mixer, std::string& why);

 private:
  static int Open(void* opener);

  std::string assetDir_;
  std::unique_ptr<SdlMixerBackend> mixer_;
  std::string why_;
  std::atomic<bool> done_{false};
  bool taken_ = false;
  // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text) only when its own end.
  SDL_Thread* thread_ = nullptr;
};

// Tells a backend installed while the game runs what it missed: every source whose looping clip plays now starts
// on it at its volume. A clip that plays once and started earlier is not started late.
void CarryLoopingSources(const engine::Engine& engine, engine::AudioBackend& backend);

}  // namespace desktop
