#pragma once
// The native ad views as the game's screens show them: the block inside screens and popups (UINativeAds), the
// banner at the bottom of the HUD (BannerNativeAds) and the test view of the demo scene (NativeAdsUnitTest). Each is
// a card with the "Ad" badge, the ad-choices logo, the icon, the headline, the advertiser, the call to action and,
// in the top-left corner, the status panel's two lights (shown only in test mode).
#include "engine/Math.h"
#include "engine/Node.h"

namespace Orvane::Google::NativeAds {
class NativeAdsUnitBase;
}

namespace app {

enum class NativeAdLayout { Block, Banner, Test };

// Builds the view under `parent` and returns its root node, which carries the view component. `anchor` is the point
// of the parent it hangs from (and of itself), `position` its offset from there, `size` in canvas units. Left
// inactive when `active` is false, so nothing of it runs before it is switched on.
engine::Node* BuildNativeAdView(engine::Node* parent, NativeAdLayout layout, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size, bool active = true,
                                const char* name = nullptr);

// The view component on a node built above.
Orvane::Google::NativeAds::NativeAdsUnitBase* NativeAdViewOf(engine::Node* root);

}  // namespace app
