#pragma once
// assets/data/sdk_simulation.json: what the SDK stand-ins simulate, one section per stand-in. Each section has its
// reader (and the call that hands it to its stand-in) in its own file, SdkSection<Name>.cpp, and one line in the
// table of SdkSimulation.cpp; every section must be present and every field of it known, as in the other content.
#include <optional>
#include <string>

#include "app/content/ContentReader.h"
#include "engine/Json.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/MobileAdsClient.h"
#include "sdk/RemoteConfigClient.h"
#include "sdk/MediationSimulation.h"
#include "sdk/NativeAdSimulation.h"
#include "sdk/Social.h"

namespace app {

struct SdkSimulationContent {
  sdk::MediationSimulation mediation;
  sdk::SocialSimulation social;
  sdk::NativeAdSimulationSettings native;
  sdk::MobileAdsSimulation mobileAds;
  sdk::RemoteConfigSimulation remoteConfig;
  sdk::ConsentSimulation consent;
};

// One section: reads the section's object into the content; hands the content's part to the current engine's
// stand-in.
struct SdkSimulationSection {
  const char* name;
  void (*read)(const engine::Json& section, const std::string& path, ContentContext& context,
               SdkSimulationContent& out);
  void (*apply)(const SdkSimulationContent& content);
};

// The sections, in file order (defined in SdkSimulation.cpp).
const std::vector<SdkSimulationSection>& SdkSimulationSections();

// Section readers, each in its own file.
void ReadMediationSection(const engine::Json& section, const std::string& path, ContentContext& context,
                          SdkSimulationContent& out);
void ApplyMediationSection(const SdkSimulationContent& content);
void ReadSocialSection(const engine::Json& section, const std::string& path, ContentContext& context,
                       SdkSimulationContent& out);
void ApplySocialSection(const SdkSimulationContent& content);
void ReadNativeSection(const engine::Json& section, const std::string& path, ContentContext& context,
                       SdkSimulationContent& out);
void ApplyNativeSection(const SdkSimulationContent& content);
void ReadMobileAdsSection(const engine::Json& section, const std::string& path, ContentContext& context,
                          SdkSimulationContent& out);
void ApplyMobileAdsSection(const SdkSimulationContent& content);
void ReadRemoteConfigSection(const engine::Json& section, const std::string& path, ContentContext& context,
                             SdkSimulationContent& out);
void ApplyRemoteConfigSection(const SdkSimulationContent& content);
void ReadConsentSection(const engine::Json& section, const std::string& path, ContentContext& context,
                        SdkSimulationContent& out);
void ApplyConsentSection(const SdkSimulationContent& content);

// Validates a parsed file; on the first fault nothing, and one line "<file>: <field>: <problem>".
std::optional<SdkSimulationContent> ReadSdkSimulation(const engine::Json& json, const std::string& file,
                                                      std::string* error);
// Reads <assetDir>/data/sdk_simulation.json.
std::optional<SdkSimulationContent> LoadSdkSimulation(const std::string& assetDir, std::string* error);
// Hands every section to its stand-in in the current engine.
void ApplySdkSimulation(const SdkSimulationContent& content);

// Runs that keep a save on disk also keep the analytics and attribution records beside it, as JSON lines a person
// can read: <dataDir>/analytics.jsonl and <dataDir>/attribution.jsonl (appended, one record a line).
void KeepSdkRecordsIn(const std::string& dataDir);
// The files the start-up stand-ins keep in the data folder, as their real clients keep their own: the activated
// remote values and the consent answer. Read now (a damaged file is set aside with one warning); written when the
// values are activated or the form is answered.
inline constexpr const char* kRemoteConfigFile = "remote_config.txt";
inline constexpr const char* kConsentFile = "consent.txt";
void KeepStartupStateIn(const std::string& dataDir);

}  // namespace app
