#pragma once
// A test world with the native ads manager over a scripted ad source.
#include <memory>
#include <string>

#include "engine/AssetRegistry.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Scripts/OrvaneNativeAdsSettings.h"
#include "sdk/NativeAdService.h"
#include "tests/support/ScriptedNativeAds.h"
#include "tests/support/TestWorld.h"

namespace nativeads_test {

using namespace Orvane::Google::NativeAds;

inline const std::string kUnit0 = "ca-app-pub-1111111111111111/1000000000";
inline const std::string kUnit1 = "ca-app-pub-1111111111111111/2000000000";

inline OrvaneNativeAdsSettings DefaultSettings() {
  OrvaneNativeAdsSettings s;
  s.isLog = true;
  s.lstNativeAdsID = {kUnit0, kUnit1};
  return s;
}

struct NativeAdsWorld {
  // `settings` empty: the asset is missing.
  explicit NativeAdsWorld(
      std::unique_ptr<OrvaneNativeAdsSettings> settings = std::make_unique<OrvaneNativeAdsSettings>(DefaultSettings()))
      : ads(testworld::InstallScriptedNativeAds()) {
    if (settings)
      engine::AssetRegistry::Register<OrvaneNativeAdsSettings>(
          OrvaneNativeAdsSettings::kAssetName, std::shared_ptr<const OrvaneNativeAdsSettings>(std::move(settings)));
    manager = engine::Node::Create("NativeAdsManager")->AddComponent<OrvaneNativeAdsManager>();
  }
  static std::unique_ptr<OrvaneNativeAdsSettings> With(void (*edit)(OrvaneNativeAdsSettings&)) {
    auto s = std::make_unique<OrvaneNativeAdsSettings>(DefaultSettings());
    edit(*s);
    return s;
  }

  const sdk::NativeAdCounters& Counters() { return sdk::NativeAdService::Current().Counters(); }
  NativeAdsLoader_Cache& Cache(int unit) { return *manager->lstNativeAdsLoader_Cache[static_cast<std::size_t>(unit)]; }
  // Puts `count` fresh ads into the cache of `unit` through its own requests.
  void FillCache(int unit, int count) {
    for (int i = 0; i < count; ++i) {
      Cache(unit).RequestAdsAddToCache();
      ads.Fill(ads.open.size() - 1);
      world.Step();
    }
  }

  testworld::TestWorld world;
  testworld::ScriptedNativeAds& ads;
  OrvaneNativeAdsManager* manager = nullptr;
};

}  // namespace nativeads_test
