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

  // Counts the frame's duration down (the real one when unscaledTime); on running out goes idle and calls
  // onComplete. Inline, with the durations handed in: every loader's timers are advanced every frame, and almost
  // always they only count.
  void Update(float deltaTime, float unscaledDeltaTime) {
    if (curTime < 0) return;
    curTime -= unscaledTime ? unscaledDeltaTime : deltaTime;
    isBusy = true;
    if (curTime < 0) RunOut();
  }
  void ResetTime() { curTime = maxTime; }
  void Cancel() {
    curTime = -1;
    isBusy = false;
  }

 private:
  void RunOut();
};

}  // namespace Orvane::Google::NativeAds
