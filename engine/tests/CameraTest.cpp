/*
 * Checks how an orthographic camera maps between screen pixels, viewport fractions and world
 * units, and which camera Camera::Main picks. The table cases run each point in both directions
 * against fixed values, so two conversions that are wrong in matching ways cannot cancel out.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct MappingCase {
  int width, height;
  // The z is a distance from the camera, not a pixel: 10 from a camera at world z -10 lands at
  // world z 0.
  Vector3 screen;
  Vector3 world;
};

// Camera at (2, 1, -10), size 5: the view is 10 units high and as wide as the screen's aspect.
TEST(CameraTest, ScreenAndWorldMapBothWaysAtEachScreenSize) {
  testworld::TestWorld w;
  Node* n = Node::Create("Cam");
  n->SetPosition({2, 1, -10});
  auto* cam = n->AddComponent<Camera>();
  const MappingCase cases[] = {
      // Portrait 540 x 960: half width 5 × 0.5625 = 2.8125.
      {540, 960, {270, 480, 0}, {2, 1, -10}},
      {540, 960, {0, 0, 0}, {2 - 2.8125f, -4, -10}},
      {540, 960, {540, 960, 10}, {2 + 2.8125f, 6, 0}},
      {540, 960, {135, 720, 0}, {2 - 1.40625f, 3.5f, -10}},
      // Landscape 1920 x 1080: half width 5 × 16/9.
      {1920, 1080, {960, 540, 0}, {2, 1, -10}},
      {1920, 1080, {0, 1080, 0}, {2 - 80.0f / 9.0f, 6, -10}},
      {1920, 1080, {1440, 270, 0}, {2 + 40.0f / 9.0f, -1.5f, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at (" << c.screen.x << ", " << c.screen.y
                                      << ")");
    // The same camera serves all sizes, so it has to follow the screen's current aspect.
    Screen::SetSize(c.width, c.height);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    // Pixel (135, 720) on 540 x 960 becomes (0.25, 0.75); z passes through undivided.
    Vector3 viewport{c.screen.x / c.width, c.screen.y / c.height, c.screen.z};
    ExpectNear(cam->ViewportToWorldPoint(viewport), c.world);
    ExpectNear(cam->WorldToViewportPoint(c.world), viewport);
  }
}

TEST(CameraTest, FollowsItsNodeSizeAndRotation) {
  testworld::TestWorld w;
  Screen::SetSize(500, 1000);
  Node* n = Node::Create("Cam");
  auto* cam = n->AddComponent<Camera>();
  cam->orthographicSize = 2;
  n->SetPosition({-3, 4, 0});
  // The half height is 2 and the half width 2 × 0.5 = 1, so the top right corner lies at (-3 + 1,
  // 4 + 2).
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {-2, 6, 0});
  // Turned a quarter counter-clockwise, the screen's right edge looks up the world's y.
  n->SetLocalRotation(90);
  // The offset (1, 0) to the right edge turns into (0, 1).
  ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 0}), {-3, 5, 0});
  ExpectNear(cam->WorldToViewportPoint({-3, 5, 0}), {1, 0.5f, 0});
  ExpectNear(cam->WorldToViewportPoint({-5, 4, 0}), {0.5f, 1, 0});  // and its top edge looks to -x
}

TEST(CameraTest, MainPrefersTheTaggedLiveCamera) {
  testworld::TestWorld w;
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* plain = Node::Create("Plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), plain);
  Node* taggedNode = Node::Create("Tagged");
  taggedNode->SetTag("MainCamera");
  auto* tagged = taggedNode->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), tagged);
  // A disabled component and an inactive node are tried separately, as either one alone must rule
  // the tagged camera out.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), plain);
  tagged->SetEnabled(true);
  taggedNode->SetActive(false);
  EXPECT_EQ(Camera::Main(), plain);
  taggedNode->SetActive(true);
  EXPECT_EQ(Camera::Main(), tagged);
  Destroy(taggedNode);
  w.Step();
  EXPECT_EQ(Camera::Main(), plain);
  Destroy(plain->GetNode());
  w.Step();
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace engine
