/*
 * Builds ad loaders that keep a weak reference to themselves, so LoadAd() can hand the native ad
 * service a shared pointer.
 */
#include "sdk/AdLoader.h"

#include "engine/Engine.h"
#include "sdk/NativeAdService.h"

namespace sdk {

std::shared_ptr<AdLoader> AdLoader::Builder::Build() const {
  std::shared_ptr<AdLoader> loader(new AdLoader(adUnitId_, native_));
  loader->self_ = loader;
  return loader;
}

void AdLoader::LoadAd(const AdRequest& /*request*/) {
  if (!engine::Engine::CurrentOrNull()) return;
  if (auto self = self_.lock()) NativeAdService::Current().Load(self);
}

}  // namespace sdk
