/*
 * Turns the simulation JSON into one settings object, hands its parts to the SDK clients, and
 * tells some of those clients where to keep their files. A single table drives both reading and
 * applying: each row's reader fills its part of the shared content, and content comes back only if
 * no section failed, so applying never works on a half-read file. Applying and the storage calls
 * act on whatever Current() returns, so the intended engine must be current beforehand.
 */
#include "app/content/SdkSimulation.h"

#include <filesystem>

#include "app/content/SectionedFile.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "engine/FilePrefsBackend.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/RemoteConfigClient.h"

namespace app {

// Row order is the order of reading and of applying, so an empty object is reported as lacking
// "mediation". The name serves as both the JSON key and the start of the paths in error lines.
const std::vector<SdkSimulationSection>& SdkSimulationSections() {
  static const std::vector<SdkSimulationSection> sections = {
      {"mediation", ReadMediationSection, ApplyMediationSection},
      {"social", ReadSocialSection, ApplySocialSection},
      {"native", ReadNativeSection, ApplyNativeSection},
      {"mobileAds", ReadMobileAdsSection, ApplyMobileAdsSection},
      {"remoteConfig", ReadRemoteConfigSection, ApplyRemoteConfigSection},
      {"consent", ReadConsentSection, ApplyConsentSection},
  };
  return sections;
}

std::optional<SdkSimulationContent> ReadSdkSimulation(const engine::Json& json, const std::string& file,
                                                      std::string* error) {
  return ReadSectionedFile<SdkSimulationContent>(json, file, SdkSimulationSections(),
                                                 "with the sections of the SDK stand-ins",
                                                 "a section of the simulation", error);
}

std::optional<SdkSimulationContent> LoadSdkSimulation(const std::string& assetDir, std::string* error) {
  const std::string file = assetDir + "/data/sdk_simulation.json";
  // The lambda binds file and error because LoadSectionedFile passes its reader only the parsed
  // JSON. An unreadable file and a faulty field thus report through the same error string.
  return LoadSectionedFile(file, error, [&](const engine::Json& json) { return ReadSdkSimulation(json, file, error); });
}

void ApplySdkSimulation(const SdkSimulationContent& content) {
  for (const auto& s : SdkSimulationSections()) s.apply(content);
}

void KeepSdkRecordsIn(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overload reports failure without throwing, and a folder that already exists is
  // no error.
  fs::create_directories(dataDir, ec);  // a failure shows as the files' own warning
  sdk::AnalyticsClient::Current().SetOutputFile(fs::path(dataDir) / "analytics.jsonl");
  sdk::AttributionClient::Current().SetOutputFile(fs::path(dataDir) / "attribution.jsonl");
}

void KeepStartupStateIn(const std::string& dataDir) {
  namespace fs = std::filesystem;
  // Each client takes ownership of its own backend. The file names differ, so the two stores share
  // the folder without overwriting each other.
  sdk::RemoteConfigClient::Current().SetStorage(
      std::make_unique<engine::FilePrefsBackend>(fs::path(dataDir), kRemoteConfigFile));
  sdk::ConsentPlatform::Current().SetStorage(
      std::make_unique<engine::FilePrefsBackend>(fs::path(dataDir), kConsentFile));
}

}  // namespace app
