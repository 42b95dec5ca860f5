/*
 * Builds a small engine world for native ads tests, in which the test itself decides when an ad
 * request is answered. Constructing the world installs the scripted ad source, registers the
 * settings asset if there is one, and then adds the manager. Tests reach the manager's per-unit
 * caches by index, fill them one request at a time, and create views whose widgets are already
 * wired. The settings must be chosen at construction, because they are registered before the
 * manager exists.
 */
#pragma once
// A test world with the native ads manager over a scripted ad source.
#include <memory>
#include <string>

#include "engine/AssetRegistry.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "native-ads/Views/NativeAdsWidgets.h"
#include "native-ads/Views/OrvaneNativeAdsStatus.h"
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
    // A null pointer skips only the registration; the manager below is still created, so a test
    // can see it run without its asset.
    if (settings)
      engine::AssetRegistry::Register<OrvaneNativeAdsSettings>(
          OrvaneNativeAdsSettings::kAssetName, std::shared_ptr<const OrvaneNativeAdsSettings>(std::move(settings)));
    manager = engine::Node::Create("NativeAdsManager")->AddComponent<OrvaneNativeAdsManager>();
  }
  // Each call edits a fresh copy of the defaults, so changes don't leak between tests. The
  // parameter is a plain function pointer, so a lambda passed here can't capture.
  static std::unique_ptr<OrvaneNativeAdsSettings> With(void (*edit)(OrvaneNativeAdsSettings&)) {
    auto s = std::make_unique<OrvaneNativeAdsSettings>(DefaultSettings());
    edit(*s);
    return s;
  }

  const sdk::NativeAdCounters& Counters() { return sdk::NativeAdService::Current().Counters(); }
  // `unit` is a zero-based index and isn't range-checked here.
  NativeAdsLoader_Cache& Cache(int unit) { return *manager->lstNativeAdsLoader_Cache[static_cast<std::size_t>(unit)]; }
  // Puts `count` fresh ads into the cache of `unit` through its own requests.
  void FillCache(int unit, int count) {
    for (int i = 0; i < count; ++i) {
      Cache(unit).RequestAdsAddToCache();
      // The request just made is taken to be the last open one, hence size() - 1: with three open,
      // index 2 is filled. The request must have opened an entry, as an empty list would wrap the
      // index round.
      ads.Fill(ads.open.size() - 1);
      world.Step();
    }
  }

  static engine::Node* Part(const char* name, engine::Node* parent) {
    engine::Node* n = engine::Node::Create(name, parent);
    n->AddComponent<engine::ui::Rect>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{}, engine::Vector2{100, 60});
    return n;
  }
  // A view of type V with every widget and a status panel, under a canvas; switched on when `active`.
  template <class V>
  V* MakeView(bool active = true) {
    // The canvas is made once, so later views in the same world share it.
    if (!canvas) {
      canvas = engine::Node::Create("Canvas");
      canvas->AddComponent<engine::ui::Canvas>();
      canvas->AddComponent<engine::ui::CanvasScaler>();
    }
    engine::Node* root = engine::Node::Create("View", canvas);
    // The root stays inactive while it is put together, so the view isn't switched on before its
    // widgets and status panel are set.
    root->SetActive(false);
    root->AddComponent<engine::ui::Rect>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{}, engine::Vector2{600, 400});
    V* v = root->AddComponent<V>();
    // V must derive from NativeAdsWidgets and also have an OrvaneNativeAdsStatus member.
    NativeAdsWidgets& w = *v;
    w.imgAdsIcon = Part("Icon", root)->AddComponent<engine::ui::Image>();
    w.imgAdsLogo = Part("Image", root)->AddComponent<engine::ui::Image>();
    w.imgAdsChoise = Part("AdChoices", root)->AddComponent<engine::ui::Image>();
    w.txtHeadline = Part("Headline", root)->AddComponent<engine::ui::Label>();
    w.txtAdsAdvertiser = Part("Advertiser", root)->AddComponent<engine::ui::Label>();
    w.txtCallToAction = Part("CallToAction", root)->AddComponent<engine::ui::Label>();
    w.txtStar = Part("Star", root)->AddComponent<engine::ui::Label>();
    engine::Node* statusNode = Part("Status", root);
    auto* status = statusNode->AddComponent<OrvaneNativeAdsStatus>();
    status->impressionNotice = Part("Impression", statusNode)->AddComponent<engine::ui::Image>();
    status->ClickNotice = Part("Click", statusNode)->AddComponent<engine::ui::Image>();
    v->OrvaneNativeAdsStatus = status;
    if (active) root->SetActive(true);
    return v;
  }

  // Declared before `ads`, so the world exists when the scripted source is installed and is
  // destroyed after the other members.
  testworld::TestWorld world;
  testworld::ScriptedNativeAds& ads;
  engine::Node* canvas = nullptr;
  OrvaneNativeAdsManager* manager = nullptr;
};

}  // namespace nativeads_test
