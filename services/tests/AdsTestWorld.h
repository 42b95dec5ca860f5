#pragma once
// A test world with the ad services over the mediation stand-in: fills, latencies and failures as each test sets
// them, the full-screen ad closing itself, fixed ad units.
#include <string>

#include "engine/Node.h"
#include "sdk/Analytics.h"
#include "sdk/CallRecorder.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/Mediation.h"
#include "sdk/Social.h"
#include "services/Managers/AdsManager.h"
#include "services/Managers/KeysID.h"
#include "services/Managers/MaxAdsManager.h"
#include "tests/support/TestWorld.h"

namespace adstest {

inline constexpr const char* kRewardedUnit = "0123456789abcdef";
inline constexpr const char* kMRecUnit = "fedcba9876543210";

struct AdsWorld {
  testworld::TestWorld world;
  sdk::MediationClient& mediation = sdk::MediationClient::Current();
  sdk::FullScreenOverlay& overlay = sdk::FullScreenOverlay::Current();
  AdsManager* ads = nullptr;
  MaxAdsManager* max = nullptr;

  // Loads answer in the next frame and fill; ads never fail and may be closed after 5 s.
  static sdk::MediationSimulation Settings() {
    sdk::MediationSimulation s;
    s.initLatencySeconds = 0;
    s.rewarded = {1, 0, 0, 0, 5, 0};
    s.mrec = {1, 0, 0, 0, 0, 30};
    s.networks = {{"Unity Ads", 1, 0.02, 0.001}};
    return s;
  }

  explicit AdsWorld(sdk::MediationSimulation settings = Settings(), bool start = true) {
    MaxKeys::rewardedID = kRewardedUnit;
    MaxKeys::mRecID = kMRecUnit;
    mediation.Configure(settings);
    sdk::SocialClient::Current().Configure({true, 0});
    overlay.SetAutoClose(true);
    ads = engine::Node::Create("AdsManager")->AddComponent<AdsManager>();
    max = engine::Node::Create("MaxAdsManager")->AddComponent<MaxAdsManager>();
    if (start) Step(3);  // start, initialise, first load answered
  }
  void Step(int frames = 1) { world.Frames(frames, 60); }
  void Advance(double seconds) { world.Advance(seconds, 60); }
  // Runs frames until `done` or `limit` seconds; false when it never came.
  template <class F>
  bool RunUntil(F done, double limit = 60) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void SetSettings(const sdk::MediationSimulation& s) { mediation.Configure(s); }
};

}  // namespace adstest
