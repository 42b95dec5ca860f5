// The sound device opened beside the first frames: its outcome arrives once, and the music that started on the
// silent backend meanwhile carries over to the device.
#include "app/desktop/SoundOpener.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/Node.h"
#include "tests/support/TestWorld.h"

namespace desktop {
namespace {

using Kind = engine::RecordingAudioBackend::Kind;

// Asks until the attempt has ended; the thread only opens a device, so this ends.
bool WaitFor(SoundOpener& opener, std::unique_ptr<SdlMixerBackend>& mixer, std::string& why) {
  while (!opener.Finished(mixer, why)) std::this_thread::yield();
  return true;
}

// Each pass gives the opener one driver name and waits for its outcome. A device shows as a
// non-null mixer with an empty reason, a failure as a null mixer with a reason.
TEST(SoundOpenerTest, TheOutcomeArrivesOnceWithTheDeviceOrTheReason) {
  struct Case {
    const char* driver;
    bool opens;
  };
  for (const Case& c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
    SCOPED_TRACE(c.driver);
    testworld::TestWorld world;
    // Set before the opener exists, because its attempt reads the driver from the environment; the
    // 1 replaces a value that is already there.
    SDL_setenv("SDL_AUDIODRIVER", c.driver, 1);
    std::unique_ptr<SdlMixerBackend> mixer;
    std::string why;
    {
      // The inner block ends the opener's life first, so the checks below also show that the mixer
      // handed over outlives it.
      SoundOpener opener("/nowhere");
      ASSERT_TRUE(WaitFor(opener, mixer, why));
      std::unique_ptr<SdlMixerBackend> again;
      // `why` is passed again on purpose: its check below then also covers what this second call
      // does to it.
      EXPECT_FALSE(opener.Finished(again, why));
      EXPECT_EQ(again, nullptr);
    }
    EXPECT_EQ(mixer != nullptr, c.opens);
    EXPECT_EQ(why.empty(), c.opens);
    mixer.reset();
    // The environment belongs to the whole process, so without this the failing name of the second
    // case would reach later tests.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
}

TEST(SoundOpenerTest, OnlyLoopingClipsThatPlayCarryOverAtTheirVolume) {
  testworld::TestWorld world;
  auto& audio = world.Engine().System<engine::AudioSystem>();
  auto music = audio.RegisterClip("sounds/music.wav", 4);
  auto click = audio.RegisterClip("sounds/click.wav", 4);
  auto source = [](const char* name) { return engine::Node::Create(name)->AddComponent<engine::AudioSource>(); };

  engine::AudioSource* playing = source("Music");
  playing->SetClip(music);
  playing->SetLoop(true);
  playing->SetVolume(0.4f);
  playing->Play();
  engine::AudioSource* stopped = source("Stopped");
  stopped->SetClip(music);
  stopped->SetLoop(true);
  stopped->Play();
  stopped->Stop();
  engine::AudioSource* once = source("Once");
  once->SetClip(click);
  once->Play();
  // Same clip and loop flag as the source that carries over, so only the inactive node can keep
  // this one out.
  engine::AudioSource* hidden = source("Hidden");
  hidden->SetClip(music);
  hidden->SetLoop(true);
  hidden->Play();
  hidden->GetNode()->SetActive(false);
  world.Step();

  // A fresh backend has recorded nothing, so each call found in it below comes from the carrying
  // over.
  engine::RecordingAudioBackend late;
  CarryLoopingSources(world.Engine(), late);
  auto plays = late.CallsOf(Kind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].source, playing->Id());
  EXPECT_EQ(plays[0].path, "sounds/music.wav");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
  EXPECT_TRUE(plays[0].loop);
  // Counts calls of every kind: a separate volume call, or a stop for one of the other three
  // sources, would fail here.
  EXPECT_EQ(late.Calls().size(), 1u);
}

}  // namespace
}  // namespace desktop
