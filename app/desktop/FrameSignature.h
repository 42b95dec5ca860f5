#pragma once
// The frame signature (used by the window to skip presenting a frame it already shows).
#include <cstdint>

#include "engine/DrawList.h"
#include "engine/DrawSystem.h"

namespace desktop {

// A fingerprint of what a frame shows: equal for two frames that would look the same (same commands, same view,
// same in-memory pixels). The window skips presenting a frame equal to the one on screen.
std::uint64_t DrawSignature(const engine::DrawList& list, const engine::DrawView& view, int outputW, int outputH);

}  // namespace desktop
