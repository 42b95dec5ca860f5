#pragma once
// The native ads library's settings, read from assets/data/native_ads_settings.json and checked like the rest of
// the content. A missing file is not a fault here: the library then reports it and stays idle.
#include <optional>
#include <string>

#include "engine/Json.h"
#include "native-ads/Scripts/OrvaneNativeAdsSettings.h"

namespace app {

inline constexpr const char* kNativeAdsSettingsFile = "data/native_ads_settings.json";

// Whether an ad unit identifier has AdMob's form: "ca-app-pub-", 16 digits, "/", 10 digits.
bool IsAdMobUnitId(const std::string& text);

std::optional<Orvane::Google::NativeAds::OrvaneNativeAdsSettings> ReadNativeAdsSettings(const engine::Json& json,
                                                                                        const std::string& file,
                                                                                        std::string* error);

struct NativeAdsSettingsLoad {
  bool missing = false;  // no file: nothing to register
  std::optional<Orvane::Google::NativeAds::OrvaneNativeAdsSettings> settings;
};
// Reads <assetDir>/data/native_ads_settings.json. A damaged file: no settings, not missing, one line in `error`.
NativeAdsSettingsLoad LoadNativeAdsSettings(const std::string& assetDir, std::string* error);

}  // namespace app
