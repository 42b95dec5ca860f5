#pragma once
// A countdown timer advanced by its owner once per frame: periodic work of the native ads library runs when it
// runs out, not every frame. Negative curTime means idle.
#include <functional>

namespace Orvane::Google::NativeAds {

class NativeAdsSlowUpdate {
 public:
  NativeAdsSlowUpdate() = default;
  NativeAdsSlowUpdate(float curTime, float maxTime, std::function<void()> onComplete, bool unscaledTime)
      : curTime(curTime), maxTime(maxTime), onComplete(std::move(onComplete)), unscaledTime(unscaledTime) {}

  float curTime = -1;
  float maxTime = 0;
  bool isBusy = false;
  std::function<void()> onComplete;
  bool unscaledTime = false;

  // Counts the frame's duration down (real time when unscaledTime); on running out goes idle and calls onComplete.
  void Update();
  void ResetTime() { curTime = maxTime; }
  void Cancel() {
    curTime = -1;
    isBusy = false;
  }
};

}  // namespace Orvane::Google::NativeAds
