/*
 * Pairs sound kinds with clips in two lists, with one source for music and one for effects.
 * Callers name a sound by its enum value, as GameManager does with UnlockLevel when a new highest
 * score reaches a level.
 */
#pragma once
// Background music and sound effects chosen by name, with the two stored volumes.
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"

class AudioManager : public engine::Component {
 public:
  // The numbers are written out, so adding or reordering names leaves existing values unchanged.
  enum class BgmType { Idle = 0, Battle = 1 };
  enum class SfxType { Click = 0, Buy = 1, ItemCollected = 2, UnlockLevel = 3 };
  struct BgmItem {
    BgmType type = BgmType::Idle;
    engine::AudioClipPtr clip;
  };
  struct SfxItem {
    SfxType type = SfxType::Click;
    engine::AudioClipPtr clip;
  };

  // GameManager tests this reference before it plays anything, because the component may be
  // absent.
  static inline engine::Ref<AudioManager> Instance;
  static constexpr const char* BGM_VOLUME_KEY = "BGM_VOLUME";
  static constexpr const char* SFX_VOLUME_KEY = "SFX_VOLUME";
  static constexpr float kDefaultVolume = 0.7f;

  engine::Ref<engine::AudioSource> backgroundSource;
  engine::Ref<engine::AudioSource> sfxSource;
  std::vector<BgmItem> bgmList;
  std::vector<SfxItem> sfxList;

  float BgmVolume() const { return bgmVolume; }
  float SfxVolume() const { return sfxVolume; }

  void PlayBgm(BgmType type);
  void StopBgm();
  void PlaySfx(SfxType type);
  void SetBgmVolume(float value);
  void SetSfxVolume(float value);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void LoadVolume();
  void ApplyVolume();

  // Both volumes start at 0.7, so the getters have a usable value before anything else writes to
  // them.
  float bgmVolume = kDefaultVolume;
  float sfxVolume = kDefaultVolume;
};
