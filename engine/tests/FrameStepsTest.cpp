/*
 * Drives whole frames through a test world and checks the order in which systems and components
 * are called. The helper types append a line to a vector reached through a global pointer, and
 * each test compares that vector with the expected sequence. The pointer is set once recording
 * should begin and cleared before the test's local vector goes away. The first test covers Order()
 * and a system made during a step, the second a frame ticked from inside another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace {

std::vector<std::string>* g_steps = nullptr;
void Note(const char* what) {
  if (g_steps) g_steps->push_back(what);
}

// Each system names the steps it has work in; the engine calls only those, in Order(), frame after frame.
struct Late : engine::EngineSystem {
  void Input() override { Note("late.input"); }
  void Routines() override { Note("late.routines"); }
  void Draw() override { Note("late.draw"); }
  int Order() const override { return -5; }
};
struct Maker : engine::EngineSystem {
  void Input() override {
    Note("maker.input");
    engine::Engine::Current().System<Late>();  // joins from the next step on
  }
  void Routines() override { Note("maker.routines"); }
};
struct DrawOnly : engine::EngineSystem {
  void Draw() override { Note("drawOnly.draw"); }
  int Order() const override { return -1; }
};
// A step's work inherited through a class in between still runs.
struct Inherited : DrawOnly {
  // Draw() comes from DrawOnly and notes the same text, so a frame shows "drawOnly.draw" twice:
  // once at order -1, once here at 3.
  int Order() const override { return 3; }
};

TEST(FrameStepsTest, SystemsRunTheirStepsInOrderAndOneMadeDuringAStepJoinsFromTheNextStep) {
  testworld::TestWorld world;
  std::vector<std::string> steps;
  g_steps = &steps;
  auto& e = world.Engine();
  e.System<Inherited>();
  e.System<Maker>();
  e.System<DrawOnly>();
  world.Step();
  // Late is made while the input step is running, so its own input is missed, yet its routines and
  // draw run in the same frame. Order -5 puts it ahead of Maker although it was made later.
  EXPECT_EQ(steps, (std::vector<std::string>{"maker.input", "late.routines", "maker.routines", "late.draw",
                                             "drawOnly.draw", "drawOnly.draw"}));
  steps.clear();
  world.Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"late.input", "maker.input", "late.routines", "maker.routines",
                                             "late.draw", "drawOnly.draw", "drawOnly.draw"}));
  g_steps = nullptr;
}

// A frame ticked from inside a frame (a system's step or an update ticks the engine) runs whole, with the lists as
// they stand; the outer frame then goes on over its own.
std::vector<std::string>* g_frames = nullptr;
bool g_tickInInput = false;
bool g_tickInUpdate = false;
void NoteFrame(const std::string& what) {
  if (g_frames) g_frames->push_back(what + std::to_string(engine::Time::FrameCount()));
}
void TickOnce(bool& armed) {
  if (!armed) return;
  // Disarmed before the tick, because the inner frame reaches the same hook again and would
  // otherwise tick without end.
  armed = false;
  engine::Engine::Current().Tick(0.1);
}
struct Ticker : engine::EngineSystem {
  void Input() override {
    NoteFrame("ticker.input");
    TickOnce(g_tickInInput);
  }
};
struct After : engine::EngineSystem {
  void Input() override { NoteFrame("after.input"); }
  int Order() const override { return 10; }
};
class Counter : public engine::Component {
 public:
  explicit Counter(std::string tag) : tag_(std::move(tag)) {}

 protected:
  void OnUpdate() override {
    NoteFrame(tag_ + ".update");
    if (tag_ == "a") TickOnce(g_tickInUpdate);
  }

 private:
  std::string tag_;
};

TEST(FrameStepsTest, AFrameTickedInsideAFrameRunsWholeAndTheOuterOneGoesOn) {
  struct Case {
    const char* name;
    bool* arm;
    std::vector<std::string> frame;
  };
  // The step before recording is frame 1. In the first case Ticker notes 2 and ticks; frame 3 runs
  // through to b's update, then the outer frame goes on with After, a and b. Those lines also say
  // 3, because the count is read when a line is written and does not go back.
  const Case cases[] = {
      {"from a system's input step",
       &g_tickInInput,
       {"ticker.input2", "ticker.input3", "after.input3", "a.update3", "b.update3", "after.input3", "a.update3",
        "b.update3"}},
      {"from an update",
       &g_tickInUpdate,
       {"ticker.input2", "after.input2", "a.update2", "ticker.input3", "after.input3", "a.update3", "b.update3",
        "b.update3"}},
  };
  for (const auto& c : cases) {
    testworld::TestWorld world;
    std::vector<std::string> frames;
    world.Engine().System<Ticker>();
    world.Engine().System<After>();
    engine::Node::Create("a")->AddComponent<Counter>("a");
    engine::Node::Create("b")->AddComponent<Counter>("b");
    world.Step();
    g_frames = &frames;
    *c.arm = true;
    world.Step();
    EXPECT_EQ(frames, c.frame) << c.name;
    frames.clear();
    world.Step();
    EXPECT_EQ(frames, (std::vector<std::string>{"ticker.input4", "after.input4", "a.update4", "b.update4"})) << c.name;
    g_frames = nullptr;
  }
}

}  // namespace
