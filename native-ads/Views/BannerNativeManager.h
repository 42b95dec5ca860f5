#pragma once
// The remote switch of the native banner: off unless the remote flag enable_banner_or_native is true.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "services/Managers/RemoteConfig.h"

class BannerNativeManager : public engine::Component {
 public:
  engine::Ref<engine::Node> bannerNative;

 protected:
  void OnStart() override {
    if (!RemoteConfig::enable_banner_or_native && bannerNative) bannerNative->SetActive(false);
  }
};
