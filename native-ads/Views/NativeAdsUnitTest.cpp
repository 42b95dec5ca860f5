/*
 * Shows the held ad's pictures and texts in the widgets and registers them with that ad, after the
 * base update has run. Without a held ad it stops before touching a widget.
 */
#include "native-ads/Views/NativeAdsUnitTest.h"

#include "engine/Node.h"

namespace Orvane::Google::NativeAds {

void NativeAdsUnitTest::UpdateUI_NativeAds() {
  NativeAdsUnitBase::UpdateUI_NativeAds();
  if (!HoldsAd()) return;
  sdk::NativeAd& ad = *nativeAdsInfo->nativeAd;
  ConvertTextureToSpriteAndShow(imgAdsIcon.Get(), ad.GetIconTexture());
  const auto images = ad.GetImageTextures();
  // front() on an empty list is undefined, so an ad without images leaves imgAdsLogo as it was.
  if (!images.empty()) ConvertTextureToSpriteAndShow(imgAdsLogo.Get(), images.front());
  ConvertTextureToSpriteAndShow(imgAdsChoise.Get(), ad.GetAdChoicesLogoTexture());
  if (txtHeadline) txtHeadline->SetText(ad.GetHeadlineText());
  if (txtAdsAdvertiser) txtAdsAdvertiser->SetText(ad.GetAdvertiserText());
  if (txtCallToAction) txtCallToAction->SetText(ad.GetCallToActionText());
  // An unset widget yields a null node instead of a null dereference.
  auto node = [](auto& ref) -> engine::Node* { return ref ? ref->GetNode() : nullptr; };
  ad.RegisterIconImageGameObject(node(imgAdsIcon));
  ad.RegisterAdChoicesLogoGameObject(node(imgAdsChoise));
  ad.RegisterHeadlineTextGameObject(node(txtHeadline));
  ad.RegisterAdvertiserTextGameObject(node(txtAdsAdvertiser));
  ad.RegisterCallToActionGameObject(node(txtCallToAction));
}

}  // namespace Orvane::Google::NativeAds
