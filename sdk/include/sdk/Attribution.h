#pragma once
// The attribution client: ad-revenue records (monetisation network, mediation network, currency, revenue) with a
// map of additional text parameters. Records are kept (the latest kRecordsKept) and, when a file is set, appended
// to it as JSON lines.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "sdk/JsonLinesFile.h"

namespace sdk {

enum class MediationNetwork { GoogleAdMob, ApplovinMax, Custom };
const char* MediationNetworkName(MediationNetwork network);  // "GoogleAdMob", "ApplovinMax", "Custom"

struct AdRevenueRecord {
  std::string monetizationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::Custom;
  std::string currencyIso4217Code;
  double eventRevenue = 0;
};

// Additional parameters in the order given.
using AdRevenueParameters = std::vector<std::pair<std::string, std::string>>;

struct AttributionRecord {
  AdRevenueRecord record;
  AdRevenueParameters parameters;
  double realTime = 0;

  // The value of an additional parameter, or nullptr.
  const std::string* Find(const std::string& name) const;
};

class AttributionClient : public engine::EngineSystem {
 public:
  static constexpr std::size_t kRecordsKept = 100;

  static AttributionClient& Current();

  void LogAdRevenue(AdRevenueRecord record, AdRevenueParameters parameters);
  const std::deque<AttributionRecord>& Records() const { return records_; }
  std::int64_t LoggedCount() const { return logged_; }
  // "attribution.jsonl" in the data folder; an empty path keeps nothing on disk.
  void SetOutputFile(std::filesystem::path path) { file_.Open(std::move(path)); }

 private:
  std::deque<AttributionRecord> records_;
  std::int64_t logged_ = 0;
  JsonLinesFile file_;
};

}  // namespace sdk
