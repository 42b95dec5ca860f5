// The callback queue, the owner-aware events, the call recorder and the seeded streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"
#include "sdk/SdkEvent.h"
#include "sdk/Simulation.h"
#include "tests/support/TestWorld.h"

namespace {

// Callbacks due in the same frame run in posting order, and one with a longer delay does not hold
// up those posted after it.
TEST(CallbackQueue, AnswersInALaterFrameAfterTheRealDelayInPostingOrder) {
  testworld::TestWorld world;
  std::vector<std::string> got;
  auto& queue = sdk::CallbackQueue::Current();
  queue.Post(0, [&] { got.push_back("now-a"); });
  queue.Post(0.5, [&] { got.push_back("half"); });
  queue.Post(0, [&] { got.push_back("now-b"); });
  // A negative delay counts as none. It gains no lead over the zero delays posted earlier.
  queue.Post(-3, [&] { got.push_back("negative"); });
  EXPECT_TRUE(got.empty()) << "never inside the call that posted it";
  // Game time stopped does not stop the answers: they run on real time.
  engine::Time::SetTimeScale(0);
  world.Step(0.1);
  EXPECT_EQ(got, (std::vector<std::string>{"now-a", "now-b", "negative"}));
  // The total is now 0.4 s, short of the 0.5 s delay; the next step reaches it.
  world.Step(0.3);
  EXPECT_EQ(got.size(), 3u);
  world.Step(0.1);
  EXPECT_EQ(got.back(), "half");
  EXPECT_EQ(queue.Pending(), 0u);
}

// The outer callback posts the inner one while the queue is delivering. If delivery took in new
// entries at once, a callback that posts itself again could keep a frame from ending.
TEST(CallbackQueue, ACallbackPostedDuringDeliveryWaitsForTheNextFrame) {
  testworld::TestWorld world;
  int inner = 0;
  auto& queue = sdk::CallbackQueue::Current();
  queue.Post(0, [&] { sdk::CallbackQueue::Current().Post(0, [&] { ++inner; }); });
  world.Step();
  EXPECT_EQ(inner, 0);
  world.Step();
  EXPECT_EQ(inner, 1);
}

TEST(CallbackQueue, PostedInsideAFrameIsNotDeliveredInThatFrame) {
  testworld::TestWorld world;
  // A component that posts in its update: the routine step of the same frame must not deliver it.
  struct Poster : engine::Component {
    // Both frame numbers start at -1 for "not yet", so a callback that never came would fail the
    // comparison below.
    int delivered = 0;
    std::int64_t postedIn = -1, deliveredIn = -1;
    void OnUpdate() override {
      // Posts once only; a later post would overwrite the frame number being checked.
      if (postedIn >= 0) return;
      postedIn = engine::Time::FrameCount();
      sdk::CallbackQueue::Current().Post(0, [this] { deliveredIn = engine::Time::FrameCount(); });
    }
  };
  auto* poster = engine::Node::Create("poster")->AddComponent<Poster>();
  // One frame to post, one to deliver and one to spare.
  world.Frames(3);
  EXPECT_EQ(poster->deliveredIn, poster->postedIn + 1);
}

// Each raise has its own number, so the log shows who heard which: 1 reaches all three, 2 misses
// the destroyed a, 3 reaches only the free handler, and 4 nobody.
TEST(SdkEvent, AHandlerWhoseOwnerIsGoneOrRemovedIsNotCalled) {
  testworld::TestWorld world;
  sdk::SdkEvent<int> event;
  auto* a = engine::Node::Create("a");
  auto* b = engine::Node::Create("b");
  std::vector<std::string> got;
  event.Add(a, [&](int v) { got.push_back("a" + std::to_string(v)); });
  event.Add(b, [&](int v) { got.push_back("b" + std::to_string(v)); });
  // A handler without an owner stays until it is removed by the id that Add returns.
  const int free = event.Add(nullptr, [&](int v) { got.push_back("free" + std::to_string(v)); });
  event.Raise(1);
  engine::Destroy(a);
  // The step lets the destruction of the node take effect before the next raise.
  world.Step();
  event.Raise(2);
  event.RemoveOwner(b);
  event.Raise(3);
  event.Remove(free);
  event.Raise(4);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "free1", "b2", "free2", "free3"}));
  EXPECT_EQ(event.HandlerCount(), 0);
}

TEST(SdkEvent, AHandlerRemovedByAnEarlierOneIsSkipped) {
  sdk::SdkEvent<> event;
  int second = 0, id = 0;
  // Captures id by reference, because the second handler's id is known only after the next Add.
  // The removal happens in the middle of a raise, which must notice it.
  event.Add(nullptr, [&] { event.Remove(id); });
  id = event.Add(nullptr, [&] { ++second; });
  event.Raise();
  EXPECT_EQ(second, 0);
}

TEST(CallRecorder, KeepsTheLatestCallsWithinItsCapacity) {
  testworld::TestWorld world;
  auto& rec = sdk::CallRecorder::Current();
  rec.SetCapacity(3);
  // Even numbers record Load and odd ones Show. Of 0 to 4 the last three stay: 2 Load, 3 Show, 4
  // Load. Counts cover the kept calls only.
  for (int i = 0; i < 5; ++i) rec.Record("mediation", i % 2 ? "Show" : "Load", std::to_string(i));
  ASSERT_EQ(rec.Calls().size(), 3u);
  EXPECT_EQ(rec.Calls().front().args, "2");
  EXPECT_EQ(rec.Count("mediation", "Load"), 2);
  EXPECT_EQ(rec.Count("mediation"), 3);
  EXPECT_EQ(rec.Names("mediation"), (std::vector<std::string>{"Load", "Show", "Load"}));
}

TEST(Simulation, StreamsRepeatWithTheSeedAndDoNotShareDraws) {
  // Each call builds its own world, so the streams start afresh from the given seed and no draws
  // carry over from an earlier call.
  auto draws = [](std::uint32_t seed, bool touchOther) {
    testworld::WorldOptions o;
    o.seed = seed;
    testworld::TestWorld world(o);
    auto& sim = sdk::Simulation::Current();
    std::vector<double> out;
    for (int i = 0; i < 5; ++i) {
      // Draws from the two sections alternate. With one shared stream, each extra draw would shift
      // the numbers of the other section.
      if (touchOther) sim.Uniform("social", 0, 1);
      out.push_back(sim.Uniform("mediation", 0, 10));
    }
    return out;
  };
  EXPECT_EQ(draws(7, false), draws(7, false));
  EXPECT_EQ(draws(7, false), draws(7, true)) << "another section's draws do not shift this one";
  EXPECT_NE(draws(7, false), draws(8, false));
  testworld::TestWorld world;
  auto& sim = sdk::Simulation::Current();
  // Chances of 0 and 1 are answered without a draw, so these results hold for whatever seed the
  // world has.
  EXPECT_FALSE(sim.Chance("mediation", 0));
  EXPECT_TRUE(sim.Chance("mediation", 1));
  for (double v : draws(3, false)) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 10);
  }
}

}  // namespace
