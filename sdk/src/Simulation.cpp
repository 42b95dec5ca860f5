#include "sdk/Simulation.h"

#include <algorithm>

namespace sdk {
namespace {
// FNV-1a: a stable hash of the section name (std::hash may differ between builds).
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}
}  // namespace

Simulation& Simulation::Current() { return engine::Engine::Current().System<Simulation>(); }

std::uint32_t Simulation::Seed() {
  if (!seeded_) {
    seed_ = engine::Engine::Current().Seed();
    seeded_ = true;
  }
  return seed_;
}

void Simulation::Reseed(std::uint32_t seed) {
  seed_ = seed;
  seeded_ = true;
  streams_.clear();
}

std::mt19937& Simulation::Stream(std::string_view section) {
  auto it = streams_.find(section);
  if (it != streams_.end()) return it->second;
  std::seed_seq seq{Seed(), NameHash(section)};
  return streams_.emplace(std::string(section), std::mt19937(seq)).first->second;
}

bool Simulation::Chance(std::string_view section, double p) {
  if (!(p > 0)) return false;
  if (p >= 1) return true;
  return Uniform(section, 0.0, 1.0) < p;
}

double Simulation::Uniform(std::string_view section, double min, double max) {
  if (!(max > min)) return min;
  // Our own mapping of the 32-bit draw, so the numbers do not depend on the standard library's distributions.
  const double unit = static_cast<double>(Stream(section)()) / 4294967296.0;
  return std::clamp(min + (max - min) * unit, min, max);
}

}  // namespace sdk
