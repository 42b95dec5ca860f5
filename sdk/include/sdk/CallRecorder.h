#pragma once
// Every call the game makes on a stand-in, so tests can check what the game asked for. Bounded: a long run keeps
// only the latest calls.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace sdk {

struct RecordedCall {
  std::string client;  // "mediation", "analytics" ...
  std::string name;    // the call, e.g. "LoadRewardedAd"
  std::string args;    // its arguments as text, e.g. "unit=0123456789abcdef"
  double realTime = 0;
};

class CallRecorder : public engine::EngineSystem {
 public:
  static constexpr std::size_t kDefaultCapacity = 300;

  static CallRecorder& Current();

  void Record(std::string_view client, std::string_view name, std::string args = {});
  const std::deque<RecordedCall>& Calls() const { return calls_; }
  // How many of the kept calls match; an empty name matches every call of the client.
  int Count(std::string_view client, std::string_view name = {}) const;
  // The kept calls that match, oldest first.
  std::vector<RecordedCall> Find(std::string_view client, std::string_view name = {}) const;
  // Call names of one client in order, e.g. {"InitializeSdk", "LoadRewardedAd"}.
  std::vector<std::string> Names(std::string_view client) const;
  void Clear() { calls_.clear(); }
  void SetCapacity(std::size_t capacity);
  std::size_t Capacity() const { return capacity_; }

 private:
  std::deque<RecordedCall> calls_;
  std::size_t capacity_ = kDefaultCapacity;
};

}  // namespace sdk
