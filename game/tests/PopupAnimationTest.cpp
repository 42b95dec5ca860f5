// A popup's intro and outro lists, configured with UIAnimationConfig entries.
#include <gtest/gtest.h>

#include "framework/Popup/PopupManager.h"
#include "framework/Popup/PopupOf.h"
#include "game/Popup/UIAnimationConfig.h"
#include "tests/support/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/TweenAnimation.h"

using engine::Node;

namespace {

// No panel, isOutro set: the popup closes 0.7 s (real) after Dismiss. Its title grows from 1 to 2 in 0.4 s
// after a start delay of 0.2 s on game time.
class PopupAnimated : public Nubrix::Framework::PopupOf<PopupAnimated> {};

// The defaults give a reversed outro that starts after the tween's own 0.2 s delay.
struct Outro {
  bool playBackwards = true;
  float timeDelay = 0;
};

// The template keeps a pointer to this object, so a World must stay where it was constructed. The
// title exists only after the first Show has run the template; calling Title() earlier would
// dereference null.
struct World {
  testworld::TestWorld w;
  Node* title = nullptr;

  explicit World(Outro outro = {}) {
    engine::Resources::RegisterTemplate("Popups/PopupAnimated", [this, outro](Node* parent) {
      Node* root = Node::Create("PopupAnimated", parent);
      title = Node::Create("Title", root);
      auto* anim = title->AddComponent<engine::TweenAnimation>();
      anim->endValue = {2, 2, 2};
      anim->duration = 0.4f;
      anim->delay = 0.2f;
      anim->ease = engine::tween::Ease::Linear;
      // Leaves starting the tween to the intro and outro entries; otherwise it could run without a
      // Show.
      anim->autoPlay = false;
      auto* intro = title->AddComponent<UIAnimationConfig>();
      intro->tweenAnimation = anim;
      auto* out = title->AddComponent<UIAnimationConfig>();
      // Both entries drive the same tween. That is why the outro can run the intro backwards, and
      // why starting one takes over from the other.
      out->tweenAnimation = anim;
      out->isPlayBackwards = outro.playBackwards;
      out->outro_TimeDelay = outro.timeDelay;
      auto* p = root->AddComponent<PopupAnimated>();
      p->ignoreMaskClose = true;
      p->isIntro = true;
      p->introAnimations = {intro};
      p->isOutro = true;
      p->outroAnimations = {out};
      return root;
    });
    w.Engine().Build([] {
      Node* service = Node::Create("PopupManager");
      service->AddComponent<Nubrix::Framework::PopupManager>()->subPopupManager = Node::Create("Sub", service);
      return service;
    });
  }
  float Title() const { return title->LocalScale().x; }
};

// At 0.15 s the 0.2 s delay still holds the title at 1; at 0.65 s the tween, which ends at 0.6 s,
// is done. After the second Show, 0.4 s is 0.2 s into a 0.4 s growth, so 1.5. The tolerance of
// 0.05 equals 0.02 s of growth, a little over one frame at 60 per second.
TEST(PopupAnimationTest, EveryOpenRestartsTheIntro) {
  World s;
  PopupAnimated* p = PopupAnimated::Show();
  ASSERT_NE(p, nullptr);
  s.w.Advance(0.15);
  EXPECT_FLOAT_EQ(s.Title(), 1);  // the tween's own start delay
  s.w.Advance(0.5);
  EXPECT_FLOAT_EQ(s.Title(), 2);
  PopupAnimated::Show();
  EXPECT_FLOAT_EQ(s.Title(), 1);
  s.w.Advance(0.4);
  EXPECT_NEAR(s.Title(), 1.5f, 0.05f);
}

// When the title starts to shrink back after Dismiss: outro_TimeDelay if above 0, else the tween's own delay.
TEST(PopupAnimationTest, TheOutroPlaysBackwardsAfterItsDelay) {
  struct Case {
    float timeDelay;
    double starts;
  };
  // Zero and negative delays both fall back to the tween's 0.2 s. The second check falls 0.1 s
  // into the shrink, a quarter of the way, so about 1.75. With 0.35 the shrink ends at 0.75 s,
  // after the popup has closed at 0.7 s, and the title must still arrive at 1.
  for (Case c : {Case{0, 0.2}, Case{-1, 0.2}, Case{0.35f, 0.35}}) {
    SCOPED_TRACE(c.timeDelay);
    World s({.playBackwards = true, .timeDelay = c.timeDelay});
    PopupAnimated* p = PopupAnimated::Show();
    s.w.Advance(1);
    PopupAnimated::Dismiss();
    s.w.Advance(c.starts - 0.02);
    EXPECT_FLOAT_EQ(s.Title(), 2);
    s.w.Advance(0.12);
    EXPECT_LT(s.Title(), 2);
    EXPECT_GT(s.Title(), 1.7f);
    s.w.Advance(0.7);
    EXPECT_FLOAT_EQ(s.Title(), 1);
    EXPECT_FALSE(p->GetNode()->ActiveSelf());
  }
}

TEST(PopupAnimationTest, AnOutroThatDoesNotPlayBackwardsRestarts) {
  World s({.playBackwards = false});
  PopupAnimated::Show();
  s.w.Advance(1);
  PopupAnimated::Dismiss();
  EXPECT_FLOAT_EQ(s.Title(), 1);
  s.w.Advance(0.65);
  EXPECT_FLOAT_EQ(s.Title(), 2);
}

// Time is stopped only after the intro has finished. The close still comes at 0.7 s of real time,
// while the title never starts to shrink.
TEST(PopupAnimationTest, TheOutroFollowsGameTimeWhileTheCloseFollowsRealTime) {
  World s;
  PopupAnimated* p = PopupAnimated::Show();
  s.w.Advance(1);
  engine::Time::SetTimeScale(0);
  PopupAnimated::Dismiss();
  s.w.Advance(0.75);
  EXPECT_FALSE(p->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(s.Title(), 2);
}

// Reopened at 0.1 s, before the shrink due at 0.3 s and the close due at 0.7 s. The long wait
// passes both moments, so a leftover of either would show.
TEST(PopupAnimationTest, ReopeningBeforeTheOutroPlaysCancelsIt) {
  World s({.playBackwards = true, .timeDelay = 0.3f});
  PopupAnimated* p = PopupAnimated::Show();
  s.w.Advance(1);
  PopupAnimated::Dismiss();
  s.w.Advance(0.1);
  PopupAnimated::Show();
  s.w.Advance(1.5);
  EXPECT_TRUE(p->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(s.Title(), 2);
}

}  // namespace
