/*
 * Loads and caches clips, and turns calls on audio sources into calls on a replaceable backend.
 * The backend is not asked whether something is still sounding: a source works that out from its
 * start time, the clip's length and the unscaled clock. Clip lengths therefore matter, and they
 * are read from the WAV header without decoding samples. Without a backend of its own the system
 * uses one that only records calls. Sources reach it through the current engine and skip it when
 * there is none.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Reads little-endian, whatever the machine's byte order. Each byte is widened before its shift,
// because a high byte shifted by 24 could overflow a signed int.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// "sfx/click.wav" gives "click". A name whose only dot comes first, such as ".wav", is kept whole.
std::string FileStem(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.rfind('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------- clips

float WavLengthSeconds(std::istream& in) {
  // Walks the RIFF chunks until the sample data and returns its bytes divided by the byte rate, or
  // -1 for anything unreadable. For 16-bit stereo at 44100 Hz the rate is 176400, so 352800 bytes
  // last 2 s.
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12)) return -1;
  if (std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
    return -1;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  bool haveFormat = false;
  for (;;) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return -1;
    std::string id(reinterpret_cast<char*>(head), 4);
    std::uint32_t size = U32(head + 4);
    if (id == "fmt ") {
      // Also keeps size - 16 below from wrapping around, as size is unsigned.
      if (size < 16) return -1;
      unsigned char fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
      std::uint16_t format = U16(fmt);
      std::uint16_t channels = U16(fmt + 2);
      std::uint32_t sampleRate = U32(fmt + 4);
      byteRate = U32(fmt + 8);
      blockAlign = U16(fmt + 12);
      // Plain PCM, float and extensible formats pass. The zero checks protect the division by
      // byteRate and the remainder by blockAlign further down.
      if ((format != 1 && format != 3 && format != 0xFFFE) || channels == 0 || sampleRate == 0 || byteRate == 0 ||
          blockAlign == 0)
        return -1;
      haveFormat = true;
      // Skips any format extension. RIFF chunks are padded to an even size, so an odd size has one
      // more byte to pass over.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
    } else if (id == "data") {
      // The length cannot be worked out before the format chunk has given the byte rate.
      if (!haveFormat) return -1;
      // A header that claims more data than the file holds (an unfinished recording) counts what is there.
      std::streampos here = in.tellg();
      in.seekg(0, std::ios::end);
      std::streampos end = in.tellg();
      if (here < 0 || end < here) return -1;
      std::uint64_t present = static_cast<std::uint64_t>(end - here);
      std::uint64_t bytes = std::min<std::uint64_t>(size, present);
      // Counts whole sample frames only: with blockAlign 4, 10 bytes count as 8.
      bytes -= bytes % blockAlign;
      return static_cast<float>(static_cast<double>(bytes) / byteRate);
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
    }
    if (!in) return -1;
  }
}

AudioClipPtr AudioClip::Load(const std::string& path) { return Engine::Current().System<AudioSystem>().LoadClip(path); }

AudioClipPtr AudioSystem::LoadClip(const std::string& path) {
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second;
  AudioClipPtr clip;
  std::ifstream in(Engine::Current().AssetDir() + "/" + path, std::ios::binary);
  if (!in) {
    Log::Warning("Audio: cannot open clip '" + path + "'");
  } else {
    float length = WavLengthSeconds(in);
    if (length < 0)
      Log::Warning("Audio: clip '" + path + "' is not a readable WAV file");
    else
      clip = std::make_shared<AudioClip>(FileStem(path), path, length);
  }
  // Failures are cached as null too, so a missing or broken file is opened and warned about once,
  // not at each request.
  clips_.emplace(path, clip);
  return clip;
}

AudioClipPtr AudioSystem::RegisterClip(const std::string& path, float lengthSeconds) {
  // Written as a negated comparison so that NaN is refused as well.
  if (path.empty() || !(lengthSeconds >= 0)) {
    Log::Error("Audio: a registered clip needs a path and a length of 0 s or more ('" + path + "')");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(FileStem(path), path, lengthSeconds);
  // Replaces an earlier entry for the path, including a cached failure. Holders of the previous
  // clip keep that one.
  clips_[path] = clip;
  return clip;
}

// ---------------------------------------------------------------- backends

void RecordingAudioBackend::Play(AudioSourceId source, const AudioClip& clip, float volume, bool loop) {
  calls_.push_back({Kind::Play, source, clip.Name(), clip.Path(), volume, loop});
}
void RecordingAudioBackend::Stop(AudioSourceId source) { calls_.push_back({Kind::Stop, source, {}, {}, 0, false}); }
void RecordingAudioBackend::PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) {
  calls_.push_back({Kind::OneShot, source, clip.Name(), clip.Path(), volume, false});
}
void RecordingAudioBackend::SetVolume(AudioSourceId source, float volume) {
  calls_.push_back({Kind::Volume, source, {}, {}, volume, false});
}
void RecordingAudioBackend::SetLoop(AudioSourceId source, bool loop) {
  calls_.push_back({Kind::Loop, source, {}, {}, 0, loop});
}

// Source 0 matches every source.
std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::CallsOf(Kind kind, AudioSourceId source) const {
  std::vector<Call> out;
  for (auto& c : calls_)
    if (c.kind == kind && (source == 0 || c.source == source)) out.push_back(c);
  return out;
}

AudioSystem::AudioSystem() { SetBackend(nullptr); }

// recorder_ is a non-owning view of backend_, null when the backend is of another kind. It is
// taken before the move, which empties the pointer it is read from.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    auto rec = std::make_unique<RecordingAudioBackend>();
    recorder_ = rec.get();
    backend_ = std::move(rec);
    return;
  }
  recorder_ = dynamic_cast<RecordingAudioBackend*>(backend.get());
  backend_ = std::move(backend);
}

// ---------------------------------------------------------------- sources

AudioSource::AudioSource() { id_ = Engine::Current().System<AudioSystem>().NextSourceId(); }

AudioBackend* AudioSource::Backend() const {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->System<AudioSystem>().Backend() : nullptr;
}

std::string AudioSource::Where() const {
  return "AudioSource on '" + (GetNode() ? GetNode()->GetName() : std::string("?")) + "'";
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning(Where() + ": cannot play while disabled or inactive");
    return;
  }
  if (!clip_) {
    Log::Warning(Where() + ": Play without a clip");
    return;
  }
  playing_ = true;
  // Unscaled time, so slowing or pausing game time does not change when the clip is reckoned to
  // end.
  startedAt_ = Engine::Current().Time().unscaledTime;
  if (auto* b = Backend()) b->Play(id_, *clip_, volume_, loop_);
}

void AudioSource::Stop() {
  playing_ = false;
  oneShotsEnd_ = 0;
  if (auto* b = Backend()) b->Stop(id_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    Log::Warning(Where() + ": PlayOneShot without a clip");
    return;
  }
  if (std::isnan(volumeScale)) {
    Log::Error(Where() + ": PlayOneShot volume scale is NaN; nothing plays");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning(Where() + ": cannot play while disabled or inactive");
    return;
  }
  double now = Engine::Current().Time().unscaledTime;
  // Keeps the latest end among overlapping one-shots: 3 s started at 10 ends at 13, and 1 s
  // started at 11 leaves that at 13. OnDisable uses it to decide whether anything needs stopping;
  // IsPlaying ignores one-shots.
  oneShotsEnd_ = std::max(oneShotsEnd_, now + clip->Length());
  if (auto* b = Backend()) b->PlayOneShot(id_, *clip, Clamp01(volume_ * volumeScale));
}

// playing_ stays set when a clip runs out, so the clock decides: started at 5 with length 2, it
// plays at 6.5 and no longer at 7.
bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip_) return false;
  if (loop_) return true;
  double now = Engine::Current().Time().unscaledTime;
  return now - startedAt_ < clip_->Length();
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  // Must be asked before the swap, since IsPlaying measures against the length of clip_.
  bool wasPlaying = IsPlaying();
  clip_ = std::move(clip);
  if (wasPlaying) {
    playing_ = false;
    if (auto* b = Backend()) b->Stop(id_);
  }
}

void AudioSource::SetVolume(float volume) {
  // std::clamp would let NaN through, so it is refused first and the old volume stays.
  if (std::isnan(volume)) {
    Log::Error(Where() + ": volume is NaN; it stays " + std::to_string(volume_));
    return;
  }
  volume_ = Clamp01(volume);
  if (auto* b = Backend()) b->SetVolume(id_, volume_);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  bool wasPlaying = IsPlaying();
  if (wasPlaying && !loop && clip_->Length() > 0) {
    // The round now sounding is the last one: count its start as the clip's start.
    double elapsed = Engine::Current().Time().unscaledTime - startedAt_;
    // Example: a 2 s clip started at 10 and switched at 15 is 1 s into its round, so the start
    // moves to 14 and the clip ends at 16.
    startedAt_ += elapsed - std::fmod(elapsed, static_cast<double>(clip_->Length()));
  }
  loop_ = loop;
  if (wasPlaying)
    if (auto* b = Backend()) b->SetLoop(id_, loop_);
}

void AudioSource::OnEnable() {
  if (playOnEnable && clip_) Play();
}

void AudioSource::OnDisable() {
  double now = Engine::Current().Time().unscaledTime;
  // One-shots count here as well, so a source with only those sounding is silenced too.
  if (IsPlaying() || oneShotsEnd_ > now) Stop();
  playing_ = false;
}

}  // namespace engine
