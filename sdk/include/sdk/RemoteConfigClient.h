#pragma once
// The remote configuration client: dependency check, fetch with a cache expiration, last fetch status,
// activation and values as text. Activated values are kept in storage (a file in the data folder), so a launch
// reads the values of the last activation until its own activation completes, as the real client does.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Prefs.h"

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableOther
};
enum class LastFetchStatus { Success, Failure, Pending };
// Where a value came from: the server (activated), the app's defaults, or nowhere (empty text).
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

const char* DependencyStatusName(DependencyStatus status);
const char* LastFetchStatusName(LastFetchStatus status);

struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::StaticValue;
  const std::string& StringValue() const { return text; }
};

// Section "remoteConfig" of the simulation file: the device's services and the server.
struct RemoteConfigSimulation {
  bool dependenciesAvailable = true;
  double dependencySeconds = 0.2;
  double fetchSeconds = 0.8;
  bool fetchFails = false;
  double activateSeconds = 0.1;
  std::map<std::string, std::string> serverValues;  // what a successful fetch brings
};

class RemoteConfigClient : public engine::EngineSystem {
 public:
  static RemoteConfigClient& Current();
  void Configure(const RemoteConfigSimulation& settings) { settings_ = settings; }
  const RemoteConfigSimulation& Settings() const { return settings_; }
  // Where activated values are kept; what it holds becomes the active values now. Default: memory only.
  void SetStorage(std::unique_ptr<engine::PrefsBackend> storage);

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // Asks the server unless a successful fetch is younger than the cache expiration. `done` runs however it ends.
  void FetchAsync(double cacheExpirationSeconds, std::function<void()> done);
  LastFetchStatus GetLastFetchStatus() const { return lastFetch_; }
  // Makes the fetched values the active ones and stores them; `done(changed)`.
  void ActivateAsync(std::function<void(bool)> done);
  // The active value of `key`; empty text from nowhere when the key has no value.
  ConfigValue GetValue(std::string_view key) const;
  const std::map<std::string, std::string, std::less<>>& AllValues() const { return active_; }
  void SetDefaults(const std::map<std::string, std::string>& defaults);

  int FetchCount() const { return fetches_; }
  int ActivationCount() const { return activations_; }

 private:
  RemoteConfigSimulation settings_;
  std::unique_ptr<engine::PrefsBackend> storage_ = std::make_unique<engine::MemoryPrefsBackend>();
  std::map<std::string, std::string, std::less<>> active_;
  std::map<std::string, std::string, std::less<>> defaults_;
  std::map<std::string, std::string, std::less<>> fetched_;
  bool hasFetched_ = false;
  double lastFetchAt_ = -1;  // real seconds of the last successful fetch
  LastFetchStatus lastFetch_ = LastFetchStatus::Pending;
  int fetches_ = 0;
  int activations_ = 0;
};

}  // namespace sdk
