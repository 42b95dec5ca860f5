// Sound on SDL_mixer through SDL's silent "dummy" device: channels per source, overlapping one-shots, volumes,
// stops that touch only their own source, missing clips, and the fallback when there is no device.
#include "app/desktop/SdlMixerBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/TestWorld.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const fs::path& file, double seconds) {
  const std::uint32_t rate = 22050;
  // Three seconds give 66150 samples, or 132300 bytes of sound at two bytes each.
  const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  // Values are written in the machine's own byte order, so the file is a valid WAV where that is
  // little-endian.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // A RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
  // data header make 36, plus the samples.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  // The format chunk's 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes per
  // sample frame and bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // The step of 0.05 radians gives about 175 Hz, and 1000 is a small part of the 32767 a sample
  // can hold. Going through a signed 16-bit value keeps the bits of the negative half waves.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.05))));
}

// Gives each test its own backend on a folder holding one real clip, next to a clip whose file is
// never written.
class SdlMixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before Open, as SDL picks its driver when the audio starts. The process id in
    // the folder name keeps test programs running side by side out of each other's files.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    assets_ = fs::temp_directory_path() / ("mixer-" + std::to_string(::getpid()));
    fs::create_directories(assets_ / "sounds");
    WriteWav(assets_ / "sounds/long.wav", 3);
    std::string why;
    backend_ = SdlMixerBackend::Open(assets_.string(), &why);
    // A machine without the dummy device skips these tests instead of failing them. TearDown still
    // runs after a skip, so the folder is removed then too.
    if (!backend_) GTEST_SKIP() << "no dummy sound device: " << why;
  }
  void TearDown() override {
    // The backend goes first, so nothing holds the clips when their folder is deleted. The error
    // code keeps a failed removal from throwing.
    backend_.reset();
    std::error_code ec;
    fs::remove_all(assets_, ec);
  }

  testworld::TestWorld world_;
  fs::path assets_;
  std::unique_ptr<SdlMixerBackend> backend_;
  // Three seconds is long enough for a clip that does not loop to be still playing when the
  // channels are counted.
  engine::AudioClip long_{"long", "sounds/long.wav", 3};
  engine::AudioClip missing_{"gone", "sounds/gone.wav", 1};
};

TEST(MixVolumeTest, ZeroToOneBecomesZeroTo128) {
  struct Case {
    float in;
    int out;
  };
  // Values outside the range are clamped, so -1 gives 0 and 7 gives 128, and a NaN counts as
  // silence. Between them the scale is linear: 0.25 times 128 is 32.
  for (Case k :
       {Case{0, 0}, Case{1, 128}, Case{0.5f, 64}, Case{0.25f, 32}, Case{-1, 0}, Case{7, 128}, Case{std::nanf(""), 0}})
    EXPECT_EQ(SdlMixerBackend::ToMixVolume(k.in), k.out) << k.in;
}

TEST_F(SdlMixerBackendTest, AMainClipTakesOneChannelAtItsVolume) {
  backend_->Play(1, long_, 0.5f, true);
  int ch = backend_->MainChannel(1);
  ASSERT_GE(ch, 0);
  // A volume of -1 makes Mix_Volume report the channel's volume without changing it.
  EXPECT_EQ(Mix_Volume(ch, -1), 64);
  backend_->SetVolume(1, 0.25f);
  EXPECT_EQ(Mix_Volume(ch, -1), 32);
  // Playing again restarts it: still one channel for the source.
  backend_->Play(1, long_, 1, false);
  EXPECT_EQ(backend_->ChannelsOf(1).size(), 1u);
  EXPECT_EQ(Mix_Volume(backend_->MainChannel(1), -1), 128);
}

TEST_F(SdlMixerBackendTest, OneShotsOverlapAndStopEndsOnlyItsOwnSource) {
  backend_->Play(1, long_, 1, true);
  backend_->PlayOneShot(1, long_, 0.5f);
  backend_->PlayOneShot(1, long_, 0.5f);
  backend_->PlayOneShot(2, long_, 1);
  auto mine = backend_->ChannelsOf(1);
  EXPECT_EQ(mine.size(), 3u);
  // The set drops duplicates, so three entries prove that the main clip and both one-shots have
  // channels of their own.
  EXPECT_EQ(std::set<int>(mine.begin(), mine.end()).size(), 3u);
  EXPECT_EQ(backend_->ChannelsOf(2).size(), 1u);

  backend_->Stop(1);
  EXPECT_TRUE(backend_->ChannelsOf(1).empty());
  EXPECT_EQ(backend_->MainChannel(1), -1);
  EXPECT_EQ(backend_->ChannelsOf(2).size(), 1u);
  backend_->Update();  // a stopped looping clip is not brought back
  EXPECT_EQ(backend_->MainChannel(1), -1);
}

TEST_F(SdlMixerBackendTest, MoreOneShotsThanChannelsStillAllSound) {
  // Far more than the 8 channels SDL_mixer provides by default, so the backend has to make room
  // instead of dropping or cutting off sounds.
  for (int i = 0; i < 40; ++i) backend_->PlayOneShot(7, long_, 1);
  EXPECT_EQ(backend_->ChannelsOf(7).size(), 40u);
}

TEST_F(SdlMixerBackendTest, AMissingClipWarnsOnceAndStaysSilent) {
  backend_->Play(3, missing_, 1, true);
  backend_->PlayOneShot(3, missing_, 1);
  backend_->Play(3, missing_, 1, false);
  backend_->Update();
  EXPECT_EQ(backend_->MainChannel(3), -1);
  EXPECT_TRUE(backend_->ChannelsOf(3).empty());
  // Play, PlayOneShot and Update must share what is known about the missing file: three attempts
  // leave a single warning.
  auto warnings = world_.Log().Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("sounds/gone.wav"), std::string::npos);
}

TEST_F(SdlMixerBackendTest, PauseHoldsEverythingAndNewSoundsWaitToo) {
  backend_->Play(1, long_, 1, true);
  backend_->Pause(true);
  EXPECT_EQ(Mix_Paused(backend_->MainChannel(1)), 1);
  // A sound started during the pause still gets its channel, but that channel must be held from
  // the start or it would be heard while the game is paused.
  backend_->PlayOneShot(2, long_, 1);
  ASSERT_EQ(backend_->ChannelsOf(2).size(), 1u);
  EXPECT_EQ(Mix_Paused(backend_->ChannelsOf(2)[0]), 1);
  backend_->Pause(false);
  EXPECT_EQ(Mix_Paused(backend_->MainChannel(1)), 0);
}

TEST(SdlMixerOpenTest, NoDeviceGivesNothingAndTheReason) {
  testworld::TestWorld world;
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string why;
  auto backend = SdlMixerBackend::Open("/nowhere", &why);
  // The environment outlives this test, so the dummy driver is put back before the checks,
  // whatever their result.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(backend, nullptr);
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace desktop
