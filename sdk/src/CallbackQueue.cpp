#include "sdk/CallbackQueue.h"

#include <algorithm>

namespace sdk {
namespace {
// A delay that is due "now" after float sums of frame times still counts as due.
constexpr double kTimeSlack = 1e-6;
}  // namespace

CallbackQueue& CallbackQueue::Current() { return engine::Engine::Current().System<CallbackQueue>(); }

void CallbackQueue::Post(double delaySeconds, std::function<void()> call) {
  if (!call) return;
  auto& engine = engine::Engine::Current();
  if (!(delaySeconds > 0)) delaySeconds = 0;  // also catches NaN
  items_.push_back(
      {engine.Time().unscaledTime + delaySeconds, engine.Time().frameCount, nextOrder_++, std::move(call)});
}

double CallbackQueue::NextDueIn() const {
  if (items_.empty()) return -1;
  const double now = engine::Engine::Current().Time().unscaledTime;
  double next = items_.front().at;
  for (const auto& item : items_) next = std::min(next, item.at);
  return std::max(0.0, next - now);
}

void CallbackQueue::Routines() {
  if (items_.empty()) return;
  auto& time = engine::Engine::Current().Time();
  // Take out what is due first: callbacks posted while these run wait for a later frame.
  for (std::size_t i = 0; i < items_.size();) {
    Item& item = items_[i];
    if (item.postedFrame < time.frameCount && item.at <= time.unscaledTime + kTimeSlack) {
      due_.push_back(std::move(item));
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (due_.empty()) return;
  std::stable_sort(due_.begin(), due_.end(),
                   [](const Item& a, const Item& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
  std::vector<Item> running;
  running.swap(due_);
  // Each answer is a call into game code: one that fails its checks does not hold up the others.
  for (auto& item : running) engine::CallGuarded(item.call);
  running.clear();
  if (due_.empty()) due_.swap(running);  // keep the buffer for the next frame
}

}  // namespace sdk
