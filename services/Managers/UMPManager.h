#pragma once
// Refreshes the player's advertising consent once per launch and shows the consent form where the platform
// requires one. A plain scene component: the first one made is the instance; it dies with its scene.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class UMPManager : public engine::Component {
 public:
  static inline engine::Ref<UMPManager> Instance;

  bool isTest = false;
  std::vector<std::string> testDeviceHashIDs;
  std::function<void(bool)> complete;

  void OnCreate() override;
  void OnStart() override;

  // Starts a check; `complete(canRequestAds)` runs once when it ends: the platform's answer, also when an
  // update or form error cut the check short. A check that ends after this manager is gone still logs the
  // answer (or the error); its completion went with the manager.
  void CheckUMP(std::function<void(bool)> complete);

  // The value the last finished check reported (none while a check runs or before the first).
  std::optional<bool> LastResult() const { return lastResult_; }

 private:
  engine::Routine CheckAfterStart();
  void Finish(bool canRequestAds);

  std::optional<bool> lastResult_;
};
