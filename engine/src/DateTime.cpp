/*
 * Converts between calendar dates and a count of 100 ns ticks that starts at 0001-01-01, and reads
 * the system clock in those ticks. Dates pass through a day number, using the proleptic Gregorian
 * calendar and its 400-year cycle of 146097 days.
 */
#include "engine/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 0001-01-01 to the given civil date (Howard Hinnant's algorithm, shifted to year 1).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year and January and
  // February belong to the year before. 1970-01-01 is computed within 1969 and gives day 719162.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days before the month, with March as 0: April gives 155 / 5 = 31, May 308 / 5 = 61.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t daysFrom0000_03_01 = era * 146097 + doe;
  // 0001-01-01 is 306 days after 0000-03-01.
  return daysFrom0000_03_01 - 306;
}

struct Civil {
  std::int64_t y;
  int m, d;
};

// The inverse of DaysFromCivil; the same 306-day shift is undone first.
Civil CivilFromDays(std::int64_t days) {
  std::int64_t z = days + 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out leap days, so that the last day of a leap year does not spill into
  // the next year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Ticks of the Unix epoch, 1970-01-01.
const std::int64_t kUnixEpochTicks = DaysFromCivil(1970, 1, 1) * kTicksPerDay;

}  // namespace

// Parts are not range-checked; an excess carries over, so hour 24 is midnight of the next day.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  std::int64_t t = DaysFromCivil(year, month, day) * kTicksPerDay;
  t += ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * kTicksPerSecond;
  return {t};
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(ticks / kTicksPerDay).y); }
int DateTime::Month() const { return CivilFromDays(ticks / kTicksPerDay).m; }
int DateTime::Day() const { return CivilFromDays(ticks / kTicksPerDay).d; }

std::string DateTime::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
  return buf;
}

std::int64_t SystemClock::UtcNowTicks() const {
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + ns / 100;
}

// The offset is the one in force at the given instant, so daylight saving is included; one hour
// east of UTC is 3600. If the conversion fails, 0 treats local time as UTC.
std::int64_t SystemClock::UtcOffsetSeconds(std::int64_t utcTicks) const {
  std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace engine
