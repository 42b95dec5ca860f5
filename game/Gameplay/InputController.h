#pragma once
// Turns the first finger that comes down on the screen into a world point and taps whatever IClickable
// lies under it on the clickable layers.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Physics2D.h"

class InputController : public engine::Component {
 public:
  engine::LayerMask clickableLayer = engine::LayerMask::Everything();
  engine::Ref<engine::Camera> mainCamera;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void HandleInput();
  void TryRaycast(engine::Vector2 screenPos);
};
