#pragma once
// The engine's random source: seedable, so runs and tests repeat.
#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 1) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  float Value() { return Range(0.0f, 1.0f); }
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  std::mt19937& Generator() { return gen_; }

 private:
  std::mt19937 gen_;
};

// Facade over the current engine's source.
class Random {
 public:
  static float Range(float min, float max);
  static int Range(int min, int maxExclusive);
  static float Value();
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
  static void InitState(std::uint32_t seed);
};

}  // namespace engine
