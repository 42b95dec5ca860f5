/*
 * Checks when coroutine routines, named calls and tweens run within a frame, and what ends them.
 * Each test makes a TestWorld before its nodes, adds a Host and starts work on it, then moves time
 * on with Step, Frames or Advance. A routine runs up to its first wait inside StartRoutine; after
 * that the world's frames resume it. The bodies append strings to a log or set flags, and the
 * tests compare these after chosen amounts of time, so the order of entries matters as much as
 * their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"

using engine::Node;

namespace {

class Host : public engine::Component {
 public:
  std::vector<std::string> log;
  // Logs tick0 before the first wait and done after the last, so n ticks span n game seconds:
  // Count(2) logs tick0 at 0 s, tick1 after 1 s and done after 2 s.
  engine::Routine Count(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("tick" + std::to_string(i));
      co_await engine::Wait(1.0f);
    }
    log.push_back("done");
  }
  engine::Routine Steps() {
    log.push_back("first");
    co_await engine::NextFrame();
    log.push_back("next");
    co_await engine::EndOfFrame();
    log.push_back("eof");
    co_await engine::WaitRealtime(0.5f);
    log.push_back("real");
  }
  std::function<void()> onUpdate;

 protected:
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
};

// Logs the order of frame steps: update, routine, named call, tween, end of frame.
TEST(FrameOrderTest, StepsRunInTheirFixedOrder) {
  testworld::TestWorld w;
  Node* n = Node::Create("n");
  auto* h = n->AddComponent<Host>();
  std::vector<std::string>& log = h->log;
  bool armed = false;
  float v = 0;
  h->onUpdate = [&] {
    log.push_back("update");
    // Later updates just log; without this a new routine, call and tween would start in each frame
    // and repeat the entries.
    if (armed) return;
    armed = true;
    // The Host comes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, while captures would die with this temporary lambda at the end of the statement,
    // before the routine resumes.
    h->StartRoutine([](Host* self) -> engine::Routine {
      co_await engine::NextFrame();
      self->log.push_back("routine");
      co_await engine::EndOfFrame();
      self->log.push_back("endOfFrame");
    }(h));
    h->Invoke("call", 0.0f, [&] { log.push_back("invoke"); });
    engine::tween::ToFloat(
        h, [&] { return v; },
        [&](float x) {
          v = x;
          log.push_back("tween");
        },
        1.0f, 10.0f);
  };
  w.Step();
  // Nothing started during this frame's update runs in the same frame, not even the call with zero
  // delay.
  EXPECT_EQ(log, (std::vector<std::string>{"update"}));
  log.clear();
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"update", "routine", "invoke", "tween", "endOfFrame"}));
}

TEST(RoutineTest, FirstStepRunsAtOnceAndWaitsEndAtTheFirstFrameAtOrAfterTheirTime) {
  testworld::TestWorld w;
  auto* h = Node::Create("n")->AddComponent<Host>();
  h->StartRoutine(h->Count(2));
  EXPECT_EQ(h->log, (std::vector<std::string>{"tick0"}));
  // Falls just short of the 1 s wait; the next 0.02 brings the total to 1.01 and ends it.
  w.Advance(0.99);
  EXPECT_EQ(h->log.size(), 1u);
  w.Advance(0.02);
  EXPECT_EQ(h->log, (std::vector<std::string>{"tick0", "tick1"}));
  w.Advance(1.0);
  EXPECT_EQ(h->log.back(), "done");
  EXPECT_EQ(w.Engine().RunningRoutineCount(), 0);
}

TEST(RoutineTest, ScaledWaitsStopWithTimeScaleZeroButRealtimeWaitsGoOn) {
  testworld::TestWorld w;
  auto* h = Node::Create("n")->AddComponent<Host>();
  h->StartRoutine(h->Steps());
  // Set after the start, when first is already logged. The frame and end-of-frame waits need no
  // game time, so one step passes both, and the 0.5 s realtime wait ends although the scale is 0.
  engine::Time::SetTimeScale(0);
  w.Step();
  EXPECT_EQ(h->log, (std::vector<std::string>{"first", "next", "eof"}));
  w.Advance(0.5);
  EXPECT_EQ(h->log.back(), "real");
  auto* c = Node::Create("c")->AddComponent<Host>();
  c->StartRoutine(c->Count(2));
  w.Advance(5);
  EXPECT_EQ(c->log.size(), 1u);  // game time is frozen
}

TEST(RoutineTest, RoutinesOfDeactivatedOrDestroyedOwnersNeverResume) {
  testworld::TestWorld w;
  Node* a = Node::Create("a");
  auto* ha = a->AddComponent<Host>();
  Node* b = Node::Create("b");
  auto* hb = b->AddComponent<Host>();
  ha->StartRoutine(ha->Count(5));
  hb->StartRoutine(hb->Count(5));
  // Deactivating the node ends ha's routine for good, and destroying b ends hb's. hb's log is not
  // read afterwards because the component goes with its node; the final count of 0 covers that
  // routine.
  a->SetActive(false);
  engine::Destroy(b);
  w.Advance(3);
  EXPECT_EQ(ha->log.size(), 1u);
  a->SetActive(true);
  w.Advance(3);
  EXPECT_EQ(ha->log.size(), 1u);  // reactivation does not revive it
  EXPECT_EQ(w.Engine().RunningRoutineCount(), 0);
}

TEST(RoutineTest, DisabledComponentKeepsItsRoutinesAndInactiveStartFails) {
  testworld::TestWorld w;
  Node* a = Node::Create("a");
  auto* h = a->AddComponent<Host>();
  h->StartRoutine(h->Count(2));
  // Disabling the component, unlike deactivating its node, leaves the routine running, so tick1
  // still comes after 1 s.
  h->SetEnabled(false);
  w.Advance(1.01);
  EXPECT_EQ(h->log.size(), 2u);
  a->SetActive(false);
  EXPECT_FALSE(h->StartRoutine(h->Count(1)));
  EXPECT_TRUE(w.Log().Contains("inactive"));
}

TEST(RoutineTest, StopRoutineAndWaitingOnAnotherRoutine) {
  testworld::TestWorld w;
  auto* h = Node::Create("n")->AddComponent<Host>();
  auto handle = h->StartRoutine(h->Count(3));
  bool after = false;
  h->StartRoutine([](engine::RoutineHandle other, bool* flag) -> engine::Routine {
    co_await other;
    *flag = true;
  }(handle, &after));
  w.Advance(0.5);
  // Stopped at 0.5 s, before tick1 is due. The routine awaiting this handle must be resumed by the
  // stop, or it would wait for an end that never comes.
  h->StopRoutine(handle);
  EXPECT_FALSE(handle.IsRunning());
  w.Step();
  EXPECT_TRUE(after);
  EXPECT_EQ(h->log.size(), 1u);
}

TEST(RoutineTest, NamedCallsRunOnceAndCanBeCancelled) {
  testworld::TestWorld w;
  auto* h = Node::Create("n")->AddComponent<Host>();
  int calls = 0;
  h->Invoke("Reset", 0.05f, [&] { ++calls; });
  EXPECT_TRUE(h->IsInvoking("Reset"));
  w.Advance(0.04);
  EXPECT_EQ(calls, 0);
  // Drops the first call, so the total reaches 1 and not 2 once the new call's 0.05 s have passed.
  h->CancelInvoke("Reset");
  h->Invoke("Reset", 0.05f, [&] { ++calls; });
  w.Advance(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h->IsInvoking("Reset"));
  h->Invoke("Other", 0.01f, [&] { ++calls; });
  // The call is still pending here; it must be dropped with its component, so calls stays at 1.
  engine::Destroy(h);
  w.Advance(0.1);
  EXPECT_EQ(calls, 1);
}

TEST(RoutineTest, UntilWaitsForItsCondition) {
  testworld::TestWorld w;
  auto* h = Node::Create("n")->AddComponent<Host>();
  bool open = false, passed = false;
  h->StartRoutine([](bool* o, bool* p) -> engine::Routine {
    co_await engine::Until([o] { return *o; });
    *p = true;
  }(&open, &passed));
  w.Frames(5);
  EXPECT_FALSE(passed);
  open = true;
  w.Step();
  EXPECT_TRUE(passed);
}

// Logs when a routine's frame is freed (its locals go with it).
struct FreedNote {
  std::vector<std::string>* log;
  ~FreedNote() { log->push_back("freed"); }
};
class Doomed : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void OnDestroy() override { log->push_back("destroyed"); }
};

// The end-of-frame step resumes what waits for it in that same frame, and frees routines that ended or were
// stopped after the routine step (a tween stops one) before the frame's deferred destructions; in frames with
// neither it changes nothing.
TEST(RoutineTest, EndOfFrameStepResumesItsWaitersAndFreesWhatEndedLateInTheFrame) {
  testworld::TestWorld w;
  auto* h = Node::Create("n")->AddComponent<Host>();
  std::vector<std::string>& log = h->log;
  auto waitsForEnd = [](Host* self, int times) -> engine::Routine {
    for (int i = 0; i < times; ++i) {
      co_await engine::EndOfFrame();
      self->log.push_back("eof" + std::to_string(engine::Time::FrameCount()));
    }
  };
  auto holds = [](std::vector<std::string>* out) -> engine::Routine {
    FreedNote note{out};
    co_await engine::Wait(100.0f);
  };
  w.Frames(2);
  h->onUpdate = [&] {
    h->onUpdate = nullptr;
    h->StartRoutine(waitsForEnd(h, 2));
  };
  // Started in this frame's update, the routine resumes at the frame's end. Its second wait, made
  // during the end-of-frame step, lasts until frame 4 instead of ending in the same step.
  w.Step();  // frame 3
  EXPECT_EQ(log, (std::vector<std::string>{"eof3"}));
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"eof3", "eof4"}));
  w.Frames(3);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(w.Engine().RunningRoutineCount(), 0);

  log.clear();
  engine::RoutineHandle held = h->StartRoutine(holds(&log));
  auto* doomed = Node::Create("doomed")->AddComponent<Doomed>();
  doomed->log = &log;
  float v = 0;
  engine::tween::ToFloat(
      h, [&] { return v; },
      [&](float x) {
        v = x;
        // The first tween call stops the routine and destroys the node; later calls leave here and
        // never touch doomed again.
        if (!held.IsRunning()) return;
        h->StopRoutine(held);
        engine::Destroy(doomed->GetNode());
      },
      1.0f, 10.0f);
  w.Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"freed", "destroyed"}));
}

// A routine that ends in a frame's routine step, by running out, by a condition that fails its checks or by being
// stopped, is freed in that same step; the others wait on.
TEST(RoutineTest, RoutinesThatEndInTheRoutineStepAreFreedInIt) {
  std::vector<std::string> log;  // outlives the world: the routines still waiting are freed with it
  testworld::TestWorld w;
  auto* h = Node::Create("n")->AddComponent<Host>();
  bool go = false;
  auto runsOut = [](std::vector<std::string>* out, bool* go) -> engine::Routine {
    FreedNote note{out};
    co_await engine::Until([go] { return *go; });
  };
  auto failsItsCheck = [](std::vector<std::string>* out, bool* go) -> engine::Routine {
    FreedNote note{out};
    // Throws once go is set; that must end this routine without the exception reaching the test.
    co_await engine::Until([go]() -> bool {
      if (*go) engine::ThrowMissingReference(typeid(Host));
      return false;
    });
  };
  auto waits = [](std::vector<std::string>* out) -> engine::Routine {
    FreedNote note{out};
    co_await engine::Wait(100.0f);
  };
  struct Case {
    const char* name;
    std::function<void()> end;  // between frames
  };
  engine::RoutineHandle stopped;
  const Case cases[] = {
      {"runs out", [&] { h->StartRoutine(runsOut(&log, &go)); }},
      {"its condition fails its checks", [&] { h->StartRoutine(failsItsCheck(&log, &go)); }},
      {"stopped", [&] { stopped = h->StartRoutine(waits(&log)); }},
  };
  for (const auto& c : cases) {
    go = false;
    // Stays empty in the two cases that don't fill it, so the StopRoutine below applies just to
    // the third.
    stopped = {};
    c.end();
    h->StartRoutine(waits(&log));  // one that goes on
    w.Frames(3);
    ASSERT_TRUE(log.empty()) << c.name;
    go = true;
    if (stopped) h->StopRoutine(stopped);
    w.Step();
    // Exactly one entry: the ended routine was freed in this step, while the one started beside it
    // still holds its note.
    EXPECT_EQ(log, std::vector<std::string>{"freed"}) << c.name;
    w.Frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"freed"}) << c.name;
    log.clear();
  }
  EXPECT_EQ(w.Engine().RunningRoutineCount(), 3);
}

}  // namespace
