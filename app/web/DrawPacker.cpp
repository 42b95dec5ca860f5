/*
 * Numbers strings in order of first use, queueing each new one for Pack to send.
 */
#include "app/web/DrawPacker.h"

namespace web {

float DrawPacker::Id(const std::string& s) {
  if (s.empty()) return -1.0f;
  auto [it, added] = ids_.try_emplace(s, static_cast<int>(ids_.size()));
  if (added) fresh_.push_back(&it->first);
  return static_cast<float>(it->second);
}

}  // namespace web
