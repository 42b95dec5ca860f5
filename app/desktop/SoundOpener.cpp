/*
 * Makes one attempt to open the mixer on a worker thread and hands the result to a polling caller
 * through an atomic flag; a separate helper restarts looping clips on a given backend.
 */
#include "app/desktop/SoundOpener.h"

#include <utility>

#include "engine/Component.h"

namespace desktop {

SoundOpener::SoundOpener(std::string assetDir) : assetDir_(std::move(assetDir)) {
  thread_ = SDL_CreateThread(&SoundOpener::Open, "SoundOpener", this);
  if (!thread_) Open(this);
}

SoundOpener::~SoundOpener() {
  if (thread_) SDL_WaitThread(thread_, nullptr);
}

int SoundOpener::Open(void* opener) {
  auto* self = static_cast<SoundOpener*>(opener);
  self->mixer_ = SdlMixerBackend::Open(self->assetDir_, &self->why_);
  // Must follow both writes above: this release store pairs with the acquire load in Finished,
  // which then moves mixer_ and why_ out.
  self->done_.store(true, std::memory_order_release);
  return 0;
}

bool SoundOpener::Finished(std::unique_ptr<SdlMixerBackend>& mixer, std::string& why) {
  if (taken_ || !done_.load(std::memory_order_acquire)) return false;
  if (thread_) SDL_WaitThread(thread_, nullptr);
  // SDL_WaitThread has freed the thread, so the destructor must not wait on it again.
  thread_ = nullptr;
  taken_ = true;
  mixer = std::move(mixer_);
  why = std::move(why_);
  return true;
}

void CarryLoopingSources(const engine::Engine& engine, engine::AudioBackend& backend) {
  for (engine::Component* c : engine.LiveComponents()) {
    auto* source = dynamic_cast<engine::AudioSource*>(c);
    if (!source || !source->Loop() || !source->IsPlaying()) continue;
    backend.Play(source->Id(), *source->Clip(), source->Volume(), true);
  }
}

}  // namespace desktop
