#include "services/Managers/FirebaseManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/FloatText.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "sdk/RemoteConfigClient.h"
#include "sdk/Analytics.h"
#include "services/Managers/RemoteConfig.h"

namespace {

std::string LowerRemoteText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsRemoteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::int32_t> FirebaseManager::ToInt(std::string_view text) {
  // Invariant decimal text: surrounding white space and one leading '+' are allowed, as the platform's parser does.
  while (!text.empty() && IsRemoteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsRemoteSpace(text.back())) text.remove_suffix(1);
  // One sign at most: "+-1" is no number.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double value = 0;
  // The engine's reader: the browser toolchain's library has no double from_chars.
  if (!engine::ParseDoubleText(text, value) || !std::isfinite(value)) return std::nullopt;
  const double truncated = std::trunc(value);
  // A number outside 32 bits has no integer to become; it is refused rather than wrapped.
  if (truncated < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      truncated > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(truncated);
}

std::optional<bool> FirebaseManager::ToBool(std::string_view text) {
  const std::string t = LowerRemoteText(text);
  if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") return true;
  if (t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off" || t.empty()) return false;
  return std::nullopt;
}

void FirebaseManager::OnCreate() { ORV::Ads::SingletonDontDestroy<FirebaseManager>::OnCreate(); }

void FirebaseManager::OnStart() {
  if (instance.Get() != this) return;
  engine::Ref<FirebaseManager> self(this);
  sdk::RemoteConfigClient::Current().CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
    if (self) self->OnDependencies(status);
  });
  // At once, not after the check: these two belong to every launch, also one whose services fail.
  RemoteConfig::openGame = true;
  RemoteConfig::showPopupReward = false;
}

void FirebaseManager::OnDependencies(sdk::DependencyStatus status) {
  dependencyStatus = status;
  if (status != sdk::DependencyStatus::Available) {
    engine::Log::Error("fail init firebase");
    return;
  }
  sdk::AnalyticsClient::Current().SetAnalyticsCollectionEnabled(true);
  FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
  engine::Ref<FirebaseManager> self(this);
  // No cache: every launch asks the server.
  sdk::RemoteConfigClient::Current().FetchAsync(0, [self] {
    if (self) self->FetchComplete();
  });
}

void FirebaseManager::FetchComplete() {
  fetchCompleted_ = true;
  auto& client = sdk::RemoteConfigClient::Current();
  if (client.GetLastFetchStatus() == sdk::LastFetchStatus::Success) {
    engine::Ref<FirebaseManager> self(this);
    client.ActivateAsync([self](bool) {
      if (!self) return;
      self->activated_ = true;
      if (self->OnFetchRemoteComplete) self->OnFetchRemoteComplete();
    });
  }
  // Without waiting for the activation: these are the values active now (usually the last launch's).
  ReadKeys();
}

void FirebaseManager::ReadKeys() {
  lastReads_.clear();
  auto& client = sdk::RemoteConfigClient::Current();
  // Each key is read, converted and stored before the next; a key that cannot be converted is skipped with a
  // warning, so one bad value does not keep the valid ones after it from being applied.
  auto read = [&](const char* key, auto convert, auto* flag) {
    const sdk::ConfigValue value = client.GetValue(key);
    RemoteRead r{key, value.StringValue(), value.source != sdk::ValueSource::StaticValue, false};
    if (!r.hadValue) {
      // No value at all (nothing activated yet): the flag keeps its default, as with an unreadable value.
      lastReads_.push_back(std::move(r));
      return;
    }
    if (auto converted = convert(value.StringValue())) {
      *flag = *converted;
      r.applied = true;
    } else {
      engine::Log::Warning(std::string("remote config: the value of '") + key + "' cannot be read: \"" +
                           value.StringValue() + "\"; the flag keeps its value");
    }
    lastReads_.push_back(std::move(r));
  };
  read("camp_time_inter", ToInt, &RemoteConfig::camp_time_inter);
  read("time_auto_inter", ToInt, &RemoteConfig::time_auto_inter);
  read("enable_banner_or_native", ToBool, &RemoteConfig::enable_banner_or_native);
  read("enable_inter_or_appopen", ToBool, &RemoteConfig::enable_inter_or_appopen);
  read("enable_banner_admob_or_max", ToBool, &RemoteConfig::enable_banner_admob_or_max);
  read("enable_mrec_or_native", ToBool, &RemoteConfig::enable_mrec_or_native);
  read("camp_time_inter_reward", ToInt, &RemoteConfig::camp_time_inter_reward);
}
