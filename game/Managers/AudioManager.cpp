#include "game/Managers/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "framework/singleton/KeepFirstInstance.h"
#include "engine/Node.h"
#include "engine/Prefs.h"

namespace {
// NaN has no place in [0, 1]; it counts as silence rather than poisoning the stored volume.
float ClampVolume(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void AudioManager::OnCreate() {
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
  // Only a root can survive scene loads; a manager placed deeper stays with its scene.
  if (!GetNode()->Parent()) engine::DontDestroyOnLoad(GetNode());
  LoadVolume();
  ApplyVolume();
}

void AudioManager::OnStart() {
  if (Instance.Get() != this) return;
  PlayBgm(BgmType::Idle);
}

void AudioManager::LoadVolume() {
  // Stored values are taken as they are, except NaN, which no source can play at: it would be refused at every
  // launch. It is put back to the default, in memory and in the store.
  auto load = [](const char* key) {
    float v = engine::Prefs::GetFloat(key, kDefaultVolume);
    if (!std::isnan(v)) return v;
    engine::Log::Warning(std::string("AudioManager: the stored ") + key + " is not a number; set back to " +
                         std::to_string(kDefaultVolume).substr(0, 3));
    engine::Prefs::SetFloat(key, kDefaultVolume);
    return kDefaultVolume;
  };
  bgmVolume = load(BGM_VOLUME_KEY);
  sfxVolume = load(SFX_VOLUME_KEY);
}

void AudioManager::ApplyVolume() {
  if (backgroundSource) backgroundSource->SetVolume(bgmVolume);
  if (sfxSource) sfxSource->SetVolume(sfxVolume);
}

void AudioManager::PlayBgm(BgmType type) {
  if (!backgroundSource) return;
  auto item =
      std::find_if(bgmList.begin(), bgmList.end(), [type](const BgmItem& i) { return i.type == type && i.clip; });
  if (item == bgmList.end()) return;
  // The same clip is never restarted (nor resumed after StopBgm).
  if (backgroundSource->Clip() == item->clip) return;
  backgroundSource->SetClip(item->clip);
  backgroundSource->SetLoop(true);
  backgroundSource->Play();
}

void AudioManager::StopBgm() {
  if (backgroundSource) backgroundSource->Stop();
}

void AudioManager::PlaySfx(SfxType type) {
  if (!sfxSource) return;
  auto item =
      std::find_if(sfxList.begin(), sfxList.end(), [type](const SfxItem& i) { return i.type == type && i.clip; });
  if (item == sfxList.end()) return;
  sfxSource->PlayOneShot(item->clip, sfxVolume);
}

void AudioManager::SetBgmVolume(float value) {
  bgmVolume = ClampVolume(value);
  if (backgroundSource) backgroundSource->SetVolume(bgmVolume);
  engine::Prefs::SetFloat(BGM_VOLUME_KEY, bgmVolume);
}

void AudioManager::SetSfxVolume(float value) {
  sfxVolume = ClampVolume(value);
  if (sfxSource) sfxSource->SetVolume(sfxVolume);
  engine::Prefs::SetFloat(SFX_VOLUME_KEY, sfxVolume);
}
