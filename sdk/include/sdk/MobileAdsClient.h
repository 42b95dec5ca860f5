#pragma once
// The mobile ads client: initialisation, app-state notices (foreground / background), app-open ads and
// interstitials. A shown ad goes on the full-screen overlay until it is closed (by a person in the window, by
// rule in headless runs).
//
// App state follows the game's pause notices (the front end's minimise and restore, and those a full-screen ad
// causes), as the real client follows the app's lifecycle; focus alone (another window or a dialog in front) is
// not leaving the app. Only changes are told, in a later frame.
//
// Events of an ad reach their handlers in a later frame; once the ad is destroyed its pending events reach nobody.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "sdk/AdValue.h"
#include "sdk/MobileAdsTypes.h"
#include "sdk/SdkEvent.h"

namespace sdk {

enum class AppState { Foreground, Background };
enum class MobileAdFormat { AppOpen, Interstitial };

struct ResponseInfo {
  std::string responseId;
  std::string adapter;
  std::string ToString() const;
};

// One format's part of section "mobileAds" of the simulation file.
struct MobileAdFormatSimulation {
  double fill = 1.0;            // share of requests that bring an ad
  double latencySeconds = 1.0;  // from request to loaded or failed
  double showFailRate = 0.0;    // share of shows that fail
  std::int64_t revenueMicros = 0;
  double clickRate = 0.0;        // headless: share of shown ads the player clicks
  double closeAfterSeconds = 5;  // before the close button appears
};

// Section "mobileAds" of the simulation file.
struct MobileAdsSimulation {
  double initSeconds = 0.5;
  MobileAdFormatSimulation appOpen{.fill = 1.0, .latencySeconds = 1.5, .revenueMicros = 1800, .closeAfterSeconds = 3};
  MobileAdFormatSimulation interstitial{.fill = 0.9, .latencySeconds = 2.5, .revenueMicros = 3500};
  std::string network = "AdMob";  // named on the test ad's card
};

class MobileAdsClient;

// One loaded full-screen ad (an app-open ad or an interstitial).
class MobileAd {
 public:
  MobileAd(MobileAdsClient& client, MobileAdFormat format, std::string adUnitId, ResponseInfo info, std::uint64_t id);

  bool CanShowAd() const { return !destroyed_ && !shown_; }
  void Show();
  void Destroy();
  const ResponseInfo& GetResponseInfo() const { return info_; }
  MobileAdFormat Format() const { return format_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  bool Destroyed() const { return destroyed_; }
  std::uint64_t Id() const { return id_; }

  SdkEvent<AdValue> OnAdPaid;
  SdkEvent<> OnAdFullScreenContentOpened;
  SdkEvent<> OnAdFullScreenContentClosed;
  SdkEvent<AdError> OnAdFullScreenContentFailed;
  SdkEvent<> OnAdClicked;
  SdkEvent<> OnAdImpressionRecorded;

 private:
  friend class MobileAdsClient;
  MobileAdsClient& client_;
  MobileAdFormat format_;
  std::string adUnitId_;
  ResponseInfo info_;
  std::uint64_t id_;
  bool shown_ = false;
  bool destroyed_ = false;
};

using AppOpenAd = MobileAd;
using InterstitialAd = MobileAd;
using MobileAdLoadCallback = std::function<void(std::shared_ptr<MobileAd>, std::optional<LoadAdError>)>;

class MobileAdsClient : public engine::EngineSystem {
 public:
  static MobileAdsClient& Current();
  void Configure(const MobileAdsSimulation& settings) { settings_ = settings; }
  const MobileAdsSimulation& Settings() const { return settings_; }

  void Initialize(std::function<void()> done);
  bool Initialized() const { return initialized_; }

  // The app-state notices; handlers are added with their owner (see SdkEvent).
  SdkEvent<AppState> AppStateChanged;
  AppState CurrentAppState() const { return state_; }
  void AppPause(bool paused) override;

  void LoadAppOpenAd(const std::string& adUnitId, AdRequest request, MobileAdLoadCallback done);
  void LoadInterstitialAd(const std::string& adUnitId, AdRequest request, MobileAdLoadCallback done);

  // The ad on the overlay, if any, and a click on it (the card in the window; by rule in headless runs).
  const MobileAd* Showing() const { return showing_.get(); }
  void ClickShowing();
  // Headless runs: shown ads are clicked with the simulated click rate.
  void SetClickByRule(bool on) { clickByRule_ = on; }

  // What the client was asked for and did, for tests and the report.
  struct Counts {
    int appOpenRequests = 0, appOpenLoaded = 0, appOpenFailed = 0, appOpenShown = 0, appOpenShowFailed = 0;
    int interstitialRequests = 0, interstitialLoaded = 0, interstitialFailed = 0;
    int clicks = 0;
    int foregroundNotices = 0, backgroundNotices = 0;
    std::int64_t revenueMicros = 0;
  };
  const Counts& GetCounts() const { return counts_; }

 private:
  friend class MobileAd;
  void Load(MobileAdFormat format, const std::string& adUnitId, MobileAdLoadCallback done);
  void Show(MobileAd& ad);
  void Closed(std::uint64_t id);
  // Runs `call` in a later frame unless the ad is gone or destroyed by then.
  void Deliver(std::uint64_t id, double seconds, std::function<void(MobileAd&)> call);
  std::shared_ptr<MobileAd> Find(std::uint64_t id) const;
  const MobileAdFormatSimulation& SettingsOf(MobileAdFormat format) const {
    return format == MobileAdFormat::AppOpen ? settings_.appOpen : settings_.interstitial;
  }

  MobileAdsSimulation settings_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> initWaiters_;
  AppState state_ = AppState::Foreground;
  std::vector<std::weak_ptr<MobileAd>> ads_;
  std::shared_ptr<MobileAd> showing_;
  std::uint64_t nextAdId_ = 1;
  bool clickByRule_ = false;
  Counts counts_;
};

}  // namespace sdk
