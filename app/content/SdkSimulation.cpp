#include "app/content/SdkSimulation.h"

#include <filesystem>

#include "sdk/Analytics.h"
#include "sdk/Attribution.h"

namespace app {

const std::vector<SdkSimulationSection>& SdkSimulationSections() {
  static const std::vector<SdkSimulationSection> sections = {
      {"mediation", ReadMediationSection, ApplyMediationSection},
      {"social", ReadSocialSection, ApplySocialSection},
      {"native", ReadNativeSection, ApplyNativeSection},
  };
  return sections;
}

std::optional<SdkSimulationContent> ReadSdkSimulation(const engine::Json& json, const std::string& file,
                                                      std::string* error) {
  ContentContext context(file);
  SdkSimulationContent out;
  const auto& sections = SdkSimulationSections();
  if (!json.is_object()) {
    context.Fail("", "must be an object with the sections of the SDK stand-ins");
  } else {
    for (const auto& [key, value] : json.items()) {
      bool known = false;
      for (const auto& s : sections) known = known || key == s.name;
      if (!known) context.Fail(key, "is not a section of the simulation");
    }
    for (const auto& s : sections) {
      if (context.Failed()) break;
      auto it = json.find(s.name);
      if (it == json.end()) {
        context.Fail(s.name, "is missing");
        break;
      }
      s.read(*it, s.name, context, out);
    }
  }
  if (context.Failed()) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return out;
}

std::optional<SdkSimulationContent> LoadSdkSimulation(const std::string& assetDir, std::string* error) {
  const std::string file = assetDir + "/data/sdk_simulation.json";
  ContentContext context(file);
  auto json = ReadContentFile(file, context);
  if (!json) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return ReadSdkSimulation(*json, file, error);
}

void ApplySdkSimulation(const SdkSimulationContent& content) {
  for (const auto& s : SdkSimulationSections()) s.apply(content);
}

void KeepSdkRecordsIn(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dataDir, ec);  // a failure shows as the files' own warning
  sdk::AnalyticsClient::Current().SetOutputFile(fs::path(dataDir) / "analytics.jsonl");
  sdk::AttributionClient::Current().SetOutputFile(fs::path(dataDir) / "attribution.jsonl");
}

}  // namespace app
