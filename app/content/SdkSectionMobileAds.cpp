// Section "mobileAds" of sdk_simulation.json: the mobile ads client's start and its two full-screen formats.
#include "app/content/SdkSimulation.h"

namespace app {
namespace {

sdk::MobileAdFormatSimulation ReadFullScreenFormat(ObjectReader& parent, const char* field) {
  ObjectReader r = parent.Object(
      field, {"fill", "latencySeconds", "showFailRate", "revenueMicros", "clickRate", "closeAfterSeconds"});
  sdk::MobileAdFormatSimulation f;
  f.fill = r.Float("fill", 0, 1);
  f.latencySeconds = r.Float("latencySeconds", 0, 600);
  f.showFailRate = r.Float("showFailRate", 0, 1);
  // Micro-units: 1,000,000 is one dollar; a billion is a thousand dollars, far beyond any real impression.
  f.revenueMicros = r.Int64("revenueMicros", 0, 1'000'000'000'000);
  f.clickRate = r.Float("clickRate", 0, 1);
  f.closeAfterSeconds = r.Float("closeAfterSeconds", 0, 600);
  return f;
}

}  // namespace

void ReadMobileAdsSection(const engine::Json& section, const std::string& path, ContentContext& context,
                          SdkSimulationContent& out) {
  ObjectReader r(context, path, &section, {"initSeconds", "network", "appOpen", "interstitial"});
  out.mobileAds.initSeconds = r.Float("initSeconds", 0, 600);
  out.mobileAds.network = r.Text("network", true);
  out.mobileAds.appOpen = ReadFullScreenFormat(r, "appOpen");
  out.mobileAds.interstitial = ReadFullScreenFormat(r, "interstitial");
}

void ApplyMobileAdsSection(const SdkSimulationContent& content) {
  sdk::MobileAdsClient::Current().Configure(content.mobileAds);
}

}  // namespace app
