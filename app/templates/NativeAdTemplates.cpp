#include "app/templates/NativeAdTemplates.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "native-ads/Views/BannerNativeAds.h"
#include "native-ads/Views/NativeAdsUnitTest.h"
#include "native-ads/Views/OrvaneNativeAdsStatus.h"
#include "native-ads/Views/UINativeAds.h"

namespace app {
namespace {

using engine::Node;
using engine::Vector2;
namespace ui = engine::ui;
using namespace Orvane::Google::NativeAds;

constexpr engine::Color kCard{0.98f, 0.97f, 1.0f, 1};
constexpr engine::Color kCardEdge{0.36f, 0.27f, 0.52f, 1};
constexpr engine::Color kAdInk{0.165f, 0.086f, 0.25f, 1};
constexpr engine::Color kAdSoftInk{0.40f, 0.36f, 0.48f, 1};
constexpr engine::Color kBadge{0.98f, 0.76f, 0.18f, 1};
constexpr engine::Color kAction{0.16f, 0.62f, 0.32f, 1};
constexpr engine::Color kPlaceholder{0.88f, 0.86f, 0.93f, 1};
// How far an ad's text may shrink to fit its line before it is cut; below this it gets hard to read on a phone.
constexpr float kAdFontFloor = 0.6f;

// Anchored at a corner or edge of the parent: `anchor` and `pivot` alike, `position` from there.
ui::Rect* PlaceAd(Node* node, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rect = node->AddComponent<ui::Rect>(anchor, position, size);
  rect->pivot = anchor;
  return rect;
}

ui::Image* AdImage(Node* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, engine::Color color,
                   bool takesClicks) {
  Node* node = Node::Create(name, parent);
  PlaceAd(node, anchor, position, size);
  auto* image = node->AddComponent<ui::Image>();
  image->color = color;
  image->preserveAspect = true;
  image->raycastTarget = takesClicks;
  return image;
}

ui::Label* AdLabel(Node* parent, const char* name, const char* text, Vector2 anchor, Vector2 position, Vector2 size,
                   float fontSize, engine::Color color, engine::TextAlign align, bool takesClicks) {
  Node* node = Node::Create(name, parent);
  PlaceAd(node, anchor, position, size);
  auto* label = node->AddComponent<ui::Label>(text);
  label->fontSize = fontSize;
  // The ad's texts can be of any length: a long one gets a smaller font, then an ellipsis, never runs off the card.
  label->minFontSize = fontSize * kAdFontFloor;
  label->color = color;
  label->alignment = align;
  label->raycastTarget = takesClicks;
  return label;
}

::OrvaneNativeAdsStatus* MakeStatus(Node* card, float left, float top, float light) {
  Node* node = Node::Create("Status", card);
  PlaceAd(node, {0, 1}, {left, top}, {light * 2.4f, light});
  auto* status = node->AddComponent<::OrvaneNativeAdsStatus>();
  status->impressionNotice = AdImage(node, "Impression", {0, 0.5f}, {0, 0}, {light, light}, status->kOff, false);
  status->ClickNotice = AdImage(node, "Click", {1, 0.5f}, {0, 0}, {light, light}, status->kOff, false);
  node->SetActive(false);  // the view decides at its first enable
  return status;
}

template <class View>
View* AddView(Node* root) {
  return root->AddComponent<View>();
}

}  // namespace

engine::Node* BuildNativeAdView(Node* parent, NativeAdLayout layout, Vector2 anchor, Vector2 position, Vector2 size,
                                bool active, const char* name) {
  const char* rootName = name                               ? name
                         : layout == NativeAdLayout::Banner ? "BannerNativeAds"
                         : layout == NativeAdLayout::Test   ? "NativeAdsUnitTest"
                                                            : "UINativeAds";
  Node* root = Node::Create(rootName, parent);
  // Built inactive and switched on at the end, so the view's hooks see every widget in place.
  root->SetActive(false);
  PlaceAd(root, anchor, position, size);
  Node* edge = Node::Create("Edge", root);
  edge->AddComponent<ui::Rect>()->Stretch();
  edge->AddComponent<ui::Image>()->color = kCardEdge;
  Node* card = Node::Create("Card", root);
  auto* cardRect = card->AddComponent<ui::Rect>();
  cardRect->Stretch();
  cardRect->sizeDelta = {-8, -8};
  card->AddComponent<ui::Image>()->color = kCard;

  NativeAdsWidgets w;
  const bool banner = layout == NativeAdLayout::Banner;
  const float pad = banner ? 16 : 28;
  const float badgeH = banner ? 30 : 44;
  AdLabel(AdImage(card, "AdBadge", {0, 1}, {pad, -pad * 0.5f}, {badgeH * 1.5f, badgeH}, kBadge, false)->GetNode(),
          "Text", "Ad", {0.5f, 0.5f}, {0, 0}, {badgeH * 1.5f, badgeH}, badgeH * 0.7f, kAdInk, engine::TextAlign::Center,
          false);
  w.imgAdsChoise = AdImage(card, "AdChoices", {1, 1}, {-pad * 0.5f, -pad * 0.5f}, {badgeH, badgeH}, kPlaceholder, true);
  auto* status = MakeStatus(card, pad * 1.5f + badgeH * 1.5f, -pad * 0.5f - badgeH * 0.1f, badgeH * 0.8f);

  if (banner) {
    const float icon = size.y - 2 * pad - 8;
    w.imgAdsIcon = AdImage(card, "Icon", {0, 0.5f}, {pad + badgeH * 1.5f + pad, 0}, {icon, icon}, kPlaceholder, true);
    const float textLeft = pad + badgeH * 1.5f + 2 * pad + icon;
    const Vector2 cta{std::min(260.0f, size.x * 0.25f), size.y * 0.56f};
    const float textWidth = size.x - textLeft - cta.x - 3 * pad;
    w.txtHeadline = AdLabel(card, "Headline", "", {0, 0.5f}, {textLeft, size.y * 0.16f}, {textWidth, size.y * 0.32f},
                            size.y * 0.24f, kAdInk, engine::TextAlign::Left, true);
    w.txtAdsAdvertiser =
        AdLabel(card, "Advertiser", "", {0, 0.5f}, {textLeft, -size.y * 0.2f}, {textWidth, size.y * 0.26f},
                size.y * 0.18f, kAdSoftInk, engine::TextAlign::Left, true);
    Node* action = AdImage(card, "CallToAction", {1, 0.5f}, {-pad - badgeH * 0.5f, 0}, cta, kAction, false)->GetNode();
    action->GetComponent<ui::Image>()->preserveAspect = false;
    w.txtCallToAction = AdLabel(action, "Text", "", {0.5f, 0.5f}, {0, 0}, cta, cta.y * 0.45f, engine::Color::White(),
                                engine::TextAlign::Center, false);
  } else {
    const float icon = std::min(size.y * 0.3f, 200.0f);
    const float top = -pad - badgeH - pad * 0.5f;
    w.imgAdsIcon = AdImage(card, "Icon", {0, 1}, {pad, top}, {icon, icon}, kPlaceholder, true);
    const float textLeft = 2 * pad + icon;
    // The test view shows the ad's first image on the right, beside the texts.
    const float imageWidth = layout == NativeAdLayout::Test ? size.x * 0.36f : 0;
    const float textWidth = size.x - textLeft - pad - 8 - (imageWidth > 0 ? imageWidth + pad : 0);
    // Labels keep to one line: the headline's font is chosen so about 36 characters fit its width (longer ones
    // shrink, then are cut). A tall block
    // gives the headline the whole width under the icon; a flat one puts it beside the icon, above the advertiser.
    const bool tall = size.y > size.x * 0.6f && imageWidth == 0;
    if (tall) {
      const float wide = size.x - 2 * pad - 8;
      w.txtAdsAdvertiser =
          AdLabel(card, "Advertiser", "", {0, 1}, {textLeft, top - icon * 0.25f}, {textWidth, icon * 0.5f},
                  std::min(48.0f, textWidth / 14), kAdSoftInk, engine::TextAlign::Left, true);
      w.txtHeadline = AdLabel(card, "Headline", "", {0, 1}, {pad, top - icon - pad}, {wide, icon * 0.4f},
                              std::min(56.0f, wide / 19), kAdInk, engine::TextAlign::Left, true);
    } else {
      const float headlineFont = std::min({52.0f, icon * 0.3f, textWidth / 19});
      w.txtHeadline = AdLabel(card, "Headline", "", {0, 1}, {textLeft, top}, {textWidth, icon * 0.5f}, headlineFont,
                              kAdInk, engine::TextAlign::Left, true);
      w.txtAdsAdvertiser =
          AdLabel(card, "Advertiser", "", {0, 1}, {textLeft, top - icon * 0.5f}, {textWidth, icon * 0.4f},
                  headlineFont * 0.75f, kAdSoftInk, engine::TextAlign::Left, true);
    }
    const Vector2 cta{size.x - 2 * pad - 8, std::min(110.0f, size.y * 0.16f)};
    if (imageWidth > 0) {
      const float imageHeight = size.y - 8 + top - cta.y - 2 * pad;
      w.imgAdsLogo = AdImage(card, "Image", {1, 1}, {-pad, top}, {imageWidth, imageHeight}, kPlaceholder, false);
    }
    Node* action = AdImage(card, "CallToAction", {0.5f, 0}, {0, pad}, cta, kAction, false)->GetNode();
    action->GetComponent<ui::Image>()->preserveAspect = false;
    // The caption is what the ad registers as its call to action, so it takes the clicks.
    w.txtCallToAction = AdLabel(action, "Text", "", {0.5f, 0.5f}, {0, 0}, cta, cta.y * 0.5f, engine::Color::White(),
                                engine::TextAlign::Center, true);
  }

  NativeAdsUnitBase* view = nullptr;
  auto wire = [&](auto* v) {
    static_cast<NativeAdsWidgets&>(*v) = w;
    view = v;
  };
  switch (layout) {
    case NativeAdLayout::Block:
      wire(AddView<UINativeAds>(root));
      break;
    case NativeAdLayout::Banner:
      wire(AddView<BannerNativeAds>(root));
      break;
    case NativeAdLayout::Test:
      wire(AddView<NativeAdsUnitTest>(root));
      break;
  }
  view->OrvaneNativeAdsStatus = status;
  if (active) root->SetActive(true);
  return root;
}

NativeAdsUnitBase* NativeAdViewOf(Node* root) { return root ? root->GetComponent<NativeAdsUnitBase>() : nullptr; }

}  // namespace app
