/*
 * Loads SDL_mixer at run time and fills one shared table of its function pointers. The first call
 * to Get does the work, and its outcome, table or failure text, is kept in statics for later
 * calls. Callers see either a complete table or null.
 */
#include "app/desktop/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace desktop {
namespace {

// SDL_mixer 2's name on Linux, as the program would have been linked against it.
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

template <typename F>
bool Find(void* lib, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  // Keeps the first name that failed, so the message names a single function.
  if (!out && missing.empty()) missing = name;
  return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* why) {
  static std::once_flag once;
  static MixerLibrary mix;
  static const MixerLibrary* loaded = nullptr;
  static std::string failure;
  // Runs once even when it fails: later calls report the same failure without trying again.
  std::call_once(once, [] {
    void* lib = dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* error = dlerror();
      failure = std::string("cannot load SDL_mixer: ") + (error ? error : kMixerSoname);
      return;
    }
    std::string missing;
    // A plain & does not short-circuit, so each lookup runs even after another has failed.
    bool all = Find(lib, "Mix_OpenAudio", mix.OpenAudio, missing) & Find(lib, "Mix_CloseAudio", mix.CloseAudio, missing) &
               Find(lib, "Mix_QuerySpec", mix.QuerySpec, missing) &
               Find(lib, "Mix_AllocateChannels", mix.AllocateChannels, missing) &
               Find(lib, "Mix_LoadWAV_RW", mix.LoadWAV_RW, missing) & Find(lib, "Mix_FreeChunk", mix.FreeChunk, missing) &
               Find(lib, "Mix_PlayChannelTimed", mix.PlayChannelTimed, missing) &
               Find(lib, "Mix_HaltChannel", mix.HaltChannel, missing) &
               Find(lib, "Mix_ExpireChannel", mix.ExpireChannel, missing) &
               Find(lib, "Mix_Playing", mix.Playing, missing) & Find(lib, "Mix_Volume", mix.Volume, missing) &
               Find(lib, "Mix_Pause", mix.Pause, missing) & Find(lib, "Mix_Resume", mix.Resume, missing);
    if (!all) {
      failure = std::string("SDL_mixer has no ") + missing;
      dlclose(lib);
      return;
    }
    // Set last, so a non-null pointer means every function was found.
    loaded = &mix;
  });
  if (!loaded && why) *why = failure;
  return loaded;
}

}  // namespace desktop
