#pragma once
// A device that plays nothing and keeps nothing (the tests' recording backend would grow with every tap).
#include "engine/Audio.h"

class SilentAudio : public engine::AudioBackend {
 public:
  void Play(engine::AudioSourceId, const engine::AudioClip&, float, bool) override {}
  void Stop(engine::AudioSourceId) override {}
  void PlayOneShot(engine::AudioSourceId, const engine::AudioClip&, float) override {}
  void SetVolume(engine::AudioSourceId, float) override {}
  void SetLoop(engine::AudioSourceId, bool) override {}
};
