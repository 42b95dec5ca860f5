#pragma once
// SDL_mixer's functions, loaded when the sound device is opened (on the sound opener's thread) rather than with
// the program: the library and the codec libraries it brings along, over forty, were a third of the time the
// program took to load before its first line ran, and the first frame needs none of them.
#include <SDL_mixer.h>

#include <string>

namespace desktop {

struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_ExpireChannel) ExpireChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;

  // The library, loaded the first time it is asked for (from any one thread at a time); nullptr with the reason
  // in `why` when it or one of its functions cannot be found. It stays loaded for the rest of the run.
  static const MixerLibrary* Get(std::string* why);
};

}  // namespace desktop
