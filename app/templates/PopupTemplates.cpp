/*
 * Builds the game's popups, shop card, close mask and tutorial hand as node trees in code.
 * RegisterPopupTemplates loads the art once and registers one builder per template key; a builder
 * gets the parent and returns the new root. Popup builders start from MakePopupFrame, which makes
 * an inactive root with backdrop, panel and title, then add controls to the panel and store
 * pointers to them in the popup component. That wiring must be finished before the root is first
 * activated. The shop popup names its cards by template key, and each card re-stacks the list it
 * lands in.
 */
#include "app/templates/PopupTemplates.h"

#include <string>

#include "game/Managers/AudioManager.h"
#include "framework/Mask/Mask.h"
#include "framework/UIButton.h"
#include "game/Effects/EffectButton.h"
#include "game/Effects/EffectUiBlink.h"
#include "game/Popup/PopupNative.h"
#include "game/Popup/PopupNewSkin.h"
#include "game/Popup/PopupRewardSkin.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"
#include "game/Popup/ShopItemView.h"
#include "services/Managers/ShowMrect.h"
#include "app/content/Art.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "app/templates/PopupLayout.h"
#include "app/templates/PopupListLayout.h"
#include "app/templates/NativeAdTemplates.h"

namespace app {
namespace {

using engine::Node;
using engine::Vector2;
namespace ui = engine::ui;
namespace L = popup_layout;

constexpr engine::Color kBackdrop{0.03f, 0.02f, 0.08f, 0.62f};
constexpr engine::Color kMask{0.03f, 0.02f, 0.08f, 0.55f};
constexpr engine::Color kTitle{1, 1, 1, 1};
constexpr engine::Color kInk{0.165f, 0.086f, 0.25f, 1};  // the art's outline colour
constexpr engine::Color kSoftInk{0.36f, 0.27f, 0.52f, 1};
constexpr engine::Color kShade{0.10f, 0.05f, 0.18f, 0.5f};
constexpr engine::Color kLockShade{0.06f, 0.03f, 0.12f, 0.68f};

// The art every screen is made of, looked up once.
struct PopupArt {
  engine::Sprite panel, card, wideButton, close, arrowLeft, arrowRight, hand, mask, sliderFrame, sliderFill, knob;

