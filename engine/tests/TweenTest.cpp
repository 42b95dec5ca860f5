/*
 * Drives tweens by hand-chosen frame lengths and checks the values they write. Most tests build a
 * TestWorld, start a tween through a maker such as ToFloat or ScaleTo, set it up with chained
 * calls, move time with Step, Advance or Frames, and compare the value with the one worked out
 * from the elapsed time. Later tests nest tweens in sequences, change them from callbacks, and run
 * them through the TweenAnimation component. Destroyed nodes and components are freed at a frame's
 * end, so tests that destroy something step again before they look.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"

using engine::Node;
using engine::Vector3;
namespace tw = engine::tween;

namespace {

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
  for (auto e : {tw::Ease::Linear, tw::Ease::OutQuad, tw::Ease::InOutSine, tw::Ease::OutBounce, tw::Ease::OutBack}) {
    EXPECT_NEAR(tw::Evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(tw::Evaluate(e, 1), 1, 1e-6);
  }
  EXPECT_FLOAT_EQ(tw::Evaluate(tw::Ease::Linear, 0.25f), 0.25f);
  // OutQuad is 1 - (1 - t)², so half the time gives 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(tw::Evaluate(tw::Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_NEAR(tw::Evaluate(tw::Ease::InOutSine, 0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(tw::Evaluate(tw::Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5);  // first bounce touches the end
  // Tests that set no ease run on this default, and so they compare values at the ends of a tween,
  // where the curves agree, and not half way.
  EXPECT_EQ(tw::kDefaultEase, tw::Ease::OutQuad);
}

TEST(TweenTest, ValueTweenRunsOverItsDurationAndCompletesOnce) {
  testworld::TestWorld w;
  Node* owner = Node::Create("owner");
  float v = 2;
  int completions = 0;
  auto t = tw::ToFloat(
      owner, [&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f);
  t->SetEase(tw::Ease::Linear).OnComplete([&] { ++completions; });
  // The getter supplies the start, 2, so half of the one second gives 2 + (4 - 2) * 0.5 = 3.
  w.Step(0.5);  // made outside a frame: moves from the first frame on
  EXPECT_NEAR(v, 3.0f, 1e-5);
  // The total is now 1.5 s for a tween of 1 s: the value must stop at 4 instead of running on to
  // 5, and the completion must be counted once.
  w.Advance(1.0);
  EXPECT_FLOAT_EQ(v, 4.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t->IsActive());
}

// A tween without length shows its end in its first frame, whatever its loops, and completes then (never, endless).
TEST(TweenTest, ATweenWithoutLengthShowsItsEndAtOnce) {
  // One tween from 1 to 5 with a length of zero or less; `completions` is the count expected after
  // the first frame and still expected three frames later.
  struct Case {
    const char* name;
    float seconds;
    int loops;
    tw::LoopType type;
    int completions;
  };
  // The case of two yoyo loops differs from a tween with a real length: that one ends back at its
  // start, while one without length must show its end value, 5.
  const Case cases[] = {
      {"0 s", 0.0f, 1, tw::LoopType::Restart, 1},
      {"a negative length", -1.0f, 1, tw::LoopType::Restart, 1},
      {"0 s, yoyo twice (ends on an odd cycle)", 0.0f, 2, tw::LoopType::Yoyo, 1},
      {"0 s, yoyo three times", 0.0f, 3, tw::LoopType::Yoyo, 1},
      {"0 s, endless yoyo", 0.0f, -1, tw::LoopType::Yoyo, 0},
  };
  for (const auto& c : cases) {
    testworld::TestWorld w;
    Node* owner = Node::Create("owner");
    float v = 1;
    int completions = 0;
    auto t = tw::ToFloat(
        owner, [&] { return v; }, [&](float x) { v = x; }, 5.0f, c.seconds);
    t->SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    w.Step(0.1);
    EXPECT_FLOAT_EQ(v, 5.0f) << c.name;
    EXPECT_EQ(completions, c.completions) << c.name;
    // Further frames must neither move the value nor fire the completion again, and the endless
    // case must stay at zero completions.
    w.Frames(3);
    EXPECT_FLOAT_EQ(v, 5.0f) << c.name;
    EXPECT_EQ(completions, c.completions) << c.name;
  }
}

TEST(TweenTest, EndlessYoyoGoesBackAndForthAndKillStopsWhereItStands) {
  testworld::TestWorld w;
  Node* n = Node::Create("n");
  auto t = tw::ScaleTo(n, 2.0f, 1.0f);
  t->SetEase(tw::Ease::Linear).SetLoops(-1, tw::LoopType::Yoyo);
  w.Step(0.5);
  EXPECT_NEAR(n->LocalScale().x, 1.5f, 1e-5);
  w.Step(1.0);  // 1.5 s: half way back
  EXPECT_NEAR(n->LocalScale().x, 1.5f, 1e-5);
  // At 1.75 s the second cycle is three quarters done on its way from 2 back to 1, which gives 2 -
  // 0.75 = 1.25.
  w.Step(0.25);
  EXPECT_NEAR(n->LocalScale().x, 1.25f, 1e-5);
  // Kill without an argument leaves the value where it is; the next half second would otherwise
  // have moved it.
  t->Kill();
  w.Step(0.5);
  EXPECT_NEAR(n->LocalScale().x, 1.25f, 1e-5);
}

TEST(TweenTest, CountedYoyoEndsAtTheStartAfterAnEvenNumberOfLoops) {
  testworld::TestWorld w;
  Node* owner = Node::Create("owner");
  float v = 0;
  auto t = tw::ToFloat(
      owner, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f);
  // Two loops of 0.5 s go 0 to 1 and back to 0, so the whole takes 1 s: not complete at 0.9 s,
  // complete at 1.1 s with the value at its start.
  t->SetLoops(2, tw::LoopType::Yoyo);
  bool done = false;
  t->OnComplete([&] { done = true; });
  w.Advance(0.9);
  EXPECT_FALSE(done);
  w.Advance(0.2);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(TweenTest, UnscaledTweensIgnoreTimeScale) {
  testworld::TestWorld w;
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  // SetUpdate(true) puts this tween on unscaled time. With the time scale at 0, it finishes within
  // the 1.1 s while the other one stays at scale 1.
  tw::ScaleTo(a, 0.0f, 1.0f)->SetUpdate(true);
  tw::ScaleTo(b, 0.0f, 1.0f);
  engine::Time::SetTimeScale(0);
  w.Advance(1.1);
  EXPECT_FLOAT_EQ(a->LocalScale().x, 0.0f);
  EXPECT_FLOAT_EQ(b->LocalScale().x, 1.0f);
}

TEST(TweenTest, KillWithCompleteJumpsToTheEndAndTweensDieWithTheirTarget) {
  testworld::TestWorld w;
  Node* n = Node::Create("n");
  bool done = false;
  auto t = tw::ScaleTo(n, 3.0f, 1.0f);
  t->OnComplete([&] { done = true; });
  // No frame has run since the tween was made, so the end value and the completion callback must
  // both come from inside this call.
  t->Kill(true);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 3.0f);

  auto u = tw::ScaleTo(n, 1.0f, 1.0f);
  // The count covers live tweens: the first one on this node is already dead and must not be
  // included.
  EXPECT_EQ(tw::KillTweensOf(n), 1);
  EXPECT_FALSE(u->IsActive());
  auto v = tw::ScaleTo(n, 1.0f, 1.0f);
  // The node is freed at the end of the first frame; the second frame gives the tweens a pass with
  // their target gone.
  engine::Destroy(n);
  w.Step();
  w.Step();
  EXPECT_FALSE(v->IsActive());
}

TEST(TweenTest, SequencePlaysItemsInOrderWithIntervalsAndCallbacks) {
  testworld::TestWorld w;
  Node* n = Node::Create("n");
  std::vector<std::string> log;
  auto seq = tw::NewSequence(n);
  auto grow = tw::ScaleTo(n, 2.0f, 0.5f);
  grow->SetEase(tw::Ease::Linear);
  // The interval takes 0 to 0.25 s and the grow 0.25 to 0.75 s, where the callback sits. At 0.5 s
  // the grow is (0.5 - 0.25) / 0.5 = half done.
  seq->AppendInterval(0.25f);
  seq->Append(grow);
  seq->AppendCallback([&] { log.push_back("cb"); });
  seq->OnComplete([&] { log.push_back("done"); });
  w.Step(0.2);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1.0f);
  w.Step(0.3);  // 0.5 s: half of the grow
  EXPECT_NEAR(n->LocalScale().x, 1.5f, 1e-5);
  EXPECT_TRUE(log.empty());
  // This frame goes from 0.5 to 0.8 s and passes the end of the grow at 0.75 s, so the final
  // scale, the callback and the completion all fall into it, in that order.
  w.Step(0.3);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST(TweenTest, ATweenInASequenceDiesWithItsOwnTargetAndTheSequenceGoesOn) {
  testworld::TestWorld w;
  Node* holder = Node::Create("holder");
  Node* panel = Node::Create("panel");
  Node* badge = Node::Create("badge");
  auto seq = tw::NewSequence(holder);
  auto shrink = tw::ScaleTo(panel, 0.0f, 1.0f);
  auto grow = tw::ScaleTo(badge, 2.0f, 1.0f);
  grow->SetEase(tw::Ease::Linear);
  seq->Append(shrink);
  // Join starts the grow together with the shrink just appended, so both cover the sequence's
  // first second.
  seq->Join(grow);
  w.Step(0.25);
  engine::Destroy(panel);
  w.Step(0.25);  // the panel is freed at this frame's end
  w.Step(0.25);  // the sequence seeks again: the shrink must not write into the freed panel
  EXPECT_FALSE(shrink->IsActive());
  EXPECT_TRUE(seq->IsActive());
  // 0.75 s have run, so the linear grow from 1 to 2 stands at 1.75: losing the shrink must not
  // stop or shift its neighbour.
  EXPECT_NEAR(badge->LocalScale().x, 1.75f, 1e-5);

  // KillTweensOf reaches tweens that play inside sequences.
  EXPECT_EQ(tw::KillTweensOf(badge), 1);
  EXPECT_FALSE(grow->IsActive());
  w.Step(0.25);
  EXPECT_NEAR(badge->LocalScale().x, 1.75f, 1e-5);
}

// What a tween's callbacks do to the tweens around it during one update pass: each case has two tweens of 0.1 s
// (a, then b, both linear from 0 to 1) and changes them from a's completion in the first frame of 0.1 s.
TEST(TweenTest, CallbacksDuringTheUpdatePassChangeTheListSafely) {
  // The callback gets both handles by reference, so it can also clear them. The three numbers are
  // what b and the extra value c must read after the frames of 0.1 s.
  struct Case {
    const char* name;
    std::function<void(tw::TweenPtr& a, tw::TweenPtr& b, Node* owner, float& c)> onACompletes;
    float bAfterFirstFrame;
    float cAfterFirstFrame;
    float cAfterSecondFrame;
  };
  const std::vector<Case> cases = {
      {"kills the tween after it", [](auto&, auto& b, Node*, float&) { b->Kill(); }, 0, 0, 0},
      {"its owner drops both its handles", [](auto& a, auto& b, Node*, float&) { a.reset(), b.reset(); }, 1, 0, 0},
      // Many new tweens move the list while the pass walks it; they start in the next frame.
      {"starts new tweens", [](auto&, auto&, Node* owner, float& c) {
         // The 64 tweens all write the same c. They miss the first frame, so it stays 0 there; the
         // second frame covers 0.1 of their 0.2 s, which gives 0.5.
         for (int i = 0; i < 64; ++i)
           tw::ToFloat(owner, [&c] { return c; }, [&c](float x) { c = x; }, 1.0f, 0.2f)->From(0).SetEase(
               tw::Ease::Linear);
       }, 1, 0, 0.5f},
      {"pauses the tween after it", [](auto&, auto& b, Node*, float&) { b->Pause(); }, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testworld::TestWorld w;
    Node* owner = Node::Create("owner");
    float av = 0, bv = 0, cv = 0;
    tw::TweenPtr a = tw::ToFloat(owner, nullptr, [&](float x) { av = x; }, 1.0f, 0.1f);
    // Made after a, so b is reached later in the pass: when a's completion kills or pauses it, b
    // has not moved yet and must stay at 0. Dropping the handles must not stop it, so it still
    // reaches 1.
    tw::TweenPtr b = tw::ToFloat(owner, nullptr, [&](float x) { bv = x; }, 1.0f, 0.1f);
    a->SetEase(tw::Ease::Linear).OnComplete([&] { c.onACompletes(a, b, owner, cv); });
    b->SetEase(tw::Ease::Linear);
    w.Step(0.1);
    EXPECT_FLOAT_EQ(av, 1.0f);
    EXPECT_FLOAT_EQ(bv, c.bAfterFirstFrame);
    EXPECT_FLOAT_EQ(cv, c.cAfterFirstFrame);
    w.Step(0.1);
    EXPECT_FLOAT_EQ(bv, c.bAfterFirstFrame);
    EXPECT_FLOAT_EQ(cv, c.cAfterSecondFrame);
  }
}

TEST(TweenTest, MakersRefuseATweenWithoutAnOwner) {
  testworld::TestWorld w;
  float v = 0;
  auto t = tw::ToFloat(
      nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f);
  auto s = tw::NewSequence(nullptr);
  auto u = tw::ScaleTo(nullptr, 2.0f, 0.5f);
  t->SetEase(tw::Ease::Linear).SetLoops(2);  // chained calls on a refused tween are safe
  w.Advance(1.0);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(s->IsActive());
  EXPECT_FALSE(u->IsActive());
  EXPECT_FLOAT_EQ(v, 0.0f);
  // One message for each of the three makers. They still return an object, which is why the calls
  // above can be made on it without a null check.
  EXPECT_EQ(w.Log().Count("a tween needs an owner"), 3);
}

TEST(TweenAnimationTest, RestartPlaysFromTheStartAndPlayBackwardsReturns) {
  testworld::TestWorld w;
  Node* n = Node::Create("panel");
  auto* anim = n->AddComponent<engine::TweenAnimation>();
  anim->kind = engine::TweenAnimation::Kind::Scale;
  anim->endValue = {2, 2, 2};
  anim->duration = 1;
  anim->ease = tw::Ease::Linear;
  anim->autoPlay = false;
  w.Step();
  anim->Restart();
  w.Step(0.5);
  EXPECT_NEAR(n->LocalScale().x, 1.5f, 1e-5);
  w.Step(0.6);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 2.0f);
  // Runs from the end value back: 0.25 s of the one second takes the scale from 2 to 1.75, and the
  // next full second takes it to the start, 1.
  anim->PlayBackwards();
  w.Step(0.25);
  EXPECT_NEAR(n->LocalScale().x, 1.75f, 1e-5);
  w.Step(1.0);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1.0f);
  // The scale is read again before a frame runs, so Restart itself has to put the start value in
  // place.
  anim->Restart();
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1.0f);
  EXPECT_TRUE(anim->GetTween()->IsPlaying());
}

// Each kind writes its own value, half way at half time, and stops writing once its component is gone.
TEST(TweenAnimationTest, EachKindMovesItsValueUntilTheComponentIsDestroyed) {
  using Kind = engine::TweenAnimation::Kind;
  struct Case {
    Kind kind;
    std::function<float(Node*)> read;
  };
  const std::vector<Case> cases = {
      {Kind::Scale, [](Node* n) { return n->LocalScale().y; }},
      {Kind::LocalMove, [](Node* n) { return n->LocalPosition().y; }},
      {Kind::Rotate, [](Node* n) { return n->LocalRotation(); }},
      {Kind::Fade, [](Node* n) { return n->GetComponent<engine::ui::CanvasGroup>()->GetAlpha(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    testworld::TestWorld w;
    Node* n = Node::Create("panel");
    n->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(1);
    n->SetLocalScale({1, 1, 1});
    const float start = c.read(n);
    // Fade goes from 1 down to 0, while the other kinds go up by 4 from whatever they read at the
    // start.
    const float end = c.kind == Kind::Fade ? 0.0f : start + 4;
    auto* anim = n->AddComponent<engine::TweenAnimation>();
    anim->kind = c.kind;
    // Fade and Rotate have a single number as their goal and take it from x; the others need all
    // three parts because their readers look at y.
    anim->endValue = c.kind == Kind::Fade || c.kind == Kind::Rotate ? Vector3{end, 0, 0} : Vector3{end, end, end};
    anim->duration = 1;
    anim->ease = tw::Ease::Linear;
    w.Step(0);  // starts playing in its first frame
    w.Step(0.5);
    EXPECT_NEAR(c.read(n), (start + end) / 2, 1e-5);
    // The handle is taken while the component still exists: after the next frame `anim` points at
    // freed memory, but the tween can still be asked whether it is active.
    engine::tween::TweenPtr t = anim->GetTween();
    engine::Destroy(anim);
    w.Step(0.25);  // freed at this frame's end
    // Read after the frame in which the component was freed. The following quarter second would
    // still lie within the tween's length, so a tween left running would show as a changed value.
    const float left = c.read(n);
    w.Step(0.25);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(c.read(n), left);
  }
}

}  // namespace
