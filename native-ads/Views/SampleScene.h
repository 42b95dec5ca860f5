#pragma once
// The demo scene's controller: two native ad views, each switched on and off by its buttons.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SampleScene : public engine::Component {
 public:
  engine::Ref<engine::Node> nativeAdsUnitN1;
  engine::Ref<engine::Node> nativeAdsUnitN2;

  void ShowN1() { Set(nativeAdsUnitN1, true); }
  void ShowN2() { Set(nativeAdsUnitN2, true); }
  void HideN1() { Set(nativeAdsUnitN1, false); }
  void HideN2() { Set(nativeAdsUnitN2, false); }

 protected:
  void OnStart() override {
    HideN1();
    HideN2();
  }

 private:
  static void Set(const engine::Ref<engine::Node>& node, bool on) {
    if (node) node->SetActive(on);
  }
};
