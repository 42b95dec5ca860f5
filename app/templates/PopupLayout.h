#pragma once
// Where the game screens' parts sit, in canvas units of the 1080 × 1920 portrait canvas. Panels are centred on the
// screen; positions inside a panel are from its centre, y up. The tutorial's hand anchors are placed from the same
// numbers, so a hand always lands on the button it points at.
#include "engine/Math.h"

namespace app::popup_layout {

using engine::Vector2;

// The panel art is 900 × 1200 with its title band over the top 170 pixels.
inline constexpr Vector2 kPanelArt{900, 1200};
inline constexpr float kPanelArtBand = 170;
// Its light inner area, from the top of the art.
inline constexpr float kPanelArtInnerTop = 206;
inline constexpr float kPanelArtInnerBottom = 1140;

// The title band's centre line and height for a panel of height `h` (the art stretches with the panel).
constexpr float BandHeight(float h) { return h * kPanelArtBand / kPanelArt.y; }
constexpr float BandCenterY(float h) { return h / 2 - BandHeight(h) / 2; }
constexpr float InnerTopY(float h) { return h / 2 - h * kPanelArtInnerTop / kPanelArt.y; }
constexpr float InnerBottomY(float h) { return h / 2 - h * kPanelArtInnerBottom / kPanelArt.y; }

inline constexpr float kTitleFont = 80;
inline constexpr Vector2 kCloseSize{124, 124};
// The close button sits at the right end of the title band.
constexpr Vector2 ClosePosition(Vector2 panel) { return {panel.x / 2 - 95, BandCenterY(panel.y)}; }

// --- shop: eight cards must fit without scrolling, so the panel is as tall as the screen allows.
inline constexpr Vector2 kShopPanel{860, 1860};
inline constexpr Vector2 kCard{712, 174};  // the 900 × 220 card art at 0.79
inline constexpr float kCardScale = kCard.x / 900;
inline constexpr float kCardSpacing = 6;
inline constexpr int kCardsShown = 8;
inline constexpr float kCardStack = kCardsShown * kCard.y + (kCardsShown - 1) * kCardSpacing;
// The cards stack down from the top of the list, centred in the panel's inner area.
inline constexpr float kShopListCenterY = (InnerTopY(kShopPanel.y) + InnerBottomY(kShopPanel.y)) / 2;
inline constexpr Vector2 kShopList{kCard.x, kCardStack};
// Inside a card, from its centre.
inline constexpr Vector2 kCardIcon{-269, 4.7f};  // the art's icon slot (x 26–194, y 22–186)
inline constexpr float kCardIconSize = 104;
inline constexpr float kCardTextLeft = 220 * kCardScale - kCard.x / 2;
inline constexpr Vector2 kBuySize{232, 84};
inline constexpr Vector2 kBuyPosition{kCard.x / 2 - 22 - kBuySize.x / 2, 3};
inline constexpr float kCardTextRight = kBuyPosition.x - kBuySize.x / 2 - 12;

// Centre of card `index`'s buy button and of the shop's close button, from the screen's centre.
constexpr Vector2 ShopBuyButtonCenter(int index) {
  const float top = kShopListCenterY + kCardStack / 2;
  return {kBuyPosition.x, top - kCard.y / 2 - index * (kCard.y + kCardSpacing) + kBuyPosition.y};
}
constexpr Vector2 ShopCloseCenter() { return ClosePosition(kShopPanel); }

// --- skin gallery and new-skin popup: the panel at its own size.
inline constexpr Vector2 kSkinPanel = kPanelArt;
inline constexpr Vector2 kSkinImage{540, 540};
inline constexpr float kSkinImageY = 95;
inline constexpr Vector2 kArrowSize{110, 110};
inline constexpr float kArrowX = 365;
inline constexpr float kSkinCaptionY = -255;
inline constexpr Vector2 kWideButton{400, 120};
inline constexpr float kSelectY = -420;
inline constexpr Vector2 kNewSkinImage{600, 600};
inline constexpr float kNewSkinImageY = 60;

// --- settings: two sliders on a shorter panel.
// --- settings: the two volume sliders, then the MREC placement (a 300 × 250 MREC at density 2.75 on a 1080 × 1920
// screen is 825 × 688 canvas units); its top edge is the placement's anchored y, from the screen's centre.
inline constexpr Vector2 kSettingPanel{900, 1600};
inline constexpr Vector2 kMrecPlace{825, 688};
inline constexpr float kMrecTopY = 40;
inline constexpr Vector2 kMrecNative{825, 620};

// --- the open-game native popup: a native block filling the panel's inner area.
inline constexpr Vector2 kNativePanel{960, 1040};
inline constexpr Vector2 kNativeBlock{820, 640};
inline constexpr float kNativeBlockY = (InnerTopY(kNativePanel.y) + InnerBottomY(kNativePanel.y)) / 2;
inline constexpr Vector2 kSliderSize{660, 72};
inline constexpr float kKnobSize = 96;
inline constexpr float kMusicLabelY = 470;
inline constexpr float kMusicSliderY = 380;
inline constexpr float kSoundLabelY = 250;
inline constexpr float kSoundSliderY = 160;

// --- the tutorial's hand: the art is 160 × 160 with the fingertip at (65, 8); shown at half the template's size.
inline constexpr Vector2 kHandSize{400, 400};
inline constexpr Vector2 kHandPivot{65.0f / 160, 1 - 8.0f / 160};

}  // namespace app::popup_layout