  static PopupArt Load() {
    // The size given with each path is the art's own, not the size on screen: the card art is 900
    // × 220 but is shown at 712 × 174, because the node's Rect decides that.
    auto art = [](const char* path, Vector2 size) {
      return LoadArt(path, size, engine::Sprite::kDefaultPixelsPerUnit);
    };
    PopupArt a;
    a.panel = art("sprites/panel.svg", L::kPanelArt);
    a.card = art("sprites/card.svg", {900, 220});
    a.wideButton = art("sprites/button_wide.svg", {400, 120});
    a.close = art("sprites/close.svg", {96, 96});
    a.arrowLeft = art("sprites/arrow_left.svg", {128, 128});
    a.arrowRight = art("sprites/arrow_right.svg", {128, 128});
    a.hand = art("sprites/hand.svg", {160, 160});
    a.mask = art("sprites/mask.svg", {8, 8});
    a.sliderFrame = art("sprites/slider_frame.svg", {800, 80});
    a.sliderFill = art("sprites/slider_fill.svg", {800, 80});
    a.knob = art("sprites/ui_button_round.svg", {256, 256});
    return a;
  }
};

// Anchored at the parent's centre, so positions are offsets from the middle of the parent, the
// same frame in which popup_layout gives its numbers.
ui::Rect* Place(Node* node, Vector2 position, Vector2 size) {
  return node->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, position, size);
}

ui::Rect* Stretch(Node* node) {
  auto* rect = node->AddComponent<ui::Rect>();
  rect->Stretch();
  return rect;
}

// Pictures and texts only show; buttons and backdrops take the pointer.
ui::Image* MakeImage(Node* parent, const char* name, const engine::Sprite& sprite, Vector2 position, Vector2 size,
                     engine::Color color = engine::Color::White()) {
  Node* node = Node::Create(name, parent);
  Place(node, position, size);
  auto* image = node->AddComponent<ui::Image>(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

ui::Label* MakeLabel(Node* parent, const char* name, const std::string& text, Vector2 position, Vector2 size,
                     float fontSize, engine::Color color, engine::TextAlign align = engine::TextAlign::Center) {
  Node* node = Node::Create(name, parent);
  Place(node, position, size);
  auto* label = node->AddComponent<ui::Label>(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = align;
  // A label that caught the pointer would block what lies beneath it; the native popup's
  // countdown, for one, covers its exit button exactly.
  label->raycastTarget = false;
  return label;
}

ui::Button* MakeButton(Node* parent, const char* name, const engine::Sprite& sprite, Vector2 position, Vector2 size) {
  Node* node = Node::Create(name, parent);
  Place(node, position, size);
  // Keeps the art's proportions whatever size is asked for. The wide button leaves this off and
  // stretches, so its 400 × 120 art can fill the shop's 232 × 84.
  node->AddComponent<ui::Image>(sprite)->preserveAspect = true;
  // Every button a player presses shrinks under the finger and bounces back.
  return node->AddComponent<Nubrix::Framework::UIButton>();
}

// A wide green button with its caption; the caption label is returned through `caption` when asked for.
ui::Button* MakeWideButton(Node* parent, const char* name, const PopupArt& art, const std::string& text,
                           Vector2 position, Vector2 size, float fontSize, ui::Label** caption = nullptr) {
  Node* node = Node::Create(name, parent);
  Place(node, position, size);
  node->AddComponent<ui::Image>(art.wideButton);
  auto* button = node->AddComponent<Nubrix::Framework::UIButton>();
  Node* textNode = Node::Create("Text", node);
  // The lift scales with the height: 6 units on a 120-high button, 4.2 on the shop's 84-high one.
  Stretch(textNode)->anchoredPosition = {0, size.y * 0.05f};  // over the face, above the art's bottom lip
  auto* label = textNode->AddComponent<ui::Label>(text);
  label->fontSize = fontSize;
  label->color = kInk;
  label->raycastTarget = false;
  if (caption) *caption = label;
  return button;
}

// The popup's root (inactive, full screen), its backdrop and its panel, which the popup scales on open and close.
template <class P>
P* MakePopupFrame(Node* parent, const PopupArt& art, Vector2 panelSize, const char* title, Node** panelOut) {
  // P must supply a static PopupName, isScaleBG and bgScale. The name is also the tail of the
  // template key used at registration, so root and key stay in step.
  Node* root = Node::Create(P::PopupName(), parent);
  // Deactivated before anything is added, so the popup component doesn't run while its builder is
  // still filling in buttons, images and data after this function returns.
  root->SetActive(false);
  Stretch(root);
  Node* backdrop = Node::Create("Backdrop", root);
  Stretch(backdrop);
  backdrop->AddComponent<ui::Image>(art.mask)->color = kBackdrop;
  Node* panel = Node::Create("Panel", root);
  Place(panel, {0, 0}, panelSize);
  panel->AddComponent<ui::Image>(art.panel)->raycastTarget = false;
  // For a 1200-high panel the band is 170 high and centred at y 515; the 1860-high shop gives
  // 263.5 and 798.25.
  MakeLabel(panel, "Title", title, {0, L::BandCenterY(panelSize.y)}, {panelSize.x - 300, L::BandHeight(panelSize.y)},
            L::kTitleFont, kTitle);
  auto* popup = root->AddComponent<P>();
  popup->isScaleBG = true;
  popup->bgScale = panel;
  *panelOut = panel;
  return popup;
}

// The list is an empty box here; the cards come from the template named by itemPrefab, the key
// MakeShopCard is registered under. The box is 8 × 174 + 7 × 6 = 1434 high, exactly eight cards
// with their gaps.
Node* MakeShop(Node* parent, const PopupArt& art, const std::shared_ptr<const ShopListItem>& shop) {
  Node* panel = nullptr;
  auto* popup = MakePopupFrame<PopupShop>(parent, art, L::kShopPanel, "SHOP", &panel);
  Node* list = Node::Create("Content", panel);
  Place(list, {0, L::kShopListCenterY}, L::kShopList);
  list->AddComponent<PopupListLayout>()->spacing = L::kCardSpacing;
  popup->contentRoot = list;
  popup->itemPrefab = kShopItemTemplate;
  popup->shopListItem = shop;
  popup->btnClose = MakeButton(panel, "BtnClose", art.close, L::ClosePosition(L::kShopPanel), L::kCloseSize);
  return popup->GetNode();
}

Node* MakeShopCard(Node* parent, const PopupArt& art) {
  Node* root = Node::Create("ShopItem", parent);
  // Only the size is given: the list's Arrange sets anchors, pivot and position, and reads this
  // height to place the next card.
  root->AddComponent<ui::Rect>()->sizeDelta = L::kCard;
  root->AddComponent<ui::Image>(art.card)->raycastTarget = false;
  auto* view = root->AddComponent<ShopItemView>();

  view->imgIcon = MakeImage(root, "Icon", {}, L::kCardIcon, {L::kCardIconSize, L::kCardIconSize});
  view->imgIcon->preserveAspect = true;
  // The text column runs from the icon slot to just left of the buy button, about -182 to 90, so
  // it is 272 wide and centred at -46. Moving the button or resizing the card moves the texts too.
  const float textWidth = L::kCardTextRight - L::kCardTextLeft;
  const float textX = (L::kCardTextLeft + L::kCardTextRight) / 2;
  view->txtName = MakeLabel(root, "Name", "", {textX, 47}, {textWidth, 56}, 36, kInk, engine::TextAlign::Left);
  view->txtDesc = MakeLabel(root, "Desc", "", {textX, -1}, {textWidth, 42}, 28, kSoftInk, engine::TextAlign::Left);
  MakeLabel(root, "LevelCaption", "LEVEL", {L::kCardTextLeft + 45, -49}, {90, 40}, 24, kSoftInk,
            engine::TextAlign::Left);
  // The number starts 100 units into the column, after the 90-wide caption and a gap of 10, and
  // its box ends at the column's right edge: width 172, centre about 4.
  view->txtLevelCard = MakeLabel(root, "Level", "0", {L::kCardTextLeft + 100 + (textWidth - 100) / 2, -49},
                                 {textWidth - 100, 40}, 30, kInk, engine::TextAlign::Left);
  // The card's own shape, darkened: a shade with the card's rounded corners. The buy button stays above it.
  Node* shade = Node::Create("Shade", root);
  Stretch(shade);
  auto* shadeImage = shade->AddComponent<ui::Image>(art.card);
  shadeImage->color = kShade;
  shadeImage->raycastTarget = false;
  view->shadowCard = shade;
  ui::Label* cost = nullptr;
  // Created after the shade: later siblings are drawn over earlier ones, so making it sooner would
  // put it in the dark.
  view->btnBuy = MakeWideButton(root, "BtnBuy", art, "", L::kBuyPosition, L::kBuySize, 32, &cost);
  view->txtCost = cost;

  // Runs last, when the card has its size. A card made without a parent, or under one with no list
  // layout, is left where its Rect starts. In the shop's list the second card goes to y -180, one
  // card plus the gap.
  if (parent)
    if (auto* layout = parent->GetComponent<PopupListLayout>()) layout->Arrange();
  return root;
}

// The arrows are centred at ±365 and 110 wide, so they begin at 310, clear of the picture's edge
// at 270. Lock and ribbon are made after the picture so that they draw over it, each as one group
// node.
Node* MakeSkinGallery(Node* parent, const PopupArt& art, const std::shared_ptr<const TargetLevelConfig>& levels) {
  Node* panel = nullptr;
  auto* popup = MakePopupFrame<PopupSkin>(parent, art, L::kSkinPanel, "SKINS", &panel);
  popup->targetLevelConfig = levels;
  popup->btnClose = MakeButton(panel, "BtnClose", art.close, L::ClosePosition(L::kSkinPanel), L::kCloseSize);

  popup->skinImage = MakeImage(panel, "Skin", {}, {0, L::kSkinImageY}, L::kSkinImage);
  popup->skinImage->preserveAspect = true;
  popup->btnLeft = MakeButton(panel, "BtnLeft", art.arrowLeft, {-L::kArrowX, L::kSkinImageY}, L::kArrowSize);
  popup->btnRight = MakeButton(panel, "BtnRight", art.arrowRight, {L::kArrowX, L::kSkinImageY}, L::kArrowSize);

  // Locked: the skin under a dark disc with its word on it.
  Node* locked = Node::Create("Locked", panel);
  Place(locked, {0, L::kSkinImageY}, L::kSkinImage);
  MakeImage(locked, "Shade", art.knob, {0, 0}, L::kSkinImage * 0.9f, kLockShade);
  MakeLabel(locked, "Text", "LOCKED", {0, 0}, {L::kSkinImage.x, 110}, 80, kTitle);
  popup->lockedGroup = locked;

  // Selected: a ribbon over the top of the skin.
  Node* inUse = Node::Create("Selected", panel);
  // 95 + 270 - 20 puts the centre at 345, so the 96-high ribbon runs from 297 to 393 and straddles
  // the picture's top edge at 365.
  Place(inUse, {0, L::kSkinImageY + L::kSkinImage.y / 2 - 20}, {320, 96});
  MakeImage(inUse, "Ribbon", art.wideButton, {0, 0}, {320, 96});
  MakeLabel(inUse, "Text", "IN USE", {0, 4}, {320, 96}, 44, kInk);
  popup->unlockedGroup = inUse;

  popup->txtName = MakeLabel(panel, "Caption", "", {0, L::kSkinCaptionY}, {600, 100}, 76, kInk);
  popup->btnSelect = MakeWideButton(panel, "BtnSelect", art, "SELECT", {0, L::kSelectY}, L::kWideButton, 56);
  return popup->GetNode();
}

// There is no corner close button here: the wide GREAT! button is handed to the popup as btnClose.
Node* MakeNewSkin(Node* parent, const PopupArt& art, const std::shared_ptr<const TargetLevelConfig>& levels) {
  Node* panel = nullptr;
  auto* popup = MakePopupFrame<PopupNewSkin>(parent, art, L::kSkinPanel, "NEW SKIN!", &panel);
  popup->targetLevelConfig = levels;
  popup->imgSkin = MakeImage(panel, "Skin", {}, {0, L::kNewSkinImageY}, L::kNewSkinImage);
  popup->imgSkin->preserveAspect = true;
  // The new art breathes, to draw the eye to it.
  popup->imgSkin->GetNode()->AddComponent<EffectUiBlink>()->intensity = 0.06f;
  MakeLabel(panel, "Hint", "Wear it from the Skins button", {0, -295}, {760, 70}, 40, kSoftInk);
  popup->btnClose = MakeWideButton(panel, "BtnClose", art, "GREAT!", {0, L::kSelectY}, L::kWideButton, 60);
  return popup->GetNode();
}

// The special-skin offer: the skin, a pulsing claim button (the pulse on a holder, so the press can still shrink the
// button itself) and a close button that appears 3 s after each opening.
Node* MakeRewardSkin(Node* parent, const PopupArt& art, const std::shared_ptr<const TargetLevelConfig>& levels) {
  Node* panel = nullptr;
  auto* popup = MakePopupFrame<PopupRewardSkin>(parent, art, L::kSkinPanel, "SPECIAL SKIN", &panel);
  popup->btnClose = MakeButton(panel, "BtnClose", art.close, L::ClosePosition(L::kSkinPanel), L::kCloseSize);
  engine::Sprite skin;
  // The special skin's picture is chosen once, while the popup is built. Null levels, or a list
  // too short to hold the index, leave the sprite empty instead of reading past the end: an index
  // of 5, say, needs at least six records.
  if (levels && static_cast<int>(levels->levels.size()) > PopupRewardSkin::kSpecialSkinIndex)
    skin = levels->levels[PopupRewardSkin::kSpecialSkinIndex].artX1;
  ui::Image* image = MakeImage(panel, "Skin", skin, {0, L::kNewSkinImageY + 20}, {520, 520});
  image->preserveAspect = true;
  image->GetNode()->AddComponent<EffectUiBlink>()->intensity = 0.06f;
  MakeLabel(panel, "Hint", "Watch a video to own this skin", {0, -265}, {760, 70}, 44, kSoftInk);
  Node* pulse = Node::Create("ClaimPulse", panel);
  Place(pulse, {0, L::kSelectY}, L::kWideButton);
  pulse->AddComponent<EffectButton>()->typeButton = TypeButton::Type1;
  popup->btnClaim = MakeWideButton(pulse, "BtnClaim", art, "CLAIM", {0, 0}, L::kWideButton, 60);
  return popup->GetNode();
}

// A volume slider standing at `volume`: the frame takes presses and drags, the fill and the knob follow the value.
ui::Slider* MakeVolumeSlider(Node* parent, const char* name, const PopupArt& art, float y, float volume) {
  Node* node = Node::Create(name, parent);
  Place(node, {0, y}, L::kSliderSize);
  node->AddComponent<ui::Image>(art.sliderFrame);
  Node* fillNode = Node::Create("Fill", node);
  // On a stretched Rect, -16 means 8 units off each side, so the fill is 644 × 56 inside the 660 ×
  // 72 frame.
  Stretch(fillNode)->sizeDelta = {-16, -16};  // inside the frame's border
  auto* fill = fillNode->AddComponent<ui::Image>(art.sliderFill);
  fill->raycastTarget = false;
  Node* knobNode = Node::Create("Knob", node);
  auto* knobRect = knobNode->AddComponent<ui::Rect>();
  knobRect->sizeDelta = {L::kKnobSize, L::kKnobSize};
  knobNode->AddComponent<ui::Image>(art.knob)->raycastTarget = false;
  auto* slider = node->AddComponent<ui::Slider>();
  slider->fillImage = fill;
  slider->handleRect = knobRect;
  // Set last, once fill and knob are attached, and without notifying, because showing the stored
  // volume isn't a change by the player.
  slider->SetValueWithoutNotify(volume);
  return slider;
}

// The stored volumes, read when the settings are first made, so the sliders tell the truth after a restart.
float StoredVolume(bool music) {
  // With an audio manager present its current volumes are used; without one the values come from
  // Prefs under the manager's keys, with kDefaultVolume when nothing is stored.
  if (AudioManager* audio = AudioManager::Instance.Get()) return music ? audio->BgmVolume() : audio->SfxVolume();
  return engine::Prefs::GetFloat(music ? AudioManager::BGM_VOLUME_KEY : AudioManager::SFX_VOLUME_KEY,
                                 AudioManager::kDefaultVolume);
}

Node* MakeSettings(Node* parent, const PopupArt& art) {
  Node* panel = nullptr;
  auto* popup = MakePopupFrame<PopupSetting>(parent, art, L::kSettingPanel, "SETTINGS", &panel);
  popup->btnClose = MakeButton(panel, "BtnClose", art.close, L::ClosePosition(L::kSettingPanel), L::kCloseSize);
  // Half the slider's width to the left plus half the label's: -330 + 200 = -130, so the 400-wide
  // label begins at -330, flush with the slider.
  const float labelX = -L::kSliderSize.x / 2 + 200;
  MakeLabel(panel, "MusicLabel", "MUSIC", {labelX, L::kMusicLabelY}, {400, 80}, 56, kInk, engine::TextAlign::Left);
  popup->sliderBgm = MakeVolumeSlider(panel, "SliderBgm", art, L::kMusicSliderY, StoredVolume(true));
  MakeLabel(panel, "SoundLabel", "SOUND", {labelX, L::kSoundLabelY}, {400, 80}, 56, kInk, engine::TextAlign::Left);
  popup->sliderSfx = MakeVolumeSlider(panel, "SliderSfx", art, L::kSoundSliderY, StoredVolume(false));
  // The MREC placement: the MREC over the place (its top edge is the place's anchored y), or a native block there.
  Node* place = Node::Create("MrecPlace", panel);
  Place(place, {0, L::kMrecTopY}, L::kMrecPlace)->pivot = {0.5f, 1};
  auto* mrec = panel->AddComponent<ShowMrect>();
  mrec->visualAdsPlace = place->GetComponent<ui::Rect>();
  // The native view is centred on its position, so half its height is taken off: 40 - 310 = -270
  // puts its top edge level with the place's.
  mrec->adsNative = BuildNativeAdView(panel, NativeAdLayout::Block, {0.5f, 0.5f},
                                      {0, L::kMrecTopY - L::kMrecNative.y / 2}, L::kMrecNative, false);
  return popup->GetNode();
}

// The open-game ad: a native ad block on the panel; the countdown sits where the exit button appears after it.
Node* MakePopupNative(Node* parent, const PopupArt& art) {
  Node* panel = nullptr;
  auto* popup = MakePopupFrame<PopupNative>(parent, art, L::kNativePanel, "SPONSORED", &panel);
  BuildNativeAdView(panel, NativeAdLayout::Block, {0.5f, 0.5f}, {0, L::kNativeBlockY}, L::kNativeBlock);
  popup->buttonExit = MakeButton(panel, "ButtonExit", art.close, L::ClosePosition(L::kNativePanel), L::kCloseSize);
  popup->textButton =
      MakeLabel(panel, "TextButton", "3", L::ClosePosition(L::kNativePanel), L::kCloseSize, L::kTitleFont, kTitle);
  return popup->GetNode();
}

// Dark, full screen, and it takes the pointer: nothing can be pressed while a popup closes under it.
Node* MakeMaskClose(Node* parent, const PopupArt& art) {
  Node* root = Node::Create("MaskClose", parent);
  Stretch(root);
  root->AddComponent<ui::Image>(art.mask)->color = kMask;
  root->AddComponent<Nubrix::Framework::Mask>();
  return root;
}

// The fingertip is the pivot, so the hand lands on its anchor at any scale; it presses gently towards it for ever.
Node* MakeHand(Node* parent, const PopupArt& art) {
  Node* root = Node::Create("Hand", parent);
  auto* rect = root->AddComponent<ui::Rect>();
  rect->sizeDelta = L::kHandSize;
  // The fingertip is counted from the top of the art but a pivot's y from the bottom, so (65, 8)
  // of 160 becomes about (0.406, 0.95).
  rect->pivot = L::kHandPivot;
  Node* picture = Node::Create("Art", root);
  // Child and root share the pivot, so scaling the picture leaves the fingertip fixed. The
  // animation sits on the child, which leaves the root's own scale free for whoever places the
  // hand.
  Stretch(picture)->pivot = L::kHandPivot;
  picture->AddComponent<ui::Image>(art.hand)->raycastTarget = false;
  auto* press = picture->AddComponent<engine::TweenAnimation>();
  press->kind = engine::TweenAnimation::Kind::Scale;
  press->endValue = {0.86f, 0.86f, 1};
  press->duration = 0.45f;
  press->ease = engine::tween::Ease::InOutSine;
  press->loops = -1;
  press->loopType = engine::tween::LoopType::Yoyo;
  press->ignoreTimeScale = true;
  return root;
}

}  // namespace

void RegisterPopupTemplates(engine::Engine& engine, std::shared_ptr<const TargetLevelConfig> levels,
                            std::shared_ptr<const ShopListItem> shop) {
  // Held by shared pointer and captured by value, so the sprites outlive this function for as long
  // as a registered builder holds them; the same goes for levels and shop.
  auto art = std::make_shared<const PopupArt>(PopupArt::Load());
  engine.RegisterTemplate("Popups/" + PopupShop::PopupName(),
                          [art, shop](Node* parent) { return MakeShop(parent, *art, shop); });
  engine.RegisterTemplate(kShopItemTemplate, [art](Node* parent) { return MakeShopCard(parent, *art); });
  engine.RegisterTemplate("Popups/" + PopupSkin::PopupName(),
                          [art, levels](Node* parent) { return MakeSkinGallery(parent, *art, levels); });
  engine.RegisterTemplate("Popups/" + PopupNewSkin::PopupName(),
                          [art, levels](Node* parent) { return MakeNewSkin(parent, *art, levels); });
  engine.RegisterTemplate("Popups/" + PopupRewardSkin::PopupName(),
                          [art, levels](Node* parent) { return MakeRewardSkin(parent, *art, levels); });
  engine.RegisterTemplate("Popups/" + PopupSetting::PopupName(),
                          [art](Node* parent) { return MakeSettings(parent, *art); });
  engine.RegisterTemplate("Popups/" + PopupNative::PopupName(),
                          [art](Node* parent) { return MakePopupNative(parent, *art); });
  engine.RegisterTemplate("Popups/MaskClose", [art](Node* parent) { return MakeMaskClose(parent, *art); });
  engine.RegisterTemplate(kTutorialHandTemplate, [art](Node* parent) { return MakeHand(parent, *art); });
}

}  // namespace app
