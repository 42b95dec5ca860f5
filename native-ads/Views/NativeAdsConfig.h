#pragma once
// An ad loader and a native ad kept side by side; a record the demo tools may fill, read by nothing in the game.
#include <memory>

#include "sdk/AdLoader.h"
#include "sdk/NativeAd.h"

struct NativeAdsConfig {
  std::shared_ptr<sdk::AdLoader> adLoader;
  std::shared_ptr<sdk::NativeAd> nativeAd;
};
