#pragma once
// Plain types of the mobile ads client shared by its formats: the default request, a load or show error, and the
// value of one paid impression (micro-units of a currency).
#include <cstdint>
#include <string>

namespace sdk {

struct AdRequest {};  // the default request

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "Code " + std::to_string(code) + ": " + message; }
};
using LoadAdError = AdError;

struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
  Precision precision = Precision::Estimated;
  std::string currencyCode = "USD";
  std::int64_t value = 0;  // 2'500'000 is 2.5 of the currency
};

// What a native ad's paid event carries.
struct AdValueEventArgs {
  AdValue adValue;
};

}  // namespace sdk
