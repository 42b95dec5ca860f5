/*
 * Carries one ad entry through the life of a view. Fetch asks the manager, OnFetched stores the
 * entry that comes back, and UpdateUI_NativeAds marks it as showing, counts the fill and listens
 * for its paid event. That event marks the entry as used and may set a pending refresh, which
 * OnEnable later turns into another Fetch. OnDestroy hands the entry back to the manager, whose
 * choice to keep or destroy it rests on the marks made here.
 */
#include "native-ads/Scripts/NativeAdsUnitBase.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/FloatText.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Views/OrvaneNativeAdsStatus.h"

namespace Orvane::Google::NativeAds {

std::string FormatSeconds(float seconds) {
  std::string text;
  engine::AppendShortestFloat(text, seconds);  // the browser toolchain's library has no float to_chars
  return text;
}

void NativeAdsUnitBase::OnCreate() { DisableAd(true); }

void NativeAdsUnitBase::Fetch(int fetchId) {
  id = fetchId;
  OrvaneNativeAdsManager* manager = OrvaneNativeAdsManager::Instance.Get();
  if (!manager) {
    OnGetNativeAdsFailed();
    return;
  }
  engine::Ref<NativeAdsUnitBase> self(this);
  // Can run before RequestNativeAdsByUnit returns, when a cached entry is at hand, and can run
  // twice when a time-out is answered before the ad arrives. It captures fetchId because the view
  // and its id may be gone by then.
  manager->RequestNativeAdsByUnit(fetchId, [self, fetchId](NativeAdsInfoPtr entry) {
    if (NativeAdsUnitBase* view = self.Get()) {
      view->OnFetched(std::move(entry));
      return;
    }
    // The view went away while its request was in flight: the ad goes back instead of being dropped.
    if (entry && OrvaneNativeAdsManager::Instance)
      OrvaneNativeAdsManager::Instance->CheckAddToCacheOrDestroyOldNativeAds(fetchId, std::move(entry));
    else if (entry)
      entry->DestroyNativeAds();
  });
}

void NativeAdsUnitBase::OnFetched(NativeAdsInfoPtr entry) {
  if (!entry || !entry->nativeAd) {
    OnGetNativeAdsFailed();
    return;
  }
  if (HoldsAd()) nativeAdsInfo->DestroyNativeAds();
  nativeAdsInfo = std::move(entry);
  UpdateUI_NativeAds();
}

void NativeAdsUnitBase::UpdateUI_NativeAds() {
  if (!HoldsAd()) return;
  auto& ad = *nativeAdsInfo->nativeAd;
  if (paidListener_) ad.OnPaidEvent.Remove(paidListener_);
  paidListener_ = ad.OnPaidEvent.Add(this, [this](const sdk::AdValueEventArgs& args) { OnPaidEvent(args); });
  nativeAdsInfo->SetShowing(true);
  // The first fill brings the count to 1, which still lets the entry return to the cache; a second
  // brings it to 2, and the manager then destroys it instead.
  nativeAdsInfo->SetTimesFillToUI();
  if (OrvaneNativeAdsManager::Instance) ++OrvaneNativeAdsManager::Instance->fillCount;
  // A new fill drops a refresh still pending from an earlier impression.
  isRecordImpression = false;
}

void NativeAdsUnitBase::OnPaidEvent(const sdk::AdValueEventArgs& args) {
  if (nativeAdsInfo) nativeAdsInfo->SetRecordImpression();
  if (OrvaneNativeAdsStatus) OrvaneNativeAdsStatus->SetImpressionNotice(true);
  OnTrackingRevenue(args);
  if (refreshTimeAfterImpression > 0) {
    curTimeImpression = static_cast<float>(engine::Time::TimeSinceStart());
    isRecordImpression = true;
  }
  if (OrvaneNativeAdsManager::Instance)
    OrvaneNativeAdsManager::Instance->LogError("NativeAds: Impresstion" + std::to_string(id));
}

void NativeAdsUnitBase::UpdateUI_Status() {
  if (!OrvaneNativeAdsStatus) return;
  OrvaneNativeAdsManager* manager = OrvaneNativeAdsManager::Instance.Get();
  if (manager && manager->IsTest()) {
    OrvaneNativeAdsStatus->GetNode()->SetActive(true);
    OrvaneNativeAdsStatus->SetImpressionNotice(false);
    OrvaneNativeAdsStatus->SetClickNotice(false);
  } else {
    OrvaneNativeAdsStatus->GetNode()->SetActive(false);
  }
}

void NativeAdsUnitBase::OnEnable() {
  UpdateUI_Status();
  if (!isRecordImpression) return;
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  const float since = now - curTimeImpression;
  engine::Log::Error("Check Refresh Ads: " + FormatSeconds(since) + "/" + std::to_string(refreshTimeAfterImpression));
  // With a refresh time of 30 and an impression at 100 seconds, enabling at 130 does nothing and
  // enabling at 131.5 fetches. The flag is cleared before Fetch, so enabling again meanwhile does
  // not ask twice.
  if (since > static_cast<float>(refreshTimeAfterImpression)) {
    curTimeImpression = now;
    isRecordImpression = false;
    Fetch(id);
  }
}

void NativeAdsUnitBase::OnDestroy() {
  if (!nativeAdsInfo) return;
  NativeAdsInfoPtr entry = std::move(nativeAdsInfo);
  // Expiry skips entries marked as showing, so one returned with the mark still set would not age
  // out of the cache.
  entry->SetShowing(false);
  // The ad may live on in the cache while its listener points to this view, so the listener must
  // go before the view does.
  if (entry->nativeAd && paidListener_) entry->nativeAd->OnPaidEvent.Remove(paidListener_);
  paidListener_ = 0;
  if (OrvaneNativeAdsManager::Instance)
    OrvaneNativeAdsManager::Instance->CheckAddToCacheOrDestroyOldNativeAds(id, std::move(entry));
  else
    entry->DestroyNativeAds();  // the manager has gone first (the run is ending): nothing may be left undestroyed
}

void NativeAdsUnitBase::ConvertTextureToSpriteAndShow(engine::ui::Image* image, const engine::Texture2D* texture) {
  if (!image || !texture) return;
  static_assert(sizeof(engine::Color32) == 4, "pixels are copied as RGBA bytes");
  const auto want = static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height());
  // What the graphics side holds, or the processor copy of a texture never uploaded.
  const auto& pixels = texture->UploadedPixels().size() == want ? texture->UploadedPixels() : texture->GetPixels32();
  if (pixels.size() != want) return;
  // Four bytes per pixel: 64 by 32 gives 2048 pixels and 8192 bytes.
  std::vector<std::uint8_t> rgba(pixels.size() * 4);
  if (!pixels.empty()) std::memcpy(rgba.data(), pixels.data(), rgba.size());
  // Named after the texture: the ads of one advertiser share theirs, so the names stay few.
  char name[40];
  auto [end, ec] = std::to_chars(name, name + sizeof name, reinterpret_cast<std::uintptr_t>(texture), 16);
  std::string id = "native-ad/" + std::string(name, ec == std::errc() ? end : name);
  image->sprite = engine::Sprite::FromPixels(std::move(id), texture->Width(), texture->Height(), std::move(rgba));
}

}  // namespace Orvane::Google::NativeAds
