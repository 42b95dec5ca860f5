#pragma once
// The purchases of a run, in bounded memory: a count and the score spent per item, and the first and the last few
// purchases in full. An hours-long run buys hundreds of thousands of times; keeping each would grow without end.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace headless {

struct Purchase {
  double time = 0;  // simulated seconds at the frame the buy click landed
  std::int32_t id = 0;
  std::string name;
  std::int64_t price = 0;
};

// What one item sold over the run.
struct ItemTally {
  std::int32_t id = 0;
  std::string name;
  std::int64_t count = 0;
  std::int64_t spent = 0;  // saturates instead of overflowing
  double firstAt = -1;
  double lastAt = -1;
};

class PurchaseLog {
 public:
  static constexpr std::size_t kKept = 10;  // purchases kept in full at each end

  void Add(Purchase purchase);

  std::int64_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The first min(Count, kKept) purchases, then the last ones not among them (oldest first).
  const std::vector<Purchase>& First() const { return first_; }
  const std::deque<Purchase>& Last() const { return last_; }
  // One entry per item id, in the order the items were first bought.
  const std::vector<ItemTally>& Items() const { return items_; }
  // The purchases of one item id so far (0 when never bought).
  std::int64_t CountOf(std::int32_t id) const;

 private:
  std::int64_t count_ = 0;
  std::vector<Purchase> first_;
  std::deque<Purchase> last_;
  std::vector<ItemTally> items_;  // a catalogue holds a handful of items: a linear scan is the fast lookup
};

}  // namespace headless
