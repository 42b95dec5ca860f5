/*
 * Forwards each engine sound call to the page and keeps no state of its own. Source ids cross as
 * doubles, which hold whole numbers exactly up to 2^53, and clips go by path, so no sample data
 * passes through here.
 */
#include "app/web/WebAudioBackend.h"

#include "app/web/Browser.h"

namespace web {

void WebAudioBackend::Play(engine::AudioSourceId source, const engine::AudioClip& clip, float volume, bool loop) {
  tg_audio_play(static_cast<double>(source), clip.Path().c_str(), volume, loop ? 1 : 0);
}
void WebAudioBackend::Stop(engine::AudioSourceId source) { tg_audio_stop(static_cast<double>(source)); }
void WebAudioBackend::PlayOneShot(engine::AudioSourceId source, const engine::AudioClip& clip, float volume) {
  tg_audio_one_shot(static_cast<double>(source), clip.Path().c_str(), volume);
}
void WebAudioBackend::SetVolume(engine::AudioSourceId source, float volume) {
  tg_audio_volume(static_cast<double>(source), volume);
}
void WebAudioBackend::SetLoop(engine::AudioSourceId source, bool loop) {
  tg_audio_loop(static_cast<double>(source), loop ? 1 : 0);
}

}  // namespace web
