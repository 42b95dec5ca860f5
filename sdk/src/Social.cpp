/*
 * Simulates a social network client that records its calls and becomes initialised after a set
 * delay. Init has to succeed before ActivateApp counts anything, while events are recorded in
 * either state.
 */
#include "sdk/Social.h"

#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"

namespace sdk {

SocialClient& SocialClient::Current() { return engine::Engine::Current().System<SocialClient>(); }

void SocialClient::Init(std::function<void()> onInitComplete, HideGameCallback onHideGame) {
  CallRecorder::Current().Record("social", "Init");
  // Set before the early return, so a repeated Init still replaces the handler.
  onHideGame_ = std::move(onHideGame);
  // A failed initialise leaves both flags false, so a later Init tries again. A repeat during the
  // wait may be answered before initialized_ is set.
  if (initPending_ || initialized_) {
    // A second initialise only answers again.
    CallbackQueue::Current().Post(0, std::move(onInitComplete));
    return;
  }
  initPending_ = true;
  CallbackQueue::Current().Post(settings_.initLatencySeconds, [this, done = std::move(onInitComplete)] {
    initPending_ = false;
    initialized_ = settings_.initSucceeds;
    if (done) done();
  });
}

void SocialClient::ActivateApp() {
  CallRecorder::Current().Record("social", "ActivateApp");
  // The call is recorded above even when it does not count.
  if (initialized_) ++activations_;
}

void SocialClient::SetAutoLogAppEventsEnabled(bool enabled) {
  CallRecorder::Current().Record("social", "SetAutoLogAppEventsEnabled", enabled ? "true" : "false");
  autoLog_ = enabled;
}

void SocialClient::LogAppEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters) {
  std::string args = name;
  for (const auto& [k, v] : parameters) args += " " + k + "=" + v;
  CallRecorder::Current().Record("social", "LogAppEvent", std::move(args));
}

void SocialClient::SimulateHideGame(bool isGameShown) {
  if (onHideGame_) onHideGame_(isGameShown);
}

}  // namespace sdk
