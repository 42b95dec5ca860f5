/*
 * Draws numbers from the generator inside a RandomSource; the Random functions all use the current
 * engine's source, so they share one sequence and InitState restarts it for all of them.
 */
#include "engine/Random.h"

#include "engine/Engine.h"

namespace engine {

float RandomSource::Range(float min, float max) {
  if (!(max > min)) return min;
  // Closed range: draw on [0, 1] inclusive.
  std::uint32_t bits = gen_();
  // The divisor is the largest 32-bit value, so the top draw gives exactly 1 and `max` can be
  // reached.
  double unit = static_cast<double>(bits) / 4294967295.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The distribution includes both ends, hence the -1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(gen_);
}

Vector2 RandomSource::InsideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // Dropping points outside the circle keeps the spread even; about 79% of draws pass, so the
    // number of draws used varies.
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomSource::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

float Random::Range(float min, float max) { return Engine::Current().GetRandom().Range(min, max); }
int Random::Range(int min, int maxExclusive) { return Engine::Current().GetRandom().Range(min, maxExclusive); }
float Random::Value() { return Engine::Current().GetRandom().Value(); }
Vector2 Random::InsideUnitCircle() { return Engine::Current().GetRandom().InsideUnitCircle(); }
Vector3 Random::InsideUnitSphere() { return Engine::Current().GetRandom().InsideUnitSphere(); }
void Random::InitState(std::uint32_t seed) { Engine::Current().GetRandom().Seed(seed); }

}  // namespace engine
