#pragma once
// Sound through the page's WebAudio (game.js): each engine call goes over as it is, named by the source's id.
// The page fetches and decodes the compressed copies of the clips and starts playing once the first touch has
// unlocked sound, as browsers require.
#include "engine/Audio.h"

namespace web {

class WebAudioBackend : public engine::AudioBackend {
 public:
  void Play(engine::AudioSourceId source, const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(engine::AudioSourceId source) override;
  void PlayOneShot(engine::AudioSourceId source, const engine::AudioClip& clip, float volume) override;
  void SetVolume(engine::AudioSourceId source, float volume) override;
  void SetLoop(engine::AudioSourceId source, bool loop) override;
};

}  // namespace web
