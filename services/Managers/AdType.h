#pragma once
// The format of an impression served directly by AdMob, as the revenue reports name it.

enum class AdType { AppOpen = 0, Banner = 1, Interstitial = 2, Native = 3 };

// The name in lower case: "appopen", "banner", "interstitial", "native".
inline const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::AppOpen:
      return "appopen";
    case AdType::Banner:
      return "banner";
    case AdType::Interstitial:
      return "interstitial";
    case AdType::Native:
      return "native";
  }
  return "native";
}
