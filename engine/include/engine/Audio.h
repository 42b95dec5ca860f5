#pragma once
// Sound: clips (a WAV file and its length), sources that play them on nodes, and the backend that makes
// the noise. The engine's AudioSystem holds the backend: by default one that records every call (tests,
// headless runs); a front end installs a real one.
//
// | AudioSource call        | reaches the backend as                                          |
// |-------------------------|-----------------------------------------------------------------|
// | Play()                  | Play(source, clip, volume, loop), restarting from the beginning |
// | Stop()                  | Stop(source): the clip and the source's one-shots end           |
// | PlayOneShot(clip, k)    | PlayOneShot(source, clip, volume × k), overlapping the rest     |
// | SetVolume(v)            | SetVolume(source, v) (also while silent, so the next play fits) |
// | SetLoop(b) while playing| SetLoop(source, b)                                              |
// | disabled / destroyed    | Stop(source) if it was playing                                  |
// Volumes are clamped to [0, 1]; NaN is refused with an error and changes nothing.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, float lengthSeconds)
      : name_(std::move(name)), path_(std::move(path)), length_(lengthSeconds > 0 ? lengthSeconds : 0) {}

  // A WAV file under the asset folder (e.g. "sounds/click.wav"), named after the file. Loaded once per path
  // and engine: the same path gives the same clip. A missing or damaged file gives nullptr with one warning
  // per path and engine.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  float Length() const { return length_; }

 private:
  std::string name_;
  std::string path_;
  float length_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Length in seconds of a WAV stream (read from its start), or a negative number when it is not a readable WAV.
float WavLengthSeconds(std::istream& in);

using AudioSourceId = std::uint64_t;

// What actually plays sound. Every call names the source it belongs to.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSourceId source, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(AudioSourceId source) = 0;
  virtual void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) = 0;
  virtual void SetVolume(AudioSourceId source, float volume) = 0;
  virtual void SetLoop(AudioSourceId source, bool loop) = 0;
};

// Keeps every call, in order, for tests to read.
class RecordingAudioBackend : public AudioBackend {
 public:
  enum class Kind { Play, Stop, OneShot, Volume, Loop };
  struct Call {
    Kind kind;
    AudioSourceId source = 0;
    std::string clip;  // clip name (empty for Stop / Volume / Loop)
    std::string path;
    float volume = 0;  // Play, OneShot: the volume it sounds at; Volume: the new source volume
    bool loop = false;
  };

  void Play(AudioSourceId source, const AudioClip& clip, float volume, bool loop) override;
  void Stop(AudioSourceId source) override;
  void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) override;
  void SetVolume(AudioSourceId source, float volume) override;
  void SetLoop(AudioSourceId source, bool loop) override;

  const std::vector<Call>& Calls() const { return calls_; }
  // Calls of one kind, optionally of one source only (0: all sources).
  std::vector<Call> CallsOf(Kind kind, AudioSourceId source = 0) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
};

class AudioSystem : public EngineSystem {
 public:
  AudioSystem();

  AudioBackend& Backend() { return *backend_; }
  // The recording backend, or nullptr when another one is installed.
  RecordingAudioBackend* Recorder() { return recorder_; }
  // Installs a backend (nullptr: a fresh recording one). Sources playing now are not moved over.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  AudioSourceId NextSourceId() { return ++lastId_; }
  AudioClipPtr LoadClip(const std::string& path);
  // Makes `path` a clip of this length without a file to read: for a front end whose sounds are not WAV files
  // in the asset folder (the browser fetches compressed copies), so that Load gives the clip and its length.
  // Replaces what was known of the path; a negative or NaN length is refused with an error.
  AudioClipPtr RegisterClip(const std::string& path, float lengthSeconds);

 private:
  std::unique_ptr<AudioBackend> backend_;
  RecordingAudioBackend* recorder_ = nullptr;
  AudioSourceId lastId_ = 0;
  std::unordered_map<std::string, AudioClipPtr> clips_;  // nullptr: unreadable, already warned
};

class AudioSource : public Component {
 public:
  AudioSource();

  void Play();
  void Stop();
  // Plays `clip` once at volume × volumeScale, on top of whatever plays; not counted by IsPlaying.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  // Whether the main clip plays: started and not stopped, and looping or within its length (real time).
  bool IsPlaying() const;

  // A different clip stops the one playing.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  AudioSourceId Id() const { return id_; }

  bool playOnEnable = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioBackend* Backend() const;
  std::string Where() const;

  AudioSourceId id_ = 0;
  AudioClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playing_ = false;
  double startedAt_ = 0;    // real seconds since start
  double oneShotsEnd_ = 0;  // when the last one-shot started here ends
};

}  // namespace engine
