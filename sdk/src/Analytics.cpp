/*
 * Checks game events against naming and size limits, then keeps the accepted ones in a bounded
 * list and, when a file is open, writes them there as JSON lines. A bad event name drops the whole
 * event, while a bad parameter drops just that parameter. Calls go to the call recorder before any
 * check, so refused events still show up there.
 */
#include "sdk/Analytics.h"

#include "engine/Log.h"
#include "sdk/CallRecorder.h"

namespace sdk {

// Gives the first match when a name occurs twice; null when there is none. The pointer goes into
// the event's own list.
const AnalyticsParameter* AnalyticsEvent::Find(std::string_view parameter) const {
  for (const auto& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

AnalyticsClient& AnalyticsClient::Current() { return engine::Engine::Current().System<AnalyticsClient>(); }

bool AnalyticsClient::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

void AnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
  CallRecorder::Current().Record("analytics", "SetAnalyticsCollectionEnabled", enabled ? "true" : "false");
  collectionEnabled_ = enabled;
}

void AnalyticsClient::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
  CallRecorder::Current().Record("analytics", "LogEvent",
                                 name + " (" + std::to_string(parameters.size()) + " parameters)");
  if (!collectionEnabled_) return;
  if (!IsValidName(name)) {
    engine::Log::Warning("analytics: event name '" + name.substr(0, 60) +
                         "' is empty, longer than 40 characters or not letters, digits and '_'; event dropped");
    return;
  }
  // The name is moved into the event here, so the messages below must read event.name.
  AnalyticsEvent event{std::move(name), {}, engine::Engine::Current().Time().unscaledTime};
  event.parameters.reserve(std::min(parameters.size(), kMaxParameters));
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    auto& p = parameters[i];
    // The limit goes by position in the input, not by how many were kept: with two bad names among
    // the first 25, 23 remain and the 26th is still dropped.
    if (i >= kMaxParameters) {
      engine::Log::Warning("analytics: " + event.name + ": parameter '" + p.name.substr(0, 60) +
                           "' is past the 25th; parameter dropped");
      continue;
    }
    if (!IsValidName(p.name)) {
      engine::Log::Warning("analytics: " + event.name + ": parameter name '" + p.name.substr(0, 60) +
                           "' is empty, longer than 40 characters or not letters, digits and '_'; parameter dropped");
      continue;
    }
    if (const auto* text = std::get_if<std::string>(&p.value); text && text->size() > kMaxTextLength) {
      engine::Log::Warning("analytics: " + event.name + ": value of '" + p.name +
                           "' is longer than 100 characters; parameter dropped");
      continue;
    }
    event.parameters.push_back(std::move(p));
  }
  ++accepted_;
  if (file_.IsOpen()) {
    engine::Json line;
    line["utc"] = engine::Engine::Current().GetClock().UtcNow().ToString();
    line["event"] = event.name;
    engine::Json params = engine::Json::object();
    // A repeated name overwrites the earlier value in the JSON object, while the kept event holds
    // both.
    for (const auto& p : event.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["params"] = std::move(params);
    file_.Append(line);
  }
  if (events_.size() >= kEventsKept) events_.pop_front();
  events_.push_back(std::move(event));
}

}  // namespace sdk
