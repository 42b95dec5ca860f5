#pragma once
// Anything a tap (a finger or an automatic tap) can hit.
#include "engine/Math.h"

class IClickable {
 public:
  virtual ~IClickable() = default;
  // The tapped point in world coordinates.
  virtual void OnClicked(engine::Vector2 clickWorldPos) = 0;
};
