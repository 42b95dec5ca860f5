#include "engine/Animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TestWorld.h"
#include "engine/Node.h"

namespace engine {
namespace {

// The reward button's machine: it rests, pulses for half a second on "ScaleReward", breathes on "IdleReward".
AnimatorController RewardButton() {
  AnimatorController c;
  c.defaultState = "Idle";
  c.states = {
      {"Idle", 0, false, "", {}},
      {"ScaleReward", 0.5f, false, "Idle", {{0, 1}, {0.25f, 1.2f}, {0.5f, 1}}},
      {"IdleReward", 1, true, "", {{0, 1}, {0.5f, 0.9f}, {1, 1}}},
  };
  c.transitions = {
      {Animator::kAnyState, "ScaleReward", "ScaleReward"},
      {"Idle", "IdleReward", "IdleReward"},
  };
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = Node::Create("Button");
    node->SetLocalScale({0.8f, 0.8f, 1});
    anim = node->AddComponent<Animator>(RewardButton());
  }
  testworld::TestWorld w;
  Node* node = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerEntersItsStateThatFrameAndExitsBackAfterItsLength) {
  w.Step();
  EXPECT_TRUE(anim->IsInState("Idle"));
  anim->SetTrigger("ScaleReward");
  EXPECT_TRUE(anim->IsInState("Idle"));  // taken at the frame's evaluation
  w.Step();
  EXPECT_EQ(anim->CurrentStateName(), "ScaleReward");
  EXPECT_FALSE(anim->IsTriggerSet("ScaleReward"));

  // The pulse is visible on the node: up to 1.2 × the rest scale at its middle.
  w.Advance(0.25);
  EXPECT_NEAR(node->LocalScale().x, 0.8f * 1.2f, 1e-3f);
  EXPECT_NEAR(node->LocalScale().z, 1.2f, 1e-3f);
  w.Advance(0.2);
  EXPECT_TRUE(anim->IsInState("ScaleReward"));
  w.Advance(0.07);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_EQ(node->LocalScale(), Vector3(0.8f, 0.8f, 1));
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionFromTheCurrentStateTakesIt) {
  w.Step();
  anim->SetTrigger("ScaleReward");
  anim->SetTrigger("IdleReward");  // no transition from ScaleReward takes it
  w.Step();
  EXPECT_TRUE(anim->IsInState("ScaleReward"));
  EXPECT_TRUE(anim->IsTriggerSet("IdleReward"));
  w.Advance(0.6);  // back in Idle, where it fires
  EXPECT_TRUE(anim->IsInState("IdleReward"));
  EXPECT_FALSE(anim->IsTriggerSet("IdleReward"));

  // Reset before it fires: nothing happens.
  anim->SetTrigger("ScaleReward");
  anim->ResetTrigger("ScaleReward");
  w.Step();
  EXPECT_TRUE(anim->IsInState("IdleReward"));
  // A looping state stays, and its keys repeat.
  w.Advance(1.5);
  EXPECT_TRUE(anim->IsInState("IdleReward"));
  float t = std::fmod(anim->StateTime(), 1.0f);
  float expected = t <= 0.5f ? 1 - 0.2f * t : 0.9f + 0.2f * (t - 0.5f);
  EXPECT_GT(anim->StateTime(), 1.5f);
  EXPECT_NEAR(node->LocalScale().x, 0.8f * expected, 1e-4f);
}

TEST_F(AnimatorTest, RetriggeringRestartsTheStateSoCallersCheckItFirst) {
  w.Step();
  anim->SetTrigger("ScaleReward");
  w.Advance(0.4);
  anim->SetTrigger("ScaleReward");
  w.Step();
  EXPECT_NEAR(anim->StateTime(), 0, 1e-6f);
  // Pulses in a row keep the first rest scale.
  w.Advance(0.6);
  EXPECT_EQ(node->LocalScale(), Vector3(0.8f, 0.8f, 1));
}

TEST_F(AnimatorTest, SwitchedOffItKeepsTriggersPendingAndStartsOverWhenBack) {
  w.Step();
  anim->SetTrigger("ScaleReward");
  w.Advance(0.25);
  anim->SetEnabled(false);
  EXPECT_EQ(node->LocalScale(), Vector3(0.8f, 0.8f, 1));  // no pulse frozen half way
  anim->SetTrigger("IdleReward");
  w.Advance(1);
  EXPECT_TRUE(anim->IsInState("ScaleReward"));  // no evaluation while off
  EXPECT_TRUE(anim->IsTriggerSet("IdleReward"));
  anim->SetEnabled(true);
  EXPECT_TRUE(anim->IsInState("Idle"));
  w.Step();
  EXPECT_TRUE(anim->IsInState("IdleReward"));

  // Node deactivation counts as off too.
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, RunsOnScaledTime) {
  w.Step();
  anim->SetTrigger("ScaleReward");
  w.Step();
  Time::SetTimeScale(0);
  w.Advance(2);
  EXPECT_TRUE(anim->IsInState("ScaleReward"));
  Time::SetTimeScale(2);
  w.Advance(0.26);
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST(AnimatorConfigTest, FaultyPartsAreLeftOutWithAnError) {
  testworld::TestWorld w;
  AnimatorController c;
  c.defaultState = "Nowhere";
  c.states = {{"A", 0, false, "Ghost", {}}, {"A", 1, false, "", {}}, {"", 1, false, "", {}}, {"B", -3, false, "A", {}}};
  c.transitions = {{"A", "go", "B"}, {"A", "bad", "Ghost"}, {"Ghost", "bad", "A"}, {"A", "", "B"}};
  auto* anim = Node::Create("N")->AddComponent<Animator>(c);
  EXPECT_EQ(anim->Controller().states.size(), 2u);
  EXPECT_EQ(anim->Controller().transitions.size(), 1u);
  EXPECT_EQ(anim->CurrentStateName(), "A");
  EXPECT_EQ(w.Log().Texts(LogLevel::Error).size(), 8u);
  anim->SetTrigger("go");
  w.Step();
  EXPECT_TRUE(anim->IsInState("B"));
  w.Step();
  EXPECT_TRUE(anim->IsInState("A"));  // B has length 0 (its bad length replaced) and exits at once
  anim->SetTrigger("unheard");
  anim->SetTrigger("unheard");
  EXPECT_EQ(w.Log().Count("trigger 'unheard'"), 1);

  // Without states there is nothing to be in.
  auto* empty = Node::Create("Empty")->AddComponent<Animator>();
  empty->SetTrigger("x");
  w.Step();
  EXPECT_EQ(empty->CurrentStateName(), "");
  EXPECT_FALSE(empty->IsInState(""));
}

}  // namespace
}  // namespace engine
