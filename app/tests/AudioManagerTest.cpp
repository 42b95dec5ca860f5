/*
 * Runs the audio manager inside a small game scene and checks the calls that reach the recording
 * backend, the volumes of the two sources and what lands in the preferences. Taps drive the
 * slider, its multiplier picks the music track and the background, and volume calls go through the
 * manager to source and preferences. Stored values are handed to the world before the scene is
 * built, because the manager reads them during that build.
 */
#include <gtest/gtest.h>

#include "app/tests/SceneFixture.h"
#include "engine/SpriteRenderer.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/AudioManager.h"

#include <cmath>
#include <limits>

using scenetest::Content;
using scenetest::GameScene;

namespace {

// With the drain at 0 the tap count alone sets the multiplier: ×2 comes at the 12th tap and ×4 at
// the 18th, so 17 taps stop one short of Battle.
TEST(AudioManagerTest, IdleMusicLoopsFromTheStartAndSwitchesToBattleAtX4) {
  testworld::TestWorld w;
  Content o;
  o.decreaseSpeed = 0;
  GameScene s(w, o);
  w.Step();
  EXPECT_FLOAT_EQ(s.audio->BgmVolume(), 0.7f);
  EXPECT_FLOAT_EQ(s.audio->SfxVolume(), 0.7f);
  EXPECT_EQ(s.MusicStarts(), std::vector<std::string>{s.idleClip});
  EXPECT_TRUE(s.bgm->Loop());
  for (int i = 0; i < 17; ++i) s.Tap();  // ×2 on the way: Idle is not restarted
  EXPECT_EQ(s.MusicStarts(), std::vector<std::string>{s.idleClip});
  s.Tap();
  EXPECT_EQ(s.MusicStarts(), (std::vector<std::string>{s.idleClip, s.battleClip}));
  EXPECT_EQ(s.backgroundRenderer->GetSprite().Path(), s.sceneJson["background"]["x4"]);

  // The drain starts only now, so the tap counts above stay exact; 1.05 s is enough to lose ×4 but
  // not ×2.
  s.slider->decreaseSpeed = 0.1f;
  w.Advance(1.05);  // back to ×2: Idle from its beginning
  EXPECT_EQ(s.Multiplier(), 2);
  EXPECT_EQ(s.MusicStarts(), (std::vector<std::string>{s.idleClip, s.battleClip, s.idleClip}));
  EXPECT_EQ(s.backgroundRenderer->GetSprite().Path(), s.sceneJson["background"]["normal"]);
  w.Advance(3.1);  // ×1 keeps Idle playing
  EXPECT_EQ(s.Multiplier(), 1);
  EXPECT_EQ(s.MusicStarts().size(), 3u);
}

TEST(AudioManagerTest, StoppedMusicStaysSilentForTheSameTrack) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  s.audio->StopBgm();
  // Idle is still the remembered track after the stop, so asking for it again starts nothing; only
  // a different track does.
  s.audio->PlayBgm(AudioManager::BgmType::Idle);
  EXPECT_FALSE(s.bgm->IsPlaying());
  s.audio->PlayBgm(AudioManager::BgmType::Battle);
  EXPECT_TRUE(s.bgm->IsPlaying());
  ASSERT_TRUE(s.bgm->Clip());
  EXPECT_EQ(s.bgm->Clip()->Name(), s.battleClip);
}

TEST(AudioManagerTest, VolumesAreClampedAndStoredWithoutFlushing) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  s.audio->SetSfxVolume(1.5f);
  s.audio->SetBgmVolume(-0.2f);
  EXPECT_EQ(s.audio->SfxVolume(), 1.0f);
  EXPECT_EQ(s.audio->BgmVolume(), 0.0f);
  EXPECT_EQ(s.sfx->Volume(), 1.0f);
  EXPECT_EQ(s.bgm->Volume(), 0.0f);
  // The fallback of -1 lies outside 0 to 1, so a key that was not written cannot pass.
  EXPECT_EQ(engine::Prefs::GetFloat("SFX_VOLUME", -1), 1.0f);
  EXPECT_EQ(engine::Prefs::GetFloat("BGM_VOLUME", -1), 0.0f);
  EXPECT_EQ(w.Storage().Stored().count("SFX_VOLUME"), 0u);
  // NaN fails every ordered comparison, so a plain clamp would let it through; the setter turns it
  // into 0.
  s.audio->SetSfxVolume(std::nanf(""));
  EXPECT_EQ(s.audio->SfxVolume(), 0.0f);
}

TEST(AudioManagerTest, EffectsPlayAtTheSquareOfTheirVolumeAndOnlyTheFirstClipOfAType) {
  testworld::TestWorld w({.stored = {{"SFX_VOLUME", 0.5f}}});
  GameScene s(w);
  auto unlock = std::make_shared<engine::AudioClip>("unlock", "sounds/unlock.wav", 1.0f);
  auto other = std::make_shared<engine::AudioClip>("other", "sounds/other.wav", 1.0f);
  s.audio->sfxList = {
      {AudioManager::SfxType::Buy, nullptr}, {AudioManager::SfxType::Buy, unlock}, {AudioManager::SfxType::Buy, other}};
  w.Step();
  s.audio->PlaySfx(AudioManager::SfxType::Buy);
  s.audio->PlaySfx(AudioManager::SfxType::Click);  // no clip: silent
  // One shot in total also proves that the Click call made no sound.
  auto shots = s.Audio().CallsOf(engine::RecordingAudioBackend::Kind::OneShot, s.sfx->Id());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, "unlock");
  // 0.5 × 0.5 = 0.25.
  EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
}

TEST(AudioManagerTest, StoredVolumesAreAppliedOnCreation) {
  testworld::TestWorld w({.stored = {{"BGM_VOLUME", 0.3f}}});
  // No Step follows: the volumes are in place once the scene is built, and the absent SFX key
  // gives 0.7.
  GameScene s(w);
  EXPECT_FLOAT_EQ(s.audio->BgmVolume(), 0.3f);
  EXPECT_FLOAT_EQ(s.bgm->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(s.sfx->Volume(), 0.7f);
}

// A NaN that reached the store (by hand, or by an older build) was refused at every launch and never repaired.
TEST(AudioManagerTest, AStoredNaNVolumeIsRepairedToTheDefaultOnce) {
  testworld::TestWorld w({.stored = {{"BGM_VOLUME", std::numeric_limits<float>::quiet_NaN()}, {"SFX_VOLUME", 0.4f}}});
  {
    GameScene s(w);
    EXPECT_FLOAT_EQ(s.audio->BgmVolume(), 0.7f);
    EXPECT_FLOAT_EQ(s.bgm->Volume(), 0.7f);
    EXPECT_FLOAT_EQ(s.audio->SfxVolume(), 0.4f);
    EXPECT_EQ(w.Log().Texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(w.Log().Texts(engine::LogLevel::Error).empty());
    EXPECT_FLOAT_EQ(w.Engine().GetPrefs().GetFloat("BGM_VOLUME", -1), 0.7f);
    // Without this flush the restart would read the stored NaN again and warn a second time.
    w.Engine().GetPrefs().Save();
  }
  w.Restart();
  w.Log().Clear();
  GameScene again(w);
  EXPECT_FLOAT_EQ(again.audio->BgmVolume(), 0.7f);
  EXPECT_TRUE(w.Log().Lines().empty());
}

}  // namespace
