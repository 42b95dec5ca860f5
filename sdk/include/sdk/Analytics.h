#pragma once
// The analytics client: events with a name and ordered parameters. It applies the analytics service's documented
// limits the way the service does, each fault with one warning:
//
// | fault                                                              | what is dropped           |
// |--------------------------------------------------------------------|---------------------------|
// | event name empty, over 40 characters, or not letters/digits/_      | the whole event           |
// | parameter name empty, over 40 characters, or not letters/digits/_  | that parameter            |
// | text value over 100 characters                                     | that parameter            |
// | parameters past the 25th                                           | each of them              |
//
// Accepted events are kept (the latest kEventsKept) and, when a file is set, appended to it as JSON lines.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "sdk/JsonLinesFile.h"

namespace sdk {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, std::int64_t> value;

  static AnalyticsParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
  static AnalyticsParameter Number(std::string name, double value) { return {std::move(name), value}; }
  static AnalyticsParameter Integer(std::string name, std::int64_t value) { return {std::move(name), value}; }
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
  double realTime = 0;

  // The parameter of that name, or nullptr.
  const AnalyticsParameter* Find(std::string_view parameter) const;
};

class AnalyticsClient : public engine::EngineSystem {
 public:
  static constexpr std::size_t kMaxNameLength = 40;
  static constexpr std::size_t kMaxTextLength = 100;
  static constexpr std::size_t kMaxParameters = 25;
  static constexpr std::size_t kEventsKept = 100;

  static AnalyticsClient& Current();

  void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters = {});
  // Collection is on unless switched off; while it is off events are not kept.
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool CollectionEnabled() const { return collectionEnabled_; }
  // Accepted events, oldest first (the latest kEventsKept of them).
  const std::deque<AnalyticsEvent>& Events() const { return events_; }
  std::int64_t AcceptedCount() const { return accepted_; }
  // "analytics.jsonl" in the data folder; an empty path keeps nothing on disk.
  void SetOutputFile(std::filesystem::path path) { file_.Open(std::move(path)); }

  static bool IsValidName(std::string_view name);

 private:
  std::deque<AnalyticsEvent> events_;
  std::int64_t accepted_ = 0;
  bool collectionEnabled_ = true;
  JsonLinesFile file_;
};

}  // namespace sdk
