#include "app/scenes/GameHud.h"

#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/UIManager.h"
#include "game/UIGame/ButtonAutoClick.h"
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

ui::Rect* Place(Node* node, const WidgetContent& w) {
  return node->AddComponent<ui::Rect>(w.anchor, w.position, w.size);
}

// HUD texts only show; they never take the pointer from a button under them.
ui::Label* MakeLabel(Node* parent, const char* name, const WidgetContent& w, engine::Color color) {
  Node* node = Node::Create(name, parent);
  Place(node, w);
  auto* label = node->AddComponent<ui::Label>();
  label->fontSize = w.fontSize;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

ui::Button* MakeButton(Node* parent, const char* name, const WidgetContent& w, const std::string& baseSprite) {
  Node* node = Node::Create(name, parent);
  Place(node, w);
  node->AddComponent<ui::Image>(engine::Sprite::Load(baseSprite));
  auto* button = node->AddComponent<ui::Button>();
  Node* icon = Node::Create(names::kIcon, node);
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

}  // namespace

engine::Node* BuildHud(const SceneContent& scene) {
  const auto& hud = scene.hud;
  Node* root = Node::Create(names::kHud);
  root->AddComponent<ui::Canvas>();
  root->AddComponent<ui::CanvasScaler>()->referenceResolution = hud.referenceResolution;

  // First child, so every other HUD element draws over the floating texts.
  Node* texts = Node::Create(names::kFloatingTexts, root);
  texts->AddComponent<ui::Rect>()->Stretch();

  ui::Label* score = MakeLabel(root, names::kScore, hud.score, kScoreColor);
  ui::Label* perClick = MakeLabel(root, names::kScorePerClick, hud.scorePerClick, kStatColor);
  ui::Label* perSecond = MakeLabel(root, names::kScorePerSecond, hud.scorePerSecond, kStatColor);

  Node* bar = Node::Create(names::kPowerBar, root);
  Place(bar, hud.powerBar);
  bar->AddComponent<ui::Image>(engine::Sprite::Load(hud.barFrame))->raycastTarget = false;
  Node* fillNode = Node::Create(names::kPowerFill, bar);
  auto* fillRect = fillNode->AddComponent<ui::Rect>();
  fillRect->Stretch();
  fillRect->sizeDelta = kFillInset;
  auto* fill = fillNode->AddComponent<ui::Image>(engine::Sprite::Load(hud.barFill));
  fill->raycastTarget = false;
  fill->SetFillAmount(0);
  ui::Label* multiplier = MakeLabel(root, names::kMultiplier, hud.multiplier, kMultiplierColor);
  auto* slider = bar->AddComponent<PowerSliderController>();
  slider->fillImage = fill;
  slider->multiplierText = multiplier;
  slider->increasePerClick = scene.increasePerClick;
  slider->decreaseSpeed = scene.decreaseSpeed;

  Node* countdownNode = Node::Create(names::kTextAutoClick, root);
  Place(countdownNode, hud.autoClickText);
  auto* group = countdownNode->AddComponent<ui::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  auto* countdownLabel = countdownNode->AddComponent<ui::Label>();
  countdownLabel->fontSize = hud.autoClickText.fontSize;
  countdownLabel->color = kCountdownColor;
  countdownLabel->raycastTarget = false;
  auto* countdown = countdownNode->AddComponent<TextAutoClick>();

  ui::Button* settings = MakeButton(root, names::kBtnSetting, hud.settings, hud.buttonSprite);
  ui::Button* shop = MakeButton(root, names::kBtnShop, hud.shop, hud.buttonSprite);
  ui::Button* skins = MakeButton(root, names::kBtnSkin, hud.skins, hud.buttonSprite);
  ui::Button* reward = MakeButton(root, names::kBtnReward, hud.reward, hud.buttonSprite);
  reward->GetNode()->AddComponent<engine::Animator>(RewardAnimations());
  reward->GetNode()->AddComponent<ButtonAutoClick>();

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
