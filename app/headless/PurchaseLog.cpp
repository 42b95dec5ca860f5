/*
 * Tallies purchases per item and keeps full records of just the earliest and latest ones, so
 * memory follows the catalogue, not the run's length.
 */
#include "app/headless/PurchaseLog.h"

#include <limits>
#include <utility>

namespace headless {

void PurchaseLog::Add(Purchase p) {
  ++count_;
  ItemTally* tally = nullptr;
  for (auto& t : items_)
    if (t.id == p.id) tally = &t;
  if (!tally) {
    items_.push_back({p.id, p.name, 0, 0, p.time, p.time});
    tally = &items_.back();
  }
  ++tally->count;
  tally->lastAt = p.time;
  const std::int64_t room = std::numeric_limits<std::int64_t>::max() - tally->spent;
  tally->spent = p.price > room ? std::numeric_limits<std::int64_t>::max() : tally->spent + p.price;

  if (first_.size() < kKept) {
    first_.push_back(std::move(p));
    return;
  }
  last_.push_back(std::move(p));
  // Drops the oldest once an eleventh arrives: after 25 purchases first_ holds 1 to 10 and last_
  // 16 to 25.
  if (last_.size() > kKept) last_.pop_front();
}

std::int64_t PurchaseLog::CountOf(std::int32_t id) const {
  for (const auto& t : items_)
    if (t.id == id) return t.count;
  return 0;
}

}  // namespace headless
