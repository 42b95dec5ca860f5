#pragma once
// The status panel of a native ad view in test mode: two lights, impression and click.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"

class OrvaneNativeAdsStatus : public engine::Component {
 public:
  static constexpr engine::Color kOn{0, 1, 0, 1};
  static constexpr engine::Color kOff{1, 0, 0, 1};

  engine::Ref<engine::ui::Image> impressionNotice;
  engine::Ref<engine::ui::Image> ClickNotice;

  void SetImpressionNotice(bool value) {
    if (impressionNotice) impressionNotice->color = value ? kOn : kOff;
  }
  void SetClickNotice(bool value) {
    if (ClickNotice) ClickNotice->color = value ? kOn : kOff;
  }
};
