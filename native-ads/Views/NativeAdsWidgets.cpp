/*
 * Copies one ad's icon, ad-choices logo and texts into a view's widgets, then registers the
 * widgets' nodes with that ad. Callers check that they hold an ad before calling.
 */
#include "native-ads/Views/NativeAdsWidgets.h"

#include "engine/Node.h"
#include "native-ads/Scripts/NativeAdsUnitBase.h"

namespace Orvane::Google::NativeAds {

namespace {
template <class T>
engine::Node* NodeOf(const engine::Ref<T>& widget) {
  return widget ? widget->GetNode() : nullptr;
}
}  // namespace

void FillStandardWidgets(const NativeAdsWidgets& w, sdk::NativeAd& ad, bool registerCallToAction) {
  // A missing texture skips the call, so the image keeps the sprite it had.
  if (ad.GetIconTexture()) NativeAdsUnitBase::ConvertTextureToSpriteAndShow(w.imgAdsIcon.Get(), ad.GetIconTexture());
  if (ad.GetAdChoicesLogoTexture())
    NativeAdsUnitBase::ConvertTextureToSpriteAndShow(w.imgAdsChoise.Get(), ad.GetAdChoicesLogoTexture());
  if (w.txtHeadline) w.txtHeadline->SetText(ad.GetHeadlineText());
  if (w.txtAdsAdvertiser) w.txtAdsAdvertiser->SetText(ad.GetAdvertiserText());
  if (w.txtCallToAction) w.txtCallToAction->SetText(ad.GetCallToActionText());
  ad.RegisterIconImageGameObject(NodeOf(w.imgAdsIcon));
  ad.RegisterAdChoicesLogoGameObject(NodeOf(w.imgAdsChoise));
  ad.RegisterHeadlineTextGameObject(NodeOf(w.txtHeadline));
  ad.RegisterAdvertiserTextGameObject(NodeOf(w.txtAdsAdvertiser));
  // The block passes true and ends with five registered nodes; the banner passes false and ends
  // with four.
  if (registerCallToAction) ad.RegisterCallToActionGameObject(NodeOf(w.txtCallToAction));
}

}  // namespace Orvane::Google::NativeAds
