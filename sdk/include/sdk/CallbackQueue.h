#pragma once
// Where the stand-ins' answers wait: each runs in the engine's routine step of a later frame, never inside the
// call that posted it, as a real client's answers come later on the main thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Engine.h"

namespace sdk {

class CallbackQueue : public engine::EngineSystem {
 public:
  static CallbackQueue& Current();

  // Runs `call` in the routine step of the first later frame at which `delaySeconds` of real (unscaled) time
  // have passed; 0 means the next frame. Callbacks due in one frame run by due time, then in posting order.
  void Post(double delaySeconds, std::function<void()> call);
  std::size_t Pending() const { return items_.size(); }
  // Real seconds until the next callback is due (0 when one is due now), or a negative number when none waits.
  double NextDueIn() const;

  void Routines() override;

 private:
  struct Item {
    double at = 0;
    std::int64_t postedFrame = 0;
    std::uint64_t order = 0;
    std::function<void()> call;
  };
  std::vector<Item> items_;
  std::vector<Item> due_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace sdk
