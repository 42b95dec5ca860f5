#pragma once
// An orthographic camera: it shows 2 × orthographicSize world units of height, centred on its node,
// and as wide as the screen's aspect allows. Maps between screen pixels (origin bottom-left, y up),
// viewport fractions (0..1) and world points.
//
// z: a screen or viewport point's z is the distance in front of the camera, so z 0 maps to the camera's own z;
// WorldToScreenPoint gives the world point's distance in front of the camera as z.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
 public:
  // The first enabled camera on an active node (in the order they were created) whose node is tagged
  // "MainCamera", else the first such camera, else nullptr. Found from other components' creation steps too.
  static Camera* Main();

  ~Camera() override;

  Vector3 ScreenToWorldPoint(Vector3 screenPixels) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // The screen's width over its height.
  float Aspect() const;

  float orthographicSize = 5;  // half the view height, world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace engine
