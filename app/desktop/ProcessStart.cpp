#include "app/desktop/ProcessStart.h"

#include <charconv>
#include <fstream>
#include <string>

#ifdef __linux__
#include <time.h>
#include <unistd.h>
#endif

namespace desktop {

long long StartTicksFromStat(std::string_view line) {
  // The name ends at the last ')'; the state (3rd field) follows, so the start is the 20th field after it.
  std::size_t close = line.rfind(')');
  if (close == std::string_view::npos) return -1;
  std::string_view rest = line.substr(close + 1);
  for (int field = 3; field <= 22; ++field) {
    std::size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) return -1;
    rest.remove_prefix(begin);
    std::size_t end = rest.find(' ');
    std::string_view value = rest.substr(0, end);
    if (field == 22) {
      long long ticks = -1;
      auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), ticks);
      if (ec != std::errc() || ptr != value.data() + value.size() || ticks < 0) return -1;
      return ticks;
    }
    if (end == std::string_view::npos) return -1;
    rest.remove_prefix(end);
  }
  return -1;
}

std::chrono::steady_clock::time_point ProcessStart(std::chrono::steady_clock::time_point now) {
#ifdef __linux__
  std::ifstream in("/proc/self/stat");
  std::string line;
  long long ticks = in && std::getline(in, line) ? StartTicksFromStat(line) : -1;
  long perSecond = ::sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (ticks < 0 || perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
  // The kernel counts the start on the boot clock, which also runs while the machine sleeps.
  const double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  const double age = sinceBoot - static_cast<double>(ticks) / static_cast<double>(perSecond);
  // A start in the future or long before `main` is not this process's (a clock moved under us): keep `now`.
  if (!(age >= 0) || age > 60) return now;
  return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(age));
#else
  return now;
#endif
}

}  // namespace desktop
