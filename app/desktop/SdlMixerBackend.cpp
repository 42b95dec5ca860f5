/*
 * Plays the clips and one-shots of audio sources on SDL_mixer channels. Open brings up the mixer
 * library, the audio subsystem and the device in that order. Play and PlayOneShot fetch a chunk
 * cached by path and hand it to StartOnFreeChannel, which notes the channel's new owner in
 * owners_. A source only remembers a channel number, which may have passed to another sound since,
 * so OwnsMain checks it against owners_ before that channel is touched. A loop switched on in
 * mid-clip relies on Update being called regularly.
 */
#include "app/desktop/SdlMixerBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/MixerLibrary.h"

#include "engine/Log.h"

extern "C" {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
static void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}

namespace desktop {
namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// While SDL looks for a sound device, ALSA writes a screenful of its own lines when there is none; the one line
// the game prints says it all. ALSA is reached through dlopen, as SDL itself does, so it stays optional.
class AlsaHush {
 public:
  AlsaHush() {
    lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib_) set_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_) set_(&QuietAlsa);
  }
  // The handler is reset first because set_ points into the library that dlclose may unload.
  ~AlsaHush() {
    if (set_) set_(nullptr);  // ALSA's own reporting again
    if (lib_) dlclose(lib_);
  }
  AlsaHush(const AlsaHush&) = delete;
  AlsaHush& operator=(const AlsaHush&) = delete;

 private:
  void* lib_ = nullptr;
  AlsaSetErrorHandler set_ = nullptr;
};

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string assetDir, std::string* why) {
  const MixerLibrary* mix = MixerLibrary::Get(why);
  if (!mix) return nullptr;
  // Lives until the function returns, so it covers both the subsystem start and the opening of the
  // device.
  AlsaHush hush;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (why) *why = SDL_GetError();
    // No object exists yet whose destructor would undo the subsystem start.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend(*mix, std::move(assetDir)));
  Uint16 format = 0;
  // The device may run with another format than the one asked for, and LengthMs needs the real
  // one. 16-bit samples give 16 / 8 = 2 bytes.
  mix->QuerySpec(&b->frequency_, &format, &b->outChannels_);
  b->bytesPerSample_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
  b->owners_.resize(static_cast<std::size_t>(mix->AllocateChannels(kFirstChannels)));
  return b;
}

SdlMixerBackend::SdlMixerBackend(const MixerLibrary& mix, std::string assetDir)
    : mix_(mix), assetDir_(std::move(assetDir)) {}

SdlMixerBackend::~SdlMixerBackend() {
  // Channels stop before the chunks they read are freed, and the device closes after that.
  mix_.HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) mix_.FreeChunk(chunk);
  mix_.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Half volume gives 64; 0.003 gives 0.384, which rounds to silence.
int SdlMixerBackend::ToMixVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  if (volume >= 1) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlMixerBackend::Chunk(const engine::AudioClip& clip) {
  auto it = chunks_.find(clip.Path());
  if (it != chunks_.end()) return it->second;
  std::string full = assetDir_ + "/" + clip.Path();
  SDL_RWops* file = SDL_RWFromFile(full.c_str(), "rb");
  // The 1 makes the mixer close the file, even when loading fails.
  Mix_Chunk* chunk = file ? mix_.LoadWAV_RW(file, 1) : nullptr;
  if (!chunk)
    engine::Log::Warning("Audio: cannot load clip '" + clip.Path() + "' (" + full + "): " + SDL_GetError() +
                         "; it stays silent");
  // A failure is stored too, so each path is tried once. Loaded chunks stay until the destructor,
  // which keeps the pointers in sources_ valid.
  chunks_.emplace(clip.Path(), chunk);
  return chunk;
}

int SdlMixerBackend::StartOnFreeChannel(Mix_Chunk* chunk, float volume, int loops, engine::AudioSourceId source,
                                        bool main) {
  // Channels are only ever freed by the mixer, never taken: one found free here stays free until we use it.
  int count = static_cast<int>(owners_.size());
  int channel = -1;
  for (int ch = 0; ch < count && channel < 0; ++ch)
    if (!mix_.Playing(ch)) channel = ch;
  if (channel < 0) {
    if (count >= kMostChannels) return -1;  // a flood of one-shots: the newest is dropped
    // Grows 32, 64, 128, 256. With channels 0 to 31 busy, the first new one is 32, the old count.
    owners_.resize(static_cast<std::size_t>(mix_.AllocateChannels(std::min(count * 2, kMostChannels))));
    channel = count;
  }
  // The volume goes first so the clip never starts at the channel's previous level.
  mix_.Volume(channel, ToMixVolume(volume));
  if (mix_.PlayChannelTimed(channel, chunk, loops, -1) < 0) return -1;
  // A sound started during a pause is held at once and waits for the Resume(-1) in Pause.
  if (paused_) mix_.Pause(channel);
  // Replaces the entry of a sound that has ended; from here on OwnsMain refuses the channel to its
  // former source.
  owners_[static_cast<std::size_t>(channel)] = {source, main};
  return channel;
}

bool SdlMixerBackend::OwnsMain(engine::AudioSourceId source, int channel) const {
  if (channel < 0 || channel >= static_cast<int>(owners_.size())) return false;
  const Owner& o = owners_[static_cast<std::size_t>(channel)];
  return o.source == source && o.main;
}

