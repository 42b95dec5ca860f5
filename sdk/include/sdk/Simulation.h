#pragma once
// The random side of the stand-ins: one stream per section of the simulation file, seeded from the game's seed
// and the section's name, so a run with the same seed repeats and a draw added in one client never shifts another.
// What each client simulates lives with that client (its settings struct and Configure()).
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace sdk {

class Simulation : public engine::EngineSystem {
 public:
  static Simulation& Current();

  // The stream of one section ("mediation", "social" ...), made on first use.
  std::mt19937& Stream(std::string_view section);
  // True with probability p (clamped to [0, 1]); p 0 never and p 1 always, without a draw deciding it.
  bool Chance(std::string_view section, double p);
  // Uniform in [min, max].
  double Uniform(std::string_view section, double min, double max);
  // Starts every stream again from `seed` (the engine's seed by default).
  void Reseed(std::uint32_t seed);
  std::uint32_t Seed();

 private:
  bool seeded_ = false;
  std::uint32_t seed_ = 1;
  std::map<std::string, std::mt19937, std::less<>> streams_;
};

}  // namespace sdk
