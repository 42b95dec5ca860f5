// EffectButton and EffectUiBlink through the frame loop; hover goes through the finger and the event system.
#include <gtest/gtest.h>

#include "game/Effects/EffectButton.h"
#include "game/Effects/EffectUiBlink.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

using engine::Node;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

void ExpectUniform(Vector3 s, float expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(s.x, expected, tolerance);
  EXPECT_NEAR(s.y, expected, tolerance);
  EXPECT_NEAR(s.z, expected, tolerance);
}

class ButtonEffects : public ::testing::Test {
 protected:
  ButtonEffects() {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    holder = Node::Create("Holder", canvas);
  }

  // A button with the effect, configured before its node becomes active.
  EffectButton* MakeButton(TypeButton type) {
    holder->SetActive(false);
    node = Node::Create("Button", holder);
    node->AddComponent<ui::Rect>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{}, engine::Vector2{200, 100});
    node->AddComponent<ui::Image>();
    button = node->AddComponent<ui::Button>();
    EffectButton* effect = node->AddComponent<EffectButton>();
    effect->typeButton = type;
    holder->SetActive(true);
    return effect;
  }
  engine::InputSystem& In() { return w.Engine().System<engine::InputSystem>(); }

  testworld::TestWorld w;
  Node* holder = nullptr;
  Node* node = nullptr;
  ui::Button* button = nullptr;
};

TEST_F(ButtonEffects, Type1PulsesEndlesslyBetweenItsScaleAndMaxScale) {
  EffectButton* e = MakeButton(TypeButton::Type1);
  ExpectUniform(e->originalScale, 1);
  w.Advance(0.25);
  ExpectUniform(node->LocalScale(), 1.025f);  // in-out-sine is halfway at half time
  w.Advance(0.25);
  ExpectUniform(node->LocalScale(), 1.05f);
  w.Advance(0.5);
  ExpectUniform(node->LocalScale(), 1);
  w.Advance(10.5);
  ExpectUniform(node->LocalScale(), 1.05f);

  // Hovering does nothing to a pulsing button.
  In().FingerDown(0, testworld::NodeCenter(node));
  w.Step();
  EXPECT_FALSE(e->scaleRoutine);
}

TEST_F(ButtonEffects, Type1StartsAFreshPulseOnEveryEnable) {
  MakeButton(TypeButton::Type1);
  w.Advance(0.35);
  holder->SetActive(false);
  w.Advance(0.3);
  holder->SetActive(true);
  ExpectUniform(node->LocalScale(), 1, 0);
  EXPECT_EQ(w.Engine().Tweens().ActiveCount(), 1);  // the old pulse does not run on beside it
  w.Advance(0.5);
  ExpectUniform(node->LocalScale(), 1.05f);
}

TEST_F(ButtonEffects, Type2ShrinksUnderThePointerAndLeavingHalfwayReversesFromTheScaleReached) {
  EffectButton* e = MakeButton(TypeButton::Type2);
  EXPECT_EQ(w.Engine().Tweens().ActiveCount(), 0);  // no pulse
  In().FingerDown(0, testworld::NodeCenter(node));  // enter
  w.Step();
  EXPECT_TRUE(e->scaleRoutine);
  w.Advance(0.1);
  ExpectUniform(node->LocalScale(), 0.99f);  // halfway to 0.98

  In().FingerMove(0, {5, 5});  // off the button: exit
  w.Step();
  ExpectUniform(node->LocalScale(), 0.99f);
  w.Advance(0.05);
  ExpectUniform(node->LocalScale(), 0.99f + 0.01f * 0.25f);
  w.Advance(0.17);  // past scaleDuration: the exact target
  EXPECT_EQ(node->LocalScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(e->scaleRoutine);

  // The change follows the game's time scale.
  In().FingerMove(0, testworld::NodeCenter(node));
  w.Step();
  engine::Time::SetTimeScale(0);
  w.Advance(1);
  ExpectUniform(node->LocalScale(), 1);
  engine::Time::SetTimeScale(1);
  w.Advance(0.25);
  EXPECT_EQ(node->LocalScale(), e->hoverScale2);
}

TEST_F(ButtonEffects, AClickLocksTheButtonForTheGivenGameSeconds) {
  EffectButton* e = MakeButton(TypeButton::Type2);
  engine::Time::SetTimeScale(0.5f);
  e->OnButtonClicked(1);
  EXPECT_FALSE(button->Interactable());
  w.Advance(1);
  e->OnButtonClicked(5);  // ignored while locked
  w.Advance(0.95);
  EXPECT_FALSE(button->Interactable());
  w.Advance(0.1);
  EXPECT_TRUE(button->Interactable());
  EXPECT_FALSE(e->cooldownRoutine);

  e->OnButtonClicked(1);
  EXPECT_FALSE(button->Interactable());
  holder->SetActive(false);  // the wait ends with the node; the button must not stay locked
  EXPECT_TRUE(button->Interactable());
  holder->SetActive(true);
  e->OnButtonClicked(0.5f);
  EXPECT_FALSE(button->Interactable());
}

TEST(EffectUiBlinkTest, BreathesBetweenItsScaleAndNinetyPercentAndStopsAtExactlyOne) {
  testworld::TestWorld w;
  Node* node = Node::Create("Badge");
  auto* blink = node->AddComponent<EffectUiBlink>();
  EXPECT_EQ(blink->uiElement.Get(), node);
  w.Step();  // first active: the blink starts, moving from the next frame
  w.Advance(0.5);
  ExpectUniform(node->LocalScale(), 0.9f);
  w.Advance(0.25);
  ExpectUniform(node->LocalScale(), 0.95f);
  w.Advance(0.25);
  ExpectUniform(node->LocalScale(), 1);
  w.Advance(20.5);
  ExpectUniform(node->LocalScale(), 0.9f);
  w.Advance(0.2);

  blink->StopBlink();
  EXPECT_EQ(node->LocalScale(), Vector3(1, 1, 1));
  w.Advance(0.6);
  EXPECT_EQ(node->LocalScale(), Vector3(1, 1, 1));
}

}  // namespace
