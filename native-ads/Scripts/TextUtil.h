#pragma once
// Small text helpers of the native ads library.
#include <string>
#include <string_view>

namespace Orvane::Google::NativeAds {

// Without leading and trailing white space (spaces, tabs, line breaks).
inline std::string Trim(std::string_view text) {
  constexpr std::string_view space = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(space);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace Orvane::Google::NativeAds
