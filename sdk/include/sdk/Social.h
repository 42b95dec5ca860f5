#pragma once
// The social client (app activation and app events): is-initialised, initialise with an init-complete callback
// and a hide-game callback, activate, the automatic app-event logging switch, and app events.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace sdk {

// Section "social" of the simulation file.
struct SocialSimulation {
  bool initSucceeds = true;
  double initLatencySeconds = 0.3;
};

class SocialClient : public engine::EngineSystem {
 public:
  using HideGameCallback = std::function<void(bool isGameShown)>;

  static SocialClient& Current();
  void Configure(const SocialSimulation& settings) { settings_ = settings; }
  const SocialSimulation& Settings() const { return settings_; }

  bool IsInitialized() const { return initialized_; }
  // Answers later: the client becomes initialised (or not, as simulated), then onInitComplete runs.
  void Init(std::function<void()> onInitComplete, HideGameCallback onHideGame);
  void ActivateApp();
  void SetAutoLogAppEventsEnabled(bool enabled);
  bool AutoLogAppEventsEnabled() const { return autoLog_; }
  void LogAppEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters = {});
  int ActivationCount() const { return activations_; }

  // What the real client does when its own screens cover the game (none of the game's flows do): tells the
  // hide-game callback. For tests of that callback.
  void SimulateHideGame(bool isGameShown);

 private:
  SocialSimulation settings_;
  bool initialized_ = false;
  bool initPending_ = false;
  bool autoLog_ = true;
  int activations_ = 0;
  HideGameCallback onHideGame_;
};

}  // namespace sdk
