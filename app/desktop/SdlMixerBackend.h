#pragma once
// Real sound for the desktop: every AudioSource's clip and one-shots on channels of SDL_mixer. A source's main
// clip and each of its one-shots take a free channel of their own, so they overlap; volumes 0..1 become 0..128.
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

namespace desktop {

struct MixerLibrary;

class SdlMixerBackend : public engine::AudioBackend {
 public:
  // Opens the sound device. Without one (no device, a CI machine, a virtual display) it gives nullptr and the
  // reason in `why`; the caller then keeps the silent recording backend.
  static std::unique_ptr<SdlMixerBackend> Open(std::string assetDir, std::string* why);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void Play(engine::AudioSourceId source, const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(engine::AudioSourceId source) override;
  void PlayOneShot(engine::AudioSourceId source, const engine::AudioClip& clip, float volume) override;
  void SetVolume(engine::AudioSourceId source, float volume) override;
  void SetLoop(engine::AudioSourceId source, bool loop) override;

  // Once a frame: a clip whose loop was switched on while it played once is started again when it ends.
  void Update();
  // The window was minimised (true) or restored (false): everything holds where it is.
  void Pause(bool paused);

  // The channel of a source's main clip while it sounds, else -1; every channel the source sounds on.
  int MainChannel(engine::AudioSourceId source) const;
  std::vector<int> ChannelsOf(engine::AudioSourceId source) const;

  static int ToMixVolume(float volume);

 private:
  struct Owner {
    engine::AudioSourceId source = 0;
    bool main = false;
  };
  struct SourceState {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    float volume = 1;
    bool loop = false;
    bool playing = false;  // asked to play and not stopped (a one-time clip may have ended since)
    std::uint64_t startedMs = 0;
  };

  SdlMixerBackend(const MixerLibrary& mix, std::string assetDir);
  Mix_Chunk* Chunk(const engine::AudioClip& clip);
  int StartOnFreeChannel(Mix_Chunk* chunk, float volume, int loops, engine::AudioSourceId source, bool main);
  bool OwnsMain(engine::AudioSourceId source, int channel) const;
  std::uint64_t LengthMs(const Mix_Chunk* chunk) const;

  const MixerLibrary& mix_;
  std::string assetDir_;
  int frequency_ = 44100;
  int outChannels_ = 2;
  int bytesPerSample_ = 2;
  bool paused_ = false;
  std::uint64_t pausedAt_ = 0;
  std::vector<Owner> owners_;  // by channel
  std::unordered_map<engine::AudioSourceId, SourceState> sources_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: unreadable, already warned
};

}  // namespace desktop
