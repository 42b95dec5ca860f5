/*
 * Checks which collider a point query or a ray finds, and what the hit reports. Small helpers
 * place circles and boxes in a fresh world, and the tests then query at once, mostly without
 * running a frame, so changes to transforms, layers, enabled state and tree order must show up
 * immediately. A zero-length ray acts as a point query and picks the topmost collider, while a ray
 * with length picks the nearest one.
 */
#include "engine/Physics2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TestWorld.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"

namespace engine {
namespace {

// The position is set after parenting and is in world space, but the radius is in local units and
// shrinks or grows with the node's scale.
CircleCollider2D* Circle(const char* name, Vector3 at, float radius, int layer = 0, Node* parent = nullptr) {
  Node* n = Node::Create(name, parent);
  n->SetPosition(at);
  n->SetLayer(layer);
  auto* c = n->AddComponent<CircleCollider2D>();
  c->radius = radius;
  return c;
}

BoxCollider2D* Box(const char* name, Vector3 at, Vector2 size, int layer = 0, Node* parent = nullptr) {
  Node* n = Node::Create(name, parent);
  n->SetPosition(at);
  n->SetLayer(layer);
  auto* b = n->AddComponent<BoxCollider2D>();
  b->size = size;
  return b;
}

// The tap query: a zero-length ray at a point.
Collider2D* Tap(Vector2 p, int mask = LayerMask::Everything()) {
  // A miss gives a null collider, so callers can compare the result with nullptr directly.
  return Physics2D::Raycast(p, Vector2::Zero(), 0, mask).collider;
}

// Layers run from 0 to 31. Numbers outside that range add no bit, and layer 31 uses the sign bit
// of the int, hence the unsigned comparison.
TEST(Physics2DTest, LayerMasks) {
  EXPECT_EQ(LayerMask::GetMask(0).value, 1);
  EXPECT_EQ(LayerMask::GetMask(3, 8).value, (1 << 3) | (1 << 8));
  EXPECT_EQ(static_cast<unsigned>(LayerMask::GetMask(31).value), 1u << 31);
  EXPECT_EQ(LayerMask::GetMask(-1, 32).value, 0);
  EXPECT_TRUE(LayerMask::Everything().Contains(31));
  EXPECT_FALSE(LayerMask::GetMask(2).Contains(3));
}

TEST(Physics2DTest, PointQueryHitsOnlyColliderOnTheMaskThatContainsThePoint) {
  testworld::TestWorld w;
  auto* target = Circle("Target", {0, 0, 0}, 0.5f, 8);
  auto* wall = Box("Wall", {3, 0, 0}, {2, 4}, 0);
  struct Case {
    Vector2 point;
    int mask;
    Collider2D* expected;
  };
  // The wall covers x from 2 to 4 and y from -2 to 2, so (2.5, -2) lies on its lower edge and
  // still counts. The point (0.36, 0.36) misses the circle because 0.36² + 0.36² = 0.2592 exceeds
  // 0.5² = 0.25.
  const Case cases[] = {
      {{0, 0}, LayerMask::GetMask(8), target},          {{0.5f, 0}, LayerMask::GetMask(8), target},  // on the border
      {{0.36f, 0.36f}, LayerMask::GetMask(8), nullptr},  // outside the circle, inside its square
      {{0, 0}, LayerMask::GetMask(0), nullptr},         {{0, 0}, LayerMask::Nothing(), nullptr},
      {{3.9f, 1.9f}, LayerMask::GetMask(0), wall},      {{4.1f, 0}, LayerMask::Everything(), nullptr},
      {{2.5f, -2}, LayerMask::Everything(), wall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.point.x << ", " << c.point.y << ") mask " << c.mask);
    RaycastHit2D hit = Physics2D::Raycast(c.point, Vector2::Zero(), 0, c.mask);
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_EQ(static_cast<bool>(hit), c.expected != nullptr);
    // OverlapPoint and the zero-length ray must agree in every case, misses included.
    EXPECT_EQ(Physics2D::OverlapPoint(c.point, c.mask), c.expected);
    if (hit) {
      EXPECT_EQ(hit.point, c.point);
    }
  }
}

TEST(Physics2DTest, ShapesArePlacedByOffsetScaleAndRotation) {
  testworld::TestWorld w;
  Node* parent = Node::Create("Parent");
  parent->SetLocalScale({0.5f, 0.5f, 1});
  parent->SetPosition({10, 0, 0});
  // With the parent's scale of 0.5, the offset of 2 puts the centre at x = 11 and the radius
  // becomes 0.5. The circle therefore spans 10.5 to 11.5, which takes in 11.4 and leaves out 10.4.
  auto* circle = Circle("Circle", {10, 0, 0}, 1, 0, parent);
  circle->offset = {2, 0};  // local units: 1 world unit right of the node
  EXPECT_EQ(Tap({11.4f, 0}), circle);
  EXPECT_EQ(Tap({10.4f, 0}), nullptr);
  EXPECT_NEAR(circle->WorldRadius(), 0.5f, 1e-6f);

  auto* box = Box("Box", {0, 0, 0}, {4, 1});
  box->GetNode()->SetLocalRotation(90);  // now 1 wide, 4 high
  EXPECT_EQ(Tap({0, 1.9f}), box);
  EXPECT_EQ(Tap({1.9f, 0}), nullptr);
  box->GetNode()->SetLocalScale({-1, 1, 1});  // mirrored, same area
  EXPECT_EQ(Tap({0, -1.9f}), box);
}

// A collider can be hit only while it is enabled and its node is active along with the node's
// ancestors. The steps below change one condition at a time and query straight away.
TEST(Physics2DTest, DisabledCollidersAndInactiveNodesAreNeverHit) {
  testworld::TestWorld w;
  auto* target = Circle("Target", {0, 0, 0}, 1);
  target->SetEnabled(false);
  EXPECT_EQ(Tap({0, 0}), nullptr);
  target->SetEnabled(true);
  EXPECT_EQ(Tap({0, 0}), target);

  // The collider stays enabled here; switching off the parent alone must hide it.
  Node* holder = target->GetNode();
  Node* parent = Node::Create("Parent");
  holder->SetParent(parent);
  parent->SetActive(false);
  EXPECT_EQ(Tap({0, 0}), nullptr);
  // Switched on while the node is off: still nothing until the node is active again.
  target->SetEnabled(false);
  target->SetEnabled(true);
  EXPECT_EQ(Tap({0, 0}), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(Tap({0, 0}), target);

  // A collider added to an inactive node takes no taps.
  Node* off = Node::Create("Off");
  off->SetActive(false);
  auto* late = off->AddComponent<BoxCollider2D>();
  late->size = {10, 10};
  // With the target disabled, a hit could only come from the box on the inactive node.
  target->SetEnabled(false);
  EXPECT_EQ(Tap({3, 3}), nullptr);

  // Asked to be destroyed: gone at once for hit tests, and after the frame for good.
  target->SetEnabled(true);
  Destroy(holder);
  EXPECT_EQ(Tap({0, 0}), nullptr);
  w.Step();
  EXPECT_EQ(Tap({0, 0}), nullptr);
}

TEST(Physics2DTest, AmongOverlappingCollidersTheOneDrawnOnTopWins) {
  testworld::TestWorld w;
  auto* first = Circle("First", {0, 0, 0}, 1);
  auto* second = Circle("Second", {0, 0, 0}, 1);
  EXPECT_EQ(Tap({0, 0}), second);  // later in scene order

  auto* child = Circle("Child", {0, 0, 0}, 1, 0, first->GetNode());
  EXPECT_EQ(Tap({0, 0}), second);  // a child of the first root still comes before the second root
  // Scene order goes depth first, parents before children. It was First, Child, Second; now it is
  // Second, First, Child, so the child comes last and wins.
  second->GetNode()->SetAsFirstSibling();
  EXPECT_EQ(Tap({0, 0}), child);

  // Sorting order beats scene order.
  second->GetNode()->AddComponent<SpriteRenderer>()->sortingOrder = 3;
  EXPECT_EQ(Tap({0, 0}), second);
  // The full list runs from topmost to lowest: sorting order 3 first, then the two without a
  // renderer in reverse scene order.
  auto all = Physics2D::OverlapPointAll({0, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], second);
  EXPECT_EQ(all[1], child);
  EXPECT_EQ(all[2], first);
  // The layer mask applies before the choice.
  first->GetNode()->SetLayer(5);
  // The child keeps its own layer 0 when its parent's layer changes, so only First remains under
  // this mask although the other two are drawn above it.
  EXPECT_EQ(Tap({0, 0}, LayerMask::GetMask(5)), first);
}

TEST(Physics2DTest, RayMeetsTheNearestColliderAlongTheSegment) {
  testworld::TestWorld w;
  auto* near = Box("Near", {3, 0, 0}, {1, 1});
  auto* far = Circle("Far", {6, 0, 0}, 1);

  // The direction has length 2 but only gives the heading; distances are in world units. The box's
  // left side is at 3 - 0.5 = 2.5, which is 0.25 of the ray's length of 10, and the normal points
  // back towards the start.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.fraction, 0.25f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-5f);

  near->SetEnabled(false);
  // Without a length argument the ray reaches at least to the circle's near side at 6 - 1 = 5,
  // which is why a limit of 4.9 below falls short.
  hit = Physics2D::Raycast({0, 0}, {1, 0});
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.point.x, 5, 1e-5f);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 4.9f));    // too short
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100));    // wrong way
  EXPECT_FALSE(Physics2D::Raycast({0, 2.5f}, {1, 0}, 100));  // passes above
  // Starting inside: met at once.
  hit = Physics2D::Raycast({6.5f, 0}, {1, 0}, 3);
  // A start inside a collider reports the start point itself at distance 0, not the place where
  // the ray would leave.
  EXPECT_EQ(hit.collider, far);
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, Vector2(6.5f, 0));
  // Diagonal into a turned box.
  near->SetEnabled(true);
  near->GetNode()->SetLocalRotation(45);
  // Turned by 45 degrees, the unit box points a corner straight down at half its diagonal, √0.5 ≈
  // 0.707 below the centre, and the ray rises right into it.
  hit = Physics2D::Raycast({3, -3}, {0, 1}, 10);
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.point.y, -std::sqrt(0.5f), 1e-4f);
}

TEST(Physics2DTest, BadRayArgumentsAreRefusedWithAnError) {
  testworld::TestWorld w;
  Circle("Target", {0, 0, 0}, 1);
  // These rays start at the centre of the target, so an empty result comes from the refusal and
  // not from a miss.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -1));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, std::nanf("")));
  // Even in the form of a tap, with no direction and no length, a NaN origin is refused. Each of
  // the three calls logs one error.
  EXPECT_FALSE(Physics2D::Raycast({std::nanf(""), 0}, {0, 0}, 0));
  EXPECT_EQ(w.Log().Count("Physics2D.Raycast"), 3);
  EXPECT_EQ(Physics2D::OverlapPoint({std::nanf(""), 0}), nullptr);
}

}  // namespace
}  // namespace engine
