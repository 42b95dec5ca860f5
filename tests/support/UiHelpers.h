#pragma once
// UI helpers for tests: clicking a node through the real pointer path and reading what texts were drawn.
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace testworld {

// The centre of a UI node's rectangle, in screen pixels.
engine::Vector2 NodeCenter(const engine::Node* node);
// Finger 0 down at the centre of the node's rectangle, one frame, up at the same point, one frame. A null node
// fails the test.
void ClickNode(TestWorld& world, const engine::Node* node);
// Every text of the last frame's draw list, in draw order.
std::vector<std::string> DrawnTexts(engine::Engine& engine);

}  // namespace testworld
