#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Engine.h"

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
  EXPECT_EQ(steps, (std::vector<std::string>{"maker.input", "late.routines", "maker.routines", "late.draw",
                                             "drawOnly.draw", "drawOnly.draw"}));
  steps.clear();
  world.Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"late.input", "maker.input", "late.routines", "maker.routines",
                                             "late.draw", "drawOnly.draw", "drawOnly.draw"}));
  g_steps = nullptr;
}

}  // namespace
