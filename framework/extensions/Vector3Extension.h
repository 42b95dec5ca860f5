#pragma once
// Comparisons and rounding of vectors, worked out in double precision.
#include "engine/Math.h"
#include "framework/extensions/MidpointRounding.h"

class Vector3Extension {
 public:
  Vector3Extension() = delete;

  // True when the SQUARED distance between v1 and v2 is not greater than epsilon.
  static bool Compare(engine::Vector3 v1, engine::Vector3 v2, double epsilon);
  // True when v lies in the ball of the given radius around center (all three axes count; the edge is inside).
  static bool InsideCircle(engine::Vector3 v, engine::Vector3 center, float radius);

  // Rounds each component to `digit` decimals (0 to 15). Another digit count writes one error line and
  // returns the vector unchanged.
  static engine::Vector3 Round(engine::Vector3 vector3, int digit,
                               MidpointRounding rounding = MidpointRounding::ToEven);
  static engine::Vector2 Round(engine::Vector2 vector3, int digit,
                               MidpointRounding rounding = MidpointRounding::ToEven);
};