std::uint64_t SdlMixerBackend::LengthMs(const Mix_Chunk* chunk) const {
  // At 44100 Hz, 2 channels and 2 bytes this is 176400 bytes a second, so a chunk of 88200 bytes
  // lasts 500 ms.
  std::uint64_t bytesPerSecond = static_cast<std::uint64_t>(frequency_) * outChannels_ * bytesPerSample_;
  return bytesPerSecond ? std::uint64_t{chunk->alen} * 1000 / bytesPerSecond : 0;
}

void SdlMixerBackend::Play(engine::AudioSourceId source, const engine::AudioClip& clip, float volume, bool loop) {
  SourceState& s = sources_[source];
  // Only the previous main clip is cut; one-shots of the same source play on.
  if (OwnsMain(source, s.channel)) {
    mix_.HaltChannel(s.channel);
    owners_[static_cast<std::size_t>(s.channel)] = {};
  }
  s.volume = volume;
  s.loop = loop;
  s.playing = true;
  s.channel = -1;
  s.chunk = Chunk(clip);
  if (!s.chunk) return;
  // With all channels busy this is -1: a one-time clip is then lost, while Update tries a looping
  // one again.
  s.channel = StartOnFreeChannel(s.chunk, volume, loop ? -1 : 0, source, true);
  s.startedMs = SDL_GetTicks64();
}

void SdlMixerBackend::Stop(engine::AudioSourceId source) {
  // Goes by owners_ rather than the remembered channel, so one-shots stop as well.
  for (std::size_t ch = 0; ch < owners_.size(); ++ch) {
    if (owners_[ch].source != source) continue;
    mix_.HaltChannel(static_cast<int>(ch));
    owners_[ch] = {};
  }
  if (auto it = sources_.find(source); it != sources_.end()) {
    it->second.playing = false;
    it->second.channel = -1;
  }
}

void SdlMixerBackend::PlayOneShot(engine::AudioSourceId source, const engine::AudioClip& clip, float volume) {
  if (Mix_Chunk* chunk = Chunk(clip)) StartOnFreeChannel(chunk, volume, 0, source, false);
}

void SdlMixerBackend::SetVolume(engine::AudioSourceId source, float volume) {
  SourceState& s = sources_[source];
  // Kept even when nothing sounds, since Update restarts a loop at this level. One-shots already
  // playing keep theirs.
  s.volume = volume;
  if (OwnsMain(source, s.channel)) mix_.Volume(s.channel, ToMixVolume(volume));
}

void SdlMixerBackend::SetLoop(engine::AudioSourceId source, bool loop) {
  SourceState& s = sources_[source];
  if (s.loop == loop) return;
  s.loop = loop;
  if (!s.playing || !OwnsMain(source, s.channel) || !mix_.Playing(s.channel)) return;
  if (loop) {
    mix_.ExpireChannel(s.channel, -1);  // a pending end from an earlier switch-off no longer holds
    return;
  }
  // A looping channel cannot be told to stop looping: end it where the current pass ends.
  std::uint64_t length = LengthMs(s.chunk);
  if (length == 0) return;
  // startedMs is moved only on resume, so during a pause the clock is read as it stood when the
  // pause began.
  std::uint64_t now = paused_ ? pausedAt_ : SDL_GetTicks64();
  // With a length of 500 ms and a start 1200 ms ago, the current pass is 200 ms in and 300 ms are
  // left.
  std::uint64_t left = length - (now - s.startedMs) % length;
  mix_.ExpireChannel(s.channel, static_cast<int>(std::min<std::uint64_t>(left, 1u << 30)));
}

void SdlMixerBackend::Update() {
  if (paused_) return;
  for (auto& [source, s] : sources_) {
    if (!s.playing || !s.loop || !s.chunk) continue;
    if (OwnsMain(source, s.channel) && mix_.Playing(s.channel)) continue;
    // Leaves sources_ itself unchanged, so the loop over it stays valid.
    s.channel = StartOnFreeChannel(s.chunk, s.volume, -1, source, true);
    s.startedMs = SDL_GetTicks64();
  }
}

void SdlMixerBackend::Pause(bool paused) {
  // A second Pause(true) would overwrite pausedAt_ and lose the time already held.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    pausedAt_ = SDL_GetTicks64();
    mix_.Pause(-1);
  } else {
    // Positions are kept from the start time; the held time does not count.
    std::uint64_t held = SDL_GetTicks64() - pausedAt_;
    for (auto& [source, s] : sources_) s.startedMs += held;
    mix_.Resume(-1);
  }
}

int SdlMixerBackend::MainChannel(engine::AudioSourceId source) const {
  auto it = sources_.find(source);
  // An owner entry outlives its clip, so ownership alone does not prove that the channel still
  // sounds.
  if (it == sources_.end() || !OwnsMain(source, it->second.channel) || !mix_.Playing(it->second.channel)) return -1;
  return it->second.channel;
}

std::vector<int> SdlMixerBackend::ChannelsOf(engine::AudioSourceId source) const {
  std::vector<int> out;
  for (std::size_t ch = 0; ch < owners_.size(); ++ch)
    if (owners_[ch].source == source && mix_.Playing(static_cast<int>(ch))) out.push_back(static_cast<int>(ch));
  return out;
}

}  // namespace desktop
