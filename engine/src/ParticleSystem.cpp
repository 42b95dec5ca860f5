#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

float Pick(RandomSource& random, FloatRange r) { return random.Range(r.Smallest(), r.Largest()); }

}  // namespace

void ParticleSystem::Play() {
  Clear();
  cycleTime_ = 0;
  playing_ = true;
  Emit();
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit() {
  int count = burstCount;
  if (count > kMaxBurst) {
    Log::Warning("ParticleSystem on '" + (GetNode() ? GetNode()->GetName() : std::string("?")) + "': a burst of " +
                 std::to_string(count) + " is capped at " + std::to_string(kMaxBurst));
    count = kMaxBurst;
  }
  if (count <= 0) return;
  auto& random = Engine::Current().GetRandom();
  Vector2 origin = GetNode() ? GetNode()->Position().XY() : Vector2{};
  Vector3 scale = GetNode() ? GetNode()->LossyScale() : Vector3::One();
  float sizeScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
  particles_.reserve(particles_.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    float angle = random.Range(0.0f, 6.28318530718f);
    float speed = Pick(random, startSpeed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.size = std::max(0.0f, Pick(random, startSize)) * sizeScale;
    p.lifetime = Pick(random, startLifetime);
    // A particle with no life never shows.
    if (p.lifetime > 0) particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt <= 0) return;
  // In place: a particle moves down the list only once an earlier one has died.
  const float fall = gravity * dt;
  Particle* const all = particles_.data();
  const std::size_t count = particles_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Particle& p = all[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity.y -= fall;
    p.position = p.position + p.velocity * dt;
    if (kept != i) all[kept] = p;
    ++kept;
  }
  particles_.resize(kept);

  if (!playing_) return;
  cycleTime_ += dt;
  const float cycle = duration > 0 && std::isfinite(duration) ? duration : 0;
  if (cycleTime_ + 1e-6f < cycle) return;
  if (!loop || cycle <= 0) {
    playing_ = false;
    cycleTime_ = cycle;
    return;
  }
  // A long frame may pass several cycles; each starts its burst (ages of the later ones are not back-dated).
  while (cycleTime_ + 1e-6f >= cycle) {
    cycleTime_ -= cycle;
    Emit();
  }
}

void ParticleSystem::OnUpdate() { Simulate(Engine::Current().Time().deltaTime); }

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::AddDrawCommands(DrawList& list) const {
  if (particles_.empty()) return;
  // What the particles share is set once, on the first one's command; the others copy it and differ in place,
  // size and fade only.
  DrawCommand& first = list.Emplace(sprite.DrawKey(), {}, GetNode()->GetName());
  first.kind = sprite.IsEmpty() ? DrawKind::Rect : DrawKind::Sprite;
  first.space = DrawSpace::World;
  if (!sprite.IsEmpty()) {
    first.uvMin = sprite.UvMin();
    first.uvMax = sprite.UvMax();
  }
  const std::size_t firstIndex = list.Commands().size() - 1;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    DrawCommand& c = i == 0 ? list.Commands()[firstIndex] : list.Emplace(list.Commands()[firstIndex]);
    c.center = p.position;
    c.size = {p.size, p.size};
    c.color = startColor;
    if (fadeOut) c.color.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
  }
}

}  // namespace engine
