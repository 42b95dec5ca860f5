#pragma once
// assets/data/ad_units.json: the ad unit identifiers and SDK keys, one section per ad service ("max" …), each
// checked against the form its service gives them and handed to its static key holder (services/Managers/KeysID.h).
// A faulty key is reported with its value masked: keys are never written out in full.
#include <optional>
#include <string>
#include <vector>

#include "app/content/ContentReader.h"
#include "engine/Json.h"

namespace app {

struct MaxUnitsContent {
  std::string sdkKey;
  std::string rewardedID;
  std::string mRecID;
};

struct AdmobUnitsContent {
  std::string appOpenID;
  std::string interNotVideoID;
};

struct AdUnitsContent {
  MaxUnitsContent max;
  AdmobUnitsContent admob;
};

struct AdUnitsSection {
  const char* name;
  void (*read)(const engine::Json& section, const std::string& path, ContentContext& context, AdUnitsContent& out);
  void (*apply)(const AdUnitsContent& content);
};
const std::vector<AdUnitsSection>& AdUnitsSections();

// A key of exactly `length` characters, each one of `alphabet` (its description names it in the fault line).
std::string ReadKey(ObjectReader& r, const char* field, std::size_t length, const char* alphabet,
                    const char* description);

std::optional<AdUnitsContent> ReadAdUnits(const engine::Json& json, const std::string& file, std::string* error);
std::optional<AdUnitsContent> LoadAdUnits(const std::string& assetDir, std::string* error);
void ApplyAdUnits(const AdUnitsContent& content);

}  // namespace app
