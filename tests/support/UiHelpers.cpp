/*
 * Turns a node into a screen point, feeds that point to the input system as a finger press and
 * release, and reads back the drawn texts. Each click moves the world on by two default steps.
 */
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/ui/Rect.h"

namespace testworld {

engine::Vector2 NodeCenter(const engine::Node* node) { return engine::ui::ScreenRectOf(node).Center(); }

void ClickNode(TestWorld& world, const engine::Node* node) {
  if (!node) {
    ADD_FAILURE() << "ClickNode: no node to click";
    return;
  }
  auto& input = world.Engine().System<engine::InputSystem>();
  engine::Vector2 at = NodeCenter(node);
  input.FingerDown(0, at);
  world.Step();
  input.FingerUp(0, at);
  world.Step();
}

std::vector<std::string> DrawnTexts(engine::Engine& engine) {
  return engine.System<engine::DrawSystem>().List().Texts();
}

}  // namespace testworld
