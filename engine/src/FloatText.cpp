/*
 * Turns floats and doubles into short text that reads back to the same value, and parses such text
 * again. Where the standard library offers floating-point to_chars and from_chars, the public
 * functions use them; elsewhere they forward to the fallback namespace, which is compiled either
 * way and works through snprintf, strtof and strtod. Both parsers take the whole text or refuse
 * it, and a refusal leaves the output argument untouched.
 */
#include "engine/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace engine {

std::uint32_t FloatBits(float f) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint32_t>(f);
#else
  std::uint32_t bits = 0;
  // Copying the bytes keeps to the aliasing rules; reading the float through a cast integer
  // pointer would not.
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
#endif
}

float FloatFromBits(std::uint32_t bits) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<float>(bits);
#else
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
#endif
}

namespace fallback {
namespace {

template <typename T>
void AppendShortest(std::string& out, T v, int maxDigits) {
  if (std::isinf(v)) {
    out += v < 0 ? "-inf" : "inf";
    return;
  }
  // The fewest significant digits that read back to the same value; maxDigits always do.
  char buf[48];
  // Tries one digit, then two, and stops at the first match: 0.1f ends at once with "0.1". A NaN
  // equals nothing, so it runs through every length and keeps the last text written.
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    // A float must survive both routes, through double and then narrowed, and straight through
    // strtof, since the two can round differently.
    if (static_cast<T>(std::strtod(buf, nullptr)) == v &&
        (sizeof(T) == sizeof(double) || std::strtof(buf, nullptr) == v))
      break;
  }
  out += buf;
}

// Whether `text` is wholly [-]digits[.digits][e[+-]digits], or inf / infinity / nan in any case.
bool WellFormed(std::string_view text) {
  // This filter comes before strtof and strtod because they also take leading spaces, a plus sign
  // and hex, which from_chars refuses in general format.
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && text[i] == '-') ++i;
  // Setting bit 0x20 turns an ASCII capital into its small letter: 'I' (0x49) becomes 'i' (0x69).
  auto lower = [&](std::size_t k) { return static_cast<char>(text[k] | 0x20); };
  auto word = [&](std::string_view w) {
    if (n - i != w.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
      if (lower(i + k) != w[k]) return false;
    return true;
  };
  if (i < n && (lower(i) == 'i' || lower(i) == 'n')) return word("inf") || word("infinity") || word("nan");
  std::size_t digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // Digits on either side of the point will do, so "5." and ".5" pass while "." and "-" fail.
  if (digits == 0) return false;
  if (i < n && lower(i) == 'e') {
    std::size_t at = i++;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) i = at;  // "1e" reads as 1 followed by text: not the whole of it
  }
  return i == n;
}

template <typename T>
bool Parse(std::string_view text, T& out) {
  if (!WellFormed(text)) return false;
  // The view need not end in a NUL, which the C functions rely on, so they get a copy.
  std::string copy(text);
  // The C functions set errno on a range error but do not clear it on success, so an old ERANGE
  // must go first.
  errno = 0;
  char* end = nullptr;
  T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(copy.c_str(), &end))
                                   : static_cast<T>(std::strtod(copy.c_str(), &end));
  if (end != copy.c_str() + copy.size()) return false;
  // Beyond the range either way is refused, as from_chars refuses it; a subnormal result is a value.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
  out = v;
  return true;
}

}  // namespace

void AppendShortestFloat(std::string& out, float f) { AppendShortest(out, f, 9); }
bool ParseFloatText(std::string_view text, float& out) { return Parse(text, out); }
void AppendShortestDouble(std::string& out, double d) { AppendShortest(out, d, 17); }
bool ParseDoubleText(std::string_view text, double& out) { return Parse(text, out); }

}  // namespace fallback

#if defined(__cpp_lib_to_chars)

void AppendShortestFloat(std::string& out, float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  // to_chars writes no terminating NUL; the text ends at r.ptr.
  out.append(buf, r.ptr);
}

bool ParseFloatText(std::string_view text, float& out) {
  float v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // The second test refuses trailing text: "1.5x" parses as 1.5 but stops at the x.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

void AppendShortestDouble(std::string& out, double d) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, r.ptr);
}

bool ParseDoubleText(std::string_view text, double& out) {
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

#else

void AppendShortestFloat(std::string& out, float f) { fallback::AppendShortestFloat(out, f); }
bool ParseFloatText(std::string_view text, float& out) { return fallback::ParseFloatText(text, out); }
void AppendShortestDouble(std::string& out, double d) { fallback::AppendShortestDouble(out, d); }
bool ParseDoubleText(std::string_view text, double& out) { return fallback::ParseDoubleText(text, out); }

#endif

}  // namespace engine
