#pragma once
// When this process started, for the start-up figures: the kernel's record where there is one, since loading
// the program and its libraries before `main` is part of what a player waits for.
#include <chrono>
#include <string_view>

namespace desktop {

// The kernel keeps the start in clock ticks (a hundredth of a second), cut down: the figure it gives is never
// later than the real start, so times measured from it are at most one tick long. Where it cannot be read
// (another system, no /proc), `now`.
std::chrono::steady_clock::time_point ProcessStart(std::chrono::steady_clock::time_point now);

// The start field (the 22nd) of a /proc/<pid>/stat line in clock ticks since boot; -1 when the line does not
// hold one. The command name (2nd field) may hold spaces and parentheses.
long long StartTicksFromStat(std::string_view statLine);

}  // namespace desktop
