/*
 * Simulates a remote configuration service with three sets of values: defaults, fetched and
 * active. A fetch copies the server values from the settings into the fetched set, and only an
 * activation makes them readable and stores them. GetValue looks in the active set, then in the
 * defaults. The asynchronous calls answer through the callback queue, and SetStorage brings back
 * what an earlier run activated.
 */
#include "sdk/RemoteConfigClient.h"

#include <utility>
#include <variant>

#include "engine/Log.h"
#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"

namespace sdk {
namespace {
constexpr const char* kRemoteConfigClient = "remoteConfig";

double RemoteConfigNow() { return engine::Engine::Current().Time().unscaledTime; }
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "available";
    case DependencyStatus::UnavailableDisabled:
      return "unavailable (disabled)";
    case DependencyStatus::UnavailableInvalid:
      return "unavailable (invalid)";
    case DependencyStatus::UnavailableMissing:
      return "unavailable (missing)";
    case DependencyStatus::UnavailableOther:
      return "unavailable (other)";
  }
  // Reached only by a value outside the enum; without it such a value would run off the end of the
  // function.
  return "unavailable (other)";
}

const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success:
      return "success";
    case LastFetchStatus::Failure:
      return "failure";
    case LastFetchStatus::Pending:
      return "pending";
  }
  return "pending";
}

RemoteConfigClient& RemoteConfigClient::Current() { return engine::Engine::Current().System<RemoteConfigClient>(); }

void RemoteConfigClient::SetStorage(std::unique_ptr<engine::PrefsBackend> storage) {
  // A null storage means values are kept in memory only.
  storage_ = storage ? std::move(storage) : std::make_unique<engine::MemoryPrefsBackend>();
  // Values from the previous storage must not mix with those loaded below. The fetched set is left
  // as it is.
  active_.clear();
  // The backend sets a damaged file aside with a warning and gives the last good copy (or nothing).
  for (const auto& [key, value] : storage_->Load()) {
    if (const auto* text = std::get_if<std::string>(&value))
      active_.emplace(key, *text);
    else
      engine::Log::Warning("remote config: the stored value of '" + key + "' is not text; it is left out");
  }
}

void RemoteConfigClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  CallRecorder::Current().Record(kRemoteConfigClient, "CheckAndFixDependenciesAsync");
  // Settled at the call, so a settings change during the delay does not alter this answer.
  const DependencyStatus status =
      settings_.dependenciesAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
  CallbackQueue::Current().Post(settings_.dependencySeconds, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void RemoteConfigClient::FetchAsync(double cacheExpirationSeconds, std::function<void()> done) {
  CallRecorder::Current().Record(kRemoteConfigClient, "FetchAsync",
                                 "cacheExpiration=" + std::to_string(cacheExpirationSeconds));
  // With a result fetched at 100 s and an expiration of 60 s, a call at 159 s uses the cache and
  // one at 160 s asks again. An expiration of 0 asks the server.
  if (hasFetched_ && RemoteConfigNow() - lastFetchAt_ < cacheExpirationSeconds) {
    // A young enough result comes from the cache without asking the server.
    lastFetch_ = LastFetchStatus::Success;
    CallbackQueue::Current().Post(0, [done = std::move(done)] {
      if (done) done();
    });
    return;
  }
  ++fetches_;
  lastFetch_ = LastFetchStatus::Pending;
  CallbackQueue::Current().Post(settings_.fetchSeconds, [this, done = std::move(done)] {
    // The settings are read when the answer is due, not when the fetch was asked for. A failure
    // keeps the earlier fetched values and their age, so they can still be activated or served as
    // cached.
    if (settings_.fetchFails) {
      lastFetch_ = LastFetchStatus::Failure;
    } else {
      lastFetch_ = LastFetchStatus::Success;
      fetched_ = {settings_.serverValues.begin(), settings_.serverValues.end()};
      hasFetched_ = true;
      // The age counts from the arrival of the answer, not from the request.
      lastFetchAt_ = RemoteConfigNow();
    }
    if (done) done();
  });
}

void RemoteConfigClient::ActivateAsync(std::function<void(bool)> done) {
  CallRecorder::Current().Record(kRemoteConfigClient, "ActivateAsync");
  CallbackQueue::Current().Post(settings_.activateSeconds, [this, done = std::move(done)] {
    bool changed = false;
    // Without the hasFetched_ check, activating before any fetch would replace the stored values
    // with an empty set.
    if (hasFetched_ && fetched_ != active_) {
      active_ = fetched_;
      changed = true;
      engine::PrefMap stored;
      for (const auto& [key, value] : active_) stored.emplace(key, value);
      // A failed save costs only the stored copy: the new values are active for this run and done
      // still gets true.
      if (!storage_->Save(stored)) engine::Log::Warning("remote config: the activated values could not be stored");
    }
    // Counts activations that changed nothing too.
    ++activations_;
    if (done) done(changed);
  });
}

ConfigValue RemoteConfigClient::GetValue(std::string_view key) const {
  // An active value wins over a default even when its text is empty, since only the presence of
  // the key counts.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {};
}

void RemoteConfigClient::SetDefaults(const std::map<std::string, std::string>& defaults) {
  CallRecorder::Current().Record(kRemoteConfigClient, "SetDefaults", std::to_string(defaults.size()) + " keys");
  // Replaces the whole set: a key missing from the new defaults is gone.
  defaults_ = {defaults.begin(), defaults.end()};
}

}  // namespace sdk
