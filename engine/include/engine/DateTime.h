#pragma once
// Calendar dates as counts of 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian).
#include <cstdint>
#include <string>

namespace engine {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// A span of time with the usual parts (days, hours, minutes, seconds), truncated toward zero.
struct TimeSpan {
  std::int64_t ticks = 0;

  static TimeSpan FromSeconds(std::int64_t s) { return {s * kTicksPerSecond}; }
  static TimeSpan FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    return FromSeconds(((days * 24 + hours) * 60 + minutes) * 60 + seconds);
  }
  std::int64_t Days() const { return ticks / kTicksPerDay; }
  int Hours() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
  int Minutes() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
  int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  bool operator==(const TimeSpan&) const = default;
};

struct DateTime {
  std::int64_t ticks = 0;

  static DateTime FromTicks(std::int64_t ticks) { return {ticks}; }
  // Days are 1-based, months 1..12. Out-of-range parts are not checked.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
  int Minute() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
  int Second() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  // 0 = Sunday ... 6 = Saturday (0001-01-01 was a Monday).
  int DayOfWeek() const { return static_cast<int>((ticks / kTicksPerDay + 1) % 7); }
  std::string ToString() const;  // "YYYY-MM-DD hh:mm:ss"

  TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
  DateTime operator+(TimeSpan s) const { return {ticks + s.ticks}; }
  bool operator==(const DateTime&) const = default;
};

// Wall-clock time: UTC now, and the local zone's offset at a given instant.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t UtcNowTicks() const = 0;
  virtual std::int64_t UtcOffsetSeconds(std::int64_t utcTicks) const = 0;

  DateTime UtcNow() const { return {UtcNowTicks()}; }
  DateTime LocalNow() const { return ToLocal(UtcNowTicks()); }
  DateTime ToLocal(std::int64_t utcTicks) const { return {utcTicks + UtcOffsetSeconds(utcTicks) * kTicksPerSecond}; }
};

// The machine's clock and time zone.
class SystemClock : public Clock {
 public:
  std::int64_t UtcNowTicks() const override;
  std::int64_t UtcOffsetSeconds(std::int64_t utcTicks) const override;
};

// A clock tests set by hand, with a fixed zone offset.
class ManualClock : public Clock {
 public:
  ManualClock() = default;
  explicit ManualClock(DateTime utc, std::int64_t offsetSeconds = 0) : utc_(utc.ticks), offset_(offsetSeconds) {}
  std::int64_t UtcNowTicks() const override { return utc_; }
  std::int64_t UtcOffsetSeconds(std::int64_t) const override { return offset_; }
  void SetUtc(DateTime utc) { utc_ = utc.ticks; }
  // Sets the clock so that the local reading is `local`.
  void SetLocal(DateTime local) { utc_ = local.ticks - offset_ * kTicksPerSecond; }
  void SetOffsetSeconds(std::int64_t offset) { offset_ = offset; }
  void AdvanceSeconds(double s) { utc_ += static_cast<std::int64_t>(s * kTicksPerSecond); }

 private:
  std::int64_t utc_ = DateTime::FromParts(2025, 1, 1).ticks;
  std::int64_t offset_ = 0;
};

}  // namespace engine
