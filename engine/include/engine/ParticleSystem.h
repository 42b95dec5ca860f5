#pragma once
// A burst of simple particles: at the start of each cycle it emits `burstCount` particles at its node,
// each flying off in a random direction with a random speed, size and lifetime from the ranges, fading
// out over its life. One cycle lasts `duration` seconds; with `loop` a new burst starts every cycle.
// Runs on scaled time, draws each live particle as a world-space sprite (or a plain rectangle without one).
//
// | event                    | effect                                                     |
// |--------------------------|------------------------------------------------------------|
// | enabled, playOnEnable    | Play(): clears old particles, emits the first burst at once |
// | Stop()                   | no more bursts; live particles finish their lives           |
// | Clear()                  | live particles vanish                                       |
// | disabled / node inactive | stops and clears                                            |
// IsAlive() is true while it plays or any particle lives.
#include <vector>

#include "engine/Math.h"
#include "engine/Pool.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

// A closed range [min, max]; random picks are uniform in it.
struct FloatRange {
  float min = 0;
  float max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant is a range of one value
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  constexpr float Largest() const { return max > min ? max : min; }
  constexpr float Smallest() const { return max > min ? min : max; }
};

class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vector2 position{};
    Vector2 velocity{};
    float size = 0;
    float age = 0;
    float lifetime = 0;
  };

  void Play();
  void Stop();
  void Clear();
  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle, pool::Allocator<Particle>>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float Time() const { return cycleTime_; }
  // The longest life a particle can be given.
  float MaxStartLifetime() const { return startLifetime.Largest(); }

  // Advances the particles by `deltaSeconds` (OnUpdate does it with the scaled frame time).
  void Simulate(float deltaSeconds);
  void AddDrawCommands(DrawList& list) const override;

  float duration = 1;  // seconds per cycle
  bool loop = false;
  bool playOnEnable = true;
  int burstCount = 12;                   // particles per burst (at most kMaxBurst)
  FloatRange startLifetime{0.5f, 1.0f};  // seconds
  FloatRange startSpeed{1.0f, 3.0f};     // world units per second
  FloatRange startSize{0.1f, 0.2f};      // world units, before the node's scale
  Color startColor = Color::White();
  bool fadeOut = true;  // alpha falls to 0 over each particle's life
  float gravity = 0;    // world units per second², pulling down
  Sprite sprite;        // empty: particles are drawn as rectangles

  static constexpr int kMaxBurst = 10000;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Emit();

  std::vector<Particle, pool::Allocator<Particle>> particles_;  // a burst per tap: its room is recycled
  float cycleTime_ = 0;
  bool playing_ = false;
};

}  // namespace engine
