#pragma once
// Small shared pieces of the UI sources.
#include <cmath>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine::ui::detail {

// Refuses a value that is not a number with one error line naming the widget; returns whether it is usable.
inline bool CheckNumber(float value, const Component* who, const char* kind, const char* what) {
  if (std::isfinite(value)) return true;
  std::string node = who && who->GetNode() ? who->GetNode()->GetName() : std::string("?");
  Log::Error(std::string(kind) + " on '" + node + "': " + what + " is not a finite number; the old value is kept");
  return false;
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace engine::ui::detail
