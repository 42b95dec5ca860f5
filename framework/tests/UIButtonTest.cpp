// The press animation of UIButton, driven by the finger through the engine's input step.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"
#include "framework/UIButton.h"
#include "tests/support/UiHelpers.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

using engine::Node;
using engine::Vector3;
using Nubrix::Framework::UIButton;
namespace ui = engine::ui;

namespace {

// Compares each axis on its own. A tolerance of 0 demands that the scale was never touched.
void ExpectScale(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A button of scale (2, 2, 2) in the middle of the screen. The game's time scale is 0 throughout: the press
// animation runs on real time.
class UIButtonTest : public ::testing::Test {
 protected:
  UIButtonTest() {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    node = Node::Create("Button", canvas);
    node->AddComponent<ui::Rect>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{}, engine::Vector2{100, 50});
    image = node->AddComponent<ui::Image>();
    // Set before the UIButton is added, because the button takes its default scale from the node.
    node->SetLocalScale({2, 2, 2});
    button = node->AddComponent<UIButton>();
    button->onButtonDown.AddListener([this] { ++downs; });
    button->onClick.AddListener([this] { ++clicks; });
    engine::Time::SetTimeScale(0);
  }

  // The finger event is only handled by the input system during a step, so each helper runs one
  // frame.
  void Down() {
    w.Engine().System<engine::InputSystem>().FingerDown(0, testworld::NodeCenter(node));
    w.Step();
  }
  void Up() {
    w.Engine().System<engine::InputSystem>().FingerUp(0, testworld::NodeCenter(node));
    w.Step();
  }

  testworld::TestWorld w;
  Node* node = nullptr;
  ui::Image* image = nullptr;
  UIButton* button = nullptr;
  int downs = 0;
  int clicks = 0;
};

TEST_F(UIButtonTest, PressesToTheSmallerScaleAndBouncesBackOnRelease) {
  ExpectScale(button->vec3Default, {2, 2, 2});
  // The pressed scale is 0.92 of the default in x and y, 2 * 0.92 = 1.84, while z becomes 1.
  ExpectScale(button->vec3Scale, {1.84f, 1.84f, 1});
  EXPECT_EQ(button->pressedColor, (engine::Color{0.57f, 0.57f, 0.57f, 1}));

  Down();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(image->Tint(), button->pressedColor);
  w.Advance(0.11);
  ExpectScale(node->LocalScale(), {1.84f, 1.84f, 1});

  Up();
  EXPECT_EQ(clicks, 1);  // the standard button's click is kept
  w.Advance(0.2);
  // Only checks that the bounce has left the pressed scale. At about 0.51 s after the release it
  // must have settled on the default.
  EXPECT_GT(node->LocalScale().x, 1.84f);
  w.Advance(0.31);
  ExpectScale(node->LocalScale(), {2, 2, 2});
  EXPECT_EQ(downs, 1);
}

TEST_F(UIButtonTest, ANonInteractableButtonDoesNotAnimateButStillReportsThePress) {
  button->SetInteractable(false);
  Down();
  w.Advance(0.2);
  Up();
  w.Advance(0.6);
  // onButtonDown fires even when the button is not interactable, while the click is suppressed.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
  ExpectScale(node->LocalScale(), {2, 2, 2}, 0);
  // The release must not have created a bounce tween either.
  EXPECT_FALSE(button->tweenScaleToDefault);
}

TEST_F(UIButtonTest, APressDuringTheBounceStartsFromTheScaleReached) {
  Down();
  w.Advance(0.11);
  Up();
  w.Advance(0.15);
  // Partway through the bounce, so the value differs from both the pressed and the default scale.
  const Vector3 reached = node->LocalScale();
  ASSERT_GT(reached.x, 1.9f);

  Down();  // the press is handled in this frame's input step; its tween moves from the next frame
  ExpectScale(node->LocalScale(), reached);
  const double dt = 1.0 / 60;
  w.Step(dt);
  // The expected scale after one frame is the reached scale moved by k towards the pressed one,
  // where k is the eased share dt / duration. A tween starting from the default scale would give
  // another value.
  const float k = engine::tween::Evaluate(engine::tween::kDefaultEase, static_cast<float>(dt / button->duration));
  ExpectScale(node->LocalScale(), reached + (button->vec3Scale - reached) * k, 1e-3f);
  // Together with the frame above this is longer than the press animation, which must end on the
  // exact pressed scale.
  w.Advance(0.1);
  ExpectScale(node->LocalScale(), {1.84f, 1.84f, 1});
}

TEST_F(UIButtonTest, WithoutIsScaleOnlyThePressIsReported) {
  // Switches off the animation only: the press and the click are both still reported, and the
  // scale stays exactly at its default.
  button->isScale = false;
  Down();
  Up();
  w.Advance(0.6);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  ExpectScale(node->LocalScale(), {2, 2, 2}, 0);
}

}  // namespace
