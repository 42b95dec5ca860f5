/*
 * Checks sound from the parsing of WAV headers up to the calls that reach the audio backend. The
 * fixture writes generated WAV files into a temporary asset folder, points the engine at it and
 * fetches the recording backend, whose calls the tests filter by kind and source id. Playing time
 * passes by advancing the test world, so a clip of several seconds needs no real waiting.
 */
#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/TestWorld.h"
#include "engine/Node.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = RecordingAudioBackend::Kind;

// A mono 16-bit PCM WAV of `seconds` at 8000 Hz, with an optional chunk before the data.
std::string Wav(double seconds, bool extraChunk = false, std::uint32_t claimedData = 0) {
  // Two bytes per sample make 16000 bytes a second, so 1.5 seconds give 24000 data bytes.
  const std::uint32_t rate = 8000, byteRate = rate * 2;
  const auto dataBytes = static_cast<std::uint32_t>(seconds * byteRate);
  std::string out;
  // Writes the low byte first, as RIFF demands, whatever the byte order of the host.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  // The RIFF size leaves out the first 8 bytes. In the plain layout that is 4 for "WAVE", 24 for
  // the format chunk and 8 for the data header, plus the samples.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(byteRate);
  u16(2);
  u16(16);
  if (extraChunk) {
    out += "LIST";
    // The size field says 3 although 4 bytes follow, because padding is not counted. A reader that
    // skips just 3 looks for the next chunk one byte too early.
    u32(3);
    out += "abc";
    out.push_back('\0');  // padding to an even size
  }
  out += "data";
  // A nonzero claim replaces the true size, while the bytes appended below stay the same.
  u32(claimedData ? claimedData : dataBytes);
  out.append(dataBytes, '\0');
  return out;
}

