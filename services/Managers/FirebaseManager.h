#pragma once
// Starts the remote configuration at launch: the dependency check, then one fetch, then the seven remote keys
// copied into the ad flags. Also resets the two once-per-launch flags. Nothing waits for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton/SingletonDontDestroy.h"
#include "sdk/RemoteConfigClient.h"

class FirebaseManager : public ORV::Ads::SingletonDontDestroy<FirebaseManager> {
 public:
  sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::UnavailableOther;
  // Runs after the fetched values were activated. Nothing in the game subscribes to it.
  std::function<void()> OnFetchRemoteComplete;

  // One remote key as the last completion read it, for the report.
  struct RemoteRead {
    std::string key;
    std::string text;
    bool hadValue = false;  // the service held a value for the key
    bool applied = false;   // converted and stored into its flag
  };

  void OnCreate() override;
  void OnStart() override;

  // Starts the fetch; its completion runs FetchComplete in the frame loop.
  void FetchDataAsync();

  // The remote service's text forms: a decimal number truncated toward zero to 32 bits; a boolean by the
  // patterns "^(1|true|t|yes|y|on)$" and "^(0|false|f|no|n|off|)$" (any case). None: cannot be converted.
  static std::optional<std::int32_t> ToInt(std::string_view text);
  static std::optional<bool> ToBool(std::string_view text);

  const std::vector<RemoteRead>& LastReads() const { return lastReads_; }
  bool FetchCompleted() const { return fetchCompleted_; }
  bool Activated() const { return activated_; }

 private:
  void OnDependencies(sdk::DependencyStatus status);
  void FetchComplete();
  void ReadKeys();

  std::vector<RemoteRead> lastReads_;
  bool fetchCompleted_ = false;
  bool activated_ = false;
};
