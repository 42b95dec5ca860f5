/*
 * Each operation computes with a compiler built-in that reports overflow, then returns the limit
 * on the side where the true result lies.
 */
#pragma once
// Score arithmetic on signed 64 bits that stops at the limits instead of overflowing.
#include <cstdint>
#include <limits>

class ScoreMath {
 public:
  static std::int64_t Add(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // A sum overflows only when both signs agree, so b alone gives the direction.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
  }
  static std::int64_t Subtract(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // Taking away a negative overflows upwards: 0 minus kMin gives kMax.
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kMax : kMin;
    return r;
  }
  static std::int64_t Multiply(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // Equal signs overflow upwards, mixed signs downwards; zero never gets here.
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) == (b < 0) ? kMax : kMin;
    return r;
  }

 private:
  static constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
};
