#pragma once
// The widgets the native ad views fill, and the one fill the banner and the UI block share.
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/NativeAd.h"

namespace Orvane::Google::NativeAds {

struct NativeAdsWidgets {
  engine::Ref<engine::ui::Image> imgAdsIcon;
  engine::Ref<engine::ui::Image> imgAdsLogo;
  engine::Ref<engine::ui::Image> imgAdsChoise;
  engine::Ref<engine::ui::Label> txtHeadline;
  engine::Ref<engine::ui::Label> txtAdsAdvertiser;
  engine::Ref<engine::ui::Label> txtCallToAction;
  engine::Ref<engine::ui::Label> txtStar;
};

// Icon and ad-choices images, the three texts, then the registrations (the call to action only when asked).
void FillStandardWidgets(const NativeAdsWidgets& w, sdk::NativeAd& ad, bool registerCallToAction);

}  // namespace Orvane::Google::NativeAds
