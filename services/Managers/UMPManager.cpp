#include "services/Managers/UMPManager.h"

#include <utility>

#include "engine/Log.h"
#include "sdk/ConsentPlatform.h"

void UMPManager::OnCreate() {
  if (!Instance) Instance = this;
}

void UMPManager::OnStart() { StartRoutine(CheckAfterStart()); }

engine::Routine UMPManager::CheckAfterStart() {
  co_await engine::Wait(0.5f);
  // The one caller does not use the answer: ads start on their own.
  CheckUMP([](bool) {});
}

void UMPManager::CheckUMP(std::function<void(bool)> done) {
  complete = std::move(done);
  lastResult_.reset();
  sdk::ConsentPlatform& platform = sdk::ConsentPlatform::Current();
  sdk::ConsentRequestParameters parameters;
  if (isTest) {
    platform.Reset();
    sdk::ConsentDebugSettings debug;
    debug.debugGeography = sdk::DebugGeography::EEA;
    debug.testDeviceHashedIds = testDeviceHashIDs;
    parameters.debugSettings = std::move(debug);
  }
  // The check outlives its manager: the loading scene, and this manager with it, is often gone while the player
  // still reads the form. The platform's answer is logged whenever it comes; only the completion, which belongs
  // to the manager, goes with it.
  engine::Ref<UMPManager> self(this);
  auto finish = [self](bool canRequestAds) {
    if (self) self->Finish(canRequestAds);
  };
  platform.Update(parameters, [finish](std::optional<sdk::FormError> updateError) {
    sdk::ConsentPlatform& consent = sdk::ConsentPlatform::Current();
    if (updateError) {
      engine::Log::Error(updateError->message);
      // What the platform says, not "yes": a failed check must not let ads be requested without consent.
      finish(consent.CanRequestAds());
      return;
    }
    consent.LoadAndShowConsentFormIfRequired([finish](std::optional<sdk::FormError> formError) {
      sdk::ConsentPlatform& platform = sdk::ConsentPlatform::Current();
      if (formError) {
        engine::Log::Error(formError->message);
        finish(platform.CanRequestAds());
        return;
      }
      engine::Log::Info(std::string("ConsentInformation.CanRequestAds: ") +
                        (platform.CanRequestAds() ? "True" : "False"));
      finish(platform.CanRequestAds());
    });
  });
}

void UMPManager::Finish(bool canRequestAds) {
  lastResult_ = canRequestAds;
  // Taken out first: the callback may start another check.
  auto done = std::move(complete);
  complete = nullptr;
  if (done) done(canRequestAds);
}
