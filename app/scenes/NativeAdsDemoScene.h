#pragma once
// The native ads demo ("NativeAdsDemo"): the demo controller's two UI views and their four buttons, the test view
// with its fetch button, a button that rebuilds view 1 (its ad goes back to the cache and comes out again), and
// live figures of the cache and the ads, so a person can watch the cache, the give-back and the refresh at work.
// It runs the library in test mode (status lights on, the test unit) with its lines in the log.
#include "engine/Engine.h"

namespace app {

inline constexpr const char* kNativeAdsDemoScene = "NativeAdsDemo";

// Registers the scene; the native ads settings (and the simulation) must be registered already (RegisterGame).
void RegisterNativeAdsDemo(engine::Engine& engine);

}  // namespace app
