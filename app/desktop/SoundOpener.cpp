#include "app/desktop/SoundOpener.h"

#include <chrono>
#include <utility>

#include "engine/Component.h"

namespace desktop {

SoundOpener::SoundOpener(std::string assetDir)
    : outcome_(std::async(std::launch::async, [dir = std::move(assetDir)]() mutable {
        Outcome o;
        o.mixer = SdlMixerBackend::Open(std::move(dir), &o.why);
        return o;
      })) {}

SoundOpener::~SoundOpener() {
  if (outcome_.valid()) outcome_.get();  // a device opened but never taken closes here
}

bool SoundOpener::Finished(std::unique_ptr<SdlMixerBackend>& mixer, std::string& why) {
  if (!outcome_.valid() || outcome_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  Outcome o = outcome_.get();
  mixer = std::move(o.mixer);
  why = std::move(o.why);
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
