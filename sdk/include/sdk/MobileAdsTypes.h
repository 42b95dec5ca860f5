#pragma once
// Plain types of the mobile ads client shared by its formats: the default request, a load or show error, and what
// a paid event carries (sdk/AdValue.h).
#include <cstdint>
#include <string>

#include "sdk/AdValue.h"

namespace sdk {

struct AdRequest {};  // the default request

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "Code " + std::to_string(code) + ": " + message; }
};
using LoadAdError = AdError;

// What a native ad's paid event carries.
struct AdValueEventArgs {
  AdValue adValue;
};

}  // namespace sdk