TEST(AudioClipTest, WavLengthFromItsHeader) {
  struct Case {
    const char* what;
    std::string bytes;
    float length;
  };
  std::string notWave = Wav(1);
  // The form type sits after the 4-byte "RIFF" tag and the 4-byte size.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  std::string badFormat = Wav(1);
  // Offset 20 is the low byte of the format tag: 12 bytes of RIFF header and 8 of chunk header
  // come before it.
  badFormat[20] = 2;  // ADPCM
  const Case cases[] = {
      {"plain", Wav(1.5), 1.5f},
      {"chunk before data", Wav(0.25, true), 0.25f},
      {"header claims more than the file holds", Wav(0.5, false, 1u << 30), 0.5f},
      {"empty data", Wav(0), 0},
      {"not a WAVE", notWave, -1},
      {"compressed", badFormat, -1},
      {"cut in the header", Wav(1).substr(0, 30), -1},
      {"nothing", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.bytes);
    float length = WavLengthSeconds(in);
    // A negative length in the table stands for a refused file. Just the sign is checked, not an
    // exact error value.
    if (c.length < 0)
      EXPECT_LT(length, 0);
    else
      EXPECT_NEAR(length, c.length, 1e-6f);
  }
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    // The counter separates fixtures within one process, the random number separates processes
    // running at the same time.
    static std::atomic<int> counter{0};
    folder = fs::temp_directory_path() /
             ("tapgame-audio-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    fs::create_directories(folder / "sounds");
    std::ofstream(folder / "sounds/click.wav", std::ios::binary) << Wav(0.5);
    std::ofstream(folder / "sounds/bgm_idle.wav", std::ios::binary) << Wav(2);
    // Starts like a WAV file but ends after 8 bytes, before any form type.
    std::ofstream(folder / "sounds/broken.wav", std::ios::binary) << "RIFF....";
    w.Engine().SetAssetDir(folder.string());
    rec = Engine::Current().System<AudioSystem>().Recorder();
  }
  ~AudioTest() override {
    // The overload with an error code does not report failure by throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  testworld::TestWorld w;
  fs::path folder;
  RecordingAudioBackend* rec = nullptr;
};

TEST_F(AudioTest, ClipsLoadOncePerPathAndAMissingOneWarnsOnce) {
  AudioClipPtr click = AudioClip::Load("sounds/click.wav");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->Name(), "click");
  EXPECT_EQ(click->Path(), "sounds/click.wav");
  EXPECT_NEAR(click->Length(), 0.5f, 1e-6f);
  EXPECT_EQ(AudioClip::Load("sounds/click.wav"), click);

  EXPECT_EQ(AudioClip::Load("sounds/missing.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load("sounds/missing.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load("sounds/broken.wav"), nullptr);
  // Two loads, one log line: a failed path is remembered just as a loaded clip is.
  EXPECT_EQ(w.Log().Count("sounds/missing.wav"), 1);
  EXPECT_EQ(w.Log().Count("sounds/broken.wav"), 1);
}

// The browser has no WAV files to read: its front end registers each clip with its length.
TEST_F(AudioTest, RegisteredClipsNeedNoFileAndBadLengthsAreRefused) {
  auto& audio = Engine::Current().System<AudioSystem>();
  AudioClipPtr music = audio.RegisterClip("sounds/only_in_the_browser.wav", 12.5f);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(AudioClip::Load("sounds/only_in_the_browser.wav"), music);
  EXPECT_EQ(music->Name(), "only_in_the_browser");
  EXPECT_FLOAT_EQ(music->Length(), 12.5f);
  // A path already read (or already known to be missing) takes the registered length.
  EXPECT_EQ(AudioClip::Load("sounds/missing.wav"), nullptr);
  EXPECT_NE(audio.RegisterClip("sounds/missing.wav", 1), nullptr);
  EXPECT_FLOAT_EQ(AudioClip::Load("sounds/missing.wav")->Length(), 1);

  EXPECT_EQ(audio.RegisterClip("sounds/x.wav", -1), nullptr);
  EXPECT_EQ(audio.RegisterClip("sounds/x.wav", std::nanf("")), nullptr);
  EXPECT_EQ(audio.RegisterClip("", 1), nullptr);
  // One line for each refusal: the negative length, the NaN and the empty path.
  EXPECT_EQ(w.Log().Count("a registered clip needs"), 3);
}

TEST_F(AudioTest, SourceCallsReachTheBackendWithEffectiveVolumes) {
  auto* music = Node::Create("Music")->AddComponent<AudioSource>();
  auto* sfx = Node::Create("Sfx")->AddComponent<AudioSource>();
  ASSERT_NE(music->Id(), sfx->Id());
  AudioClipPtr idle = AudioClip::Load("sounds/bgm_idle.wav");
  AudioClipPtr click = AudioClip::Load("sounds/click.wav");

  music->SetVolume(0.7f);
  music->SetClip(idle);
  music->SetLoop(true);
  music->Play();
  auto plays = rec->CallsOf(Kind::Play, music->Id());
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "bgm_idle");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.7f);
  EXPECT_TRUE(plays[0].loop);

  // A volume change while playing reaches the backend.
  music->SetVolume(0.3f);
  auto volumes = rec->CallsOf(Kind::Volume, music->Id());
  // How many volume calls came earlier is left open; the last one is what counts.
  ASSERT_FALSE(volumes.empty());
  EXPECT_FLOAT_EQ(volumes.back().volume, 0.3f);

  // One-shots sound at the source's volume times the scale, clamped to [0, 1].
  struct Case {
    float sourceVolume, scale, heard;
  };
  // The source volume is clamped before the scale is applied: 1.5 counts as 1, so a scale of 0.5
  // is heard at 0.5, not 0.75. The product is clamped too: 0.9 times 2 is heard at 1.
  const Case cases[] = {{0.5f, 0.5f, 0.25f}, {1, 1, 1}, {0.8f, 0, 0}, {0.9f, 2, 1}, {1.5f, 0.5f, 0.5f}, {-1, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sourceVolume << " x " << c.scale);
    sfx->SetVolume(c.sourceVolume);
    sfx->PlayOneShot(click, c.scale);
    auto shots = rec->CallsOf(Kind::OneShot, sfx->Id());
    ASSERT_FALSE(shots.empty());
    EXPECT_FLOAT_EQ(shots.back().volume, c.heard);
    EXPECT_EQ(shots.back().clip, "click");
  }
  EXPECT_FALSE(sfx->IsPlaying());  // one-shots are not the source's clip

  music->Stop();
  EXPECT_EQ(rec->CallsOf(Kind::Stop, music->Id()).size(), 1u);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(music->Clip(), idle);  // the clip stays set
}

