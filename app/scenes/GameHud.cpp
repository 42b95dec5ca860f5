#include "app/scenes/GameHud.h"

#include <string>

#include "framework/UIButton.h"
#include "game/Effects/EffectButton.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/UIManager.h"
#include "game/UIGame/ButtonAutoClick.h"
#include "game/UIGame/ShowNotification.h"
#include "game/UIGame/TextAutoClick.h"
#include "engine/Animator.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "app/scenes/SceneNames.h"

namespace app {
namespace {

using engine::Node;
namespace ui = engine::ui;

constexpr engine::Color kScoreColor{1, 1, 1, 1};
constexpr engine::Color kStatColor{0.80f, 0.90f, 1.0f, 1};
constexpr engine::Color kMultiplierColor{1.0f, 0.84f, 0.25f, 1};
constexpr engine::Color kCountdownColor{1.0f, 0.95f, 0.6f, 1};
// The bar's fill sits inside the frame's border.
constexpr engine::Vector2 kFillInset{-16, -16};
constexpr float kRewardLockSeconds = 1.0f;
constexpr int kNotificationSortingOrder = 30;  // above the screens (10) and the tutorial (20)
constexpr engine::Vector2 kNotificationPosition{0, -470};
constexpr engine::Vector2 kNotificationSize{900, 120};
constexpr float kNotificationFont = 52;
constexpr engine::Color kNotificationBack{0.08f, 0.05f, 0.16f, 0.88f};
constexpr engine::Color kNotificationInk{1.0f, 0.92f, 0.45f, 1};

ui::Rect* PlaceWidget(Node* node, const WidgetContent& w) {
  return node->AddComponent<ui::Rect>(w.anchor, w.position, w.size);
}

// HUD texts only show; they never take the pointer from a button under them.
ui::Label* HudLabel(Node* parent, const char* name, const WidgetContent& w, engine::Color color) {
  Node* node = Node::Create(name, parent);
  PlaceWidget(node, w);
  auto* label = node->AddComponent<ui::Label>();
  label->fontSize = w.fontSize;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

// The button's face (its art and icon) on `face`, which is the button's own node unless the face is to move on
// its own (the reward button's animation).
ui::Button* HudButton(Node* parent, const char* name, const WidgetContent& w, const std::string& baseSprite,
                      Node** faceOut = nullptr) {
  Node* node = Node::Create(name, parent);
  PlaceWidget(node, w);
  Node* face = node;
  if (faceOut) {
    face = Node::Create(std::string(name) + "Face", node);
    face->AddComponent<ui::Rect>()->Stretch();
    *faceOut = face;
  }
  face->AddComponent<ui::Image>(engine::Sprite::Load(baseSprite));
  // Every button a player presses shrinks under the finger and bounces back.
  auto* button = node->AddComponent<Nubrix::Framework::UIButton>();
  Node* icon = Node::Create(names::kIcon, face);
  auto* iconRect = icon->AddComponent<ui::Rect>();
  iconRect->SetAnchors({0.18f, 0.18f}, {0.82f, 0.82f});
  iconRect->sizeDelta = {0, 0};
  icon->AddComponent<ui::Image>(engine::Sprite::Load(w.icon))->raycastTarget = false;
  return button;
}

// "IdleReward": a slow breath, the state it rests in. "ScaleReward": a pop when the power bar is nearly full,
// back to idle when done.
engine::AnimatorController RewardAnimations() {
  engine::AnimatorController c;
  c.defaultState = "IdleReward";
  c.states.push_back({.name = "IdleReward",
                      .length = 1.6f,
                      .loop = true,
                      .exitTo = "",
                      .scaleKeys = {{0.0f, 1.0f}, {0.8f, 1.06f}, {1.6f, 1.0f}}});
  c.states.push_back({.name = "ScaleReward",
                      .length = 0.6f,
                      .loop = false,
                      .exitTo = "IdleReward",
                      .scaleKeys = {{0.0f, 1.0f}, {0.15f, 1.25f}, {0.3f, 0.95f}, {0.45f, 1.12f}, {0.6f, 1.0f}}});
  c.transitions.push_back({engine::Animator::kAnyState, "IdleReward", "IdleReward"});
  c.transitions.push_back({engine::Animator::kAnyState, "ScaleReward", "ScaleReward"});
  return c;
}

// The notice banner near the top, on a canvas of its own above the screens and the tutorial (a notice may come as
// a screen opens): a dark pill with one line, faded in and out by ShowNotification.
void BuildNotification(engine::Vector2 referenceResolution) {
  Node* root = Node::Create(names::kNotification);
  root->AddComponent<ui::Canvas>()->sortingOrder = kNotificationSortingOrder;
  root->AddComponent<ui::CanvasScaler>()->referenceResolution = referenceResolution;
  Node* banner = Node::Create(names::kNotificationBanner, root);
  banner->AddComponent<ui::Rect>(engine::Vector2{0.5f, 1.0f}, kNotificationPosition, kNotificationSize);
  auto* group = banner->AddComponent<ui::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  group->SetAlpha(0);
  auto* back = banner->AddComponent<ui::Image>();
  back->color = kNotificationBack;
  back->raycastTarget = false;
  Node* textNode = Node::Create(names::kNotificationText, banner);
  textNode->AddComponent<ui::Rect>()->Stretch();
  auto* text = textNode->AddComponent<ui::Label>();
  text->fontSize = kNotificationFont;
  text->color = kNotificationInk;
  text->raycastTarget = false;
  banner->AddComponent<ShowNotification>()->text_content = text;
}

}  // namespace

engine::Node* BuildHud(const SceneContent& scene) {
  const auto& hud = scene.hud;
  Node* root = Node::Create(names::kHud);
  root->AddComponent<ui::Canvas>();
  root->AddComponent<ui::CanvasScaler>()->referenceResolution = hud.referenceResolution;

  // First child, so every other HUD element draws over the floating texts.
  Node* texts = Node::Create(names::kFloatingTexts, root);
  texts->AddComponent<ui::Rect>()->Stretch();

  ui::Label* score = HudLabel(root, names::kScore, hud.score, kScoreColor);
  ui::Label* perClick = HudLabel(root, names::kScorePerClick, hud.scorePerClick, kStatColor);
  ui::Label* perSecond = HudLabel(root, names::kScorePerSecond, hud.scorePerSecond, kStatColor);

  Node* bar = Node::Create(names::kPowerBar, root);
  PlaceWidget(bar, hud.powerBar);
  bar->AddComponent<ui::Image>(engine::Sprite::Load(hud.barFrame))->raycastTarget = false;
  Node* fillNode = Node::Create(names::kPowerFill, bar);
  auto* fillRect = fillNode->AddComponent<ui::Rect>();
  fillRect->Stretch();
  fillRect->sizeDelta = kFillInset;
  auto* fill = fillNode->AddComponent<ui::Image>(engine::Sprite::Load(hud.barFill));
  fill->raycastTarget = false;
  fill->SetFillAmount(0);
  ui::Label* multiplier = HudLabel(root, names::kMultiplier, hud.multiplier, kMultiplierColor);
  auto* slider = bar->AddComponent<PowerSliderController>();
  slider->fillImage = fill;
  slider->multiplierText = multiplier;
  slider->increasePerClick = scene.increasePerClick;
  slider->decreaseSpeed = scene.decreaseSpeed;

  Node* countdownNode = Node::Create(names::kTextAutoClick, root);
  PlaceWidget(countdownNode, hud.autoClickText);
  auto* group = countdownNode->AddComponent<ui::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  auto* countdownLabel = countdownNode->AddComponent<ui::Label>();
  countdownLabel->fontSize = hud.autoClickText.fontSize;
  countdownLabel->color = kCountdownColor;
  countdownLabel->raycastTarget = false;
  auto* countdown = countdownNode->AddComponent<TextAutoClick>();

  ui::Button* settings = HudButton(root, names::kBtnSetting, hud.settings, hud.buttonSprite);
  ui::Button* shop = HudButton(root, names::kBtnShop, hud.shop, hud.buttonSprite);
  ui::Button* skins = HudButton(root, names::kBtnSkin, hud.skins, hud.buttonSprite);
  // The reward button's idle breath and its pop move its face; the press and the hover move the button, so the
  // two never fight over one scale.
  Node* rewardFace = nullptr;
  ui::Button* reward = HudButton(root, names::kBtnReward, hud.reward, hud.buttonSprite, &rewardFace);
  rewardFace->AddComponent<engine::Animator>(RewardAnimations());
  reward->GetNode()->AddComponent<ButtonAutoClick>();
  // After a press the button rests a moment: the ad is on its way, and the greyed button says the press was taken.
  auto* effect = reward->GetNode()->AddComponent<EffectButton>();
  effect->typeButton = TypeButton::Type2;
  reward->onClick.AddListener(effect, [effect] { effect->OnButtonClicked(kRewardLockSeconds); });

  BuildNotification(hud.referenceResolution);

  auto* manager = root->AddComponent<UIManager>();
  manager->scoreText = score;
  manager->scorePerClickText = perClick;
  manager->scorePerSecondText = perSecond;
  manager->timeAutoClick = scene.timeAutoClick;
  manager->textAutoClick = countdown;
  manager->btnShop = shop;
  manager->btnSetting = settings;
  manager->btnSkin = skins;
  manager->btnAutoClick = reward;
  return texts;
}

}  // namespace app