TEST_F(AudioTest, IsPlayingFollowsRealTimeAndTheLoopFlag) {
  auto* s = Node::Create("Music")->AddComponent<AudioSource>();
  s->SetClip(AudioClip::Load("sounds/bgm_idle.wav"));  // 2 s
  s->Play();
  Time::SetTimeScale(0);  // sound ignores the game's time scale
  w.Advance(1.9);
  EXPECT_TRUE(s->IsPlaying());
  // 1.9 and 0.2 seconds make 2.1, just past the end of the 2 second clip.
  w.Advance(0.2);
  EXPECT_FALSE(s->IsPlaying());

  s->SetLoop(true);
  s->Play();
  w.Advance(5.5);
  EXPECT_TRUE(s->IsPlaying());
  s->SetLoop(false);  // the round now sounding (from 4 s) is the last
  EXPECT_EQ(rec->CallsOf(Kind::Loop, s->Id()).size(), 1u);
  // From 5.5 seconds this reaches 5.9, still inside the round that ends at 6; the next 0.2 goes
  // past it.
  w.Advance(0.4);
  EXPECT_TRUE(s->IsPlaying());
  w.Advance(0.2);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, ClipChangeDisableAndBadInputStopOrRefuseCleanly) {
  Node* n = Node::Create("Music");
  auto* s = n->AddComponent<AudioSource>();
  AudioClipPtr idle = AudioClip::Load("sounds/bgm_idle.wav");
  s->SetClip(idle);
  s->Play();
  s->SetClip(AudioClip::Load("sounds/click.wav"));
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(rec->CallsOf(Kind::Stop, s->Id()).size(), 1u);

  s->Play();
  n->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(rec->CallsOf(Kind::Stop, s->Id()).size(), 2u);
  // Emptied so that the check below sees just the calls made while the node is inactive. Both
  // attempts are logged and neither reaches the backend.
  rec->Clear();
  s->Play();
  s->PlayOneShot(idle);
  EXPECT_TRUE(rec->Calls().empty());
  EXPECT_EQ(w.Log().Count("cannot play while disabled"), 2);

  n->SetActive(true);
  s->SetVolume(0.4f);
  s->SetVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(s->Volume(), 0.4f);
  s->PlayOneShot(nullptr);
  s->PlayOneShot(idle, std::nanf(""));
  EXPECT_TRUE(rec->CallsOf(Kind::OneShot).empty());
  // One from SetVolume and one from the scale; the null clip adds none.
  EXPECT_EQ(w.Log().Count("NaN"), 2);

  // Destroyed while playing: stopped.
  s->Play();
  // Cleared after Play, so the single Stop counted below must come from the destruction.
  rec->Clear();
  Destroy(n);
  w.Step();
  EXPECT_EQ(rec->CallsOf(Kind::Stop).size(), 1u);
}

TEST_F(AudioTest, AnInstalledBackendReceivesTheCalls) {
  struct Counting : AudioBackend {
    // The count lives in the test, because the backend itself is handed over to the audio system.
    int* plays;
    explicit Counting(int* p) : plays(p) {}
    void Play(AudioSourceId, const AudioClip&, float, bool) override { ++*plays; }
    void Stop(AudioSourceId) override {}
    void PlayOneShot(AudioSourceId, const AudioClip&, float) override { ++*plays; }
    void SetVolume(AudioSourceId, float) override {}
    void SetLoop(AudioSourceId, bool) override {}
  };
  int plays = 0;
  auto& audio = Engine::Current().System<AudioSystem>();
  audio.SetBackend(std::make_unique<Counting>(&plays));
  // From here on the fixture's rec must not be used, since another backend has taken the
  // recorder's place.
  EXPECT_EQ(audio.Recorder(), nullptr);
  auto* s = Node::Create("Sfx")->AddComponent<AudioSource>();
  s->PlayOneShot(AudioClip::Load("sounds/click.wav"), 0.5f);
  EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace engine
