// Section "consent" of sdk_simulation.json: the player's region, whether the form is required there, the device's
// hashed id (test devices are listed by it), latencies and errors. The answer itself comes from the player.
#include "app/content/SdkSimulation.h"

namespace app {

void ReadConsentSection(const engine::Json& section, const std::string& path, ContentContext& context,
                        SdkSimulationContent& out) {
  ObjectReader r(
      context, path, &section,
      {"eea", "formRequired", "deviceHashedId", "updateSeconds", "formLoadSeconds", "updateError", "formError"});
  auto& sim = out.consent;
  sim.eea = r.Bool("eea");
  sim.formRequired = r.Bool("formRequired");
  sim.deviceHashedId = r.Text("deviceHashedId", true);
  sim.updateSeconds = r.Float("updateSeconds", 0, 600);
  sim.formLoadSeconds = r.Float("formLoadSeconds", 0, 600);
  sim.updateError = r.Bool("updateError");
  sim.formError = r.Bool("formError");
}

void ApplyConsentSection(const SdkSimulationContent& content) {
  sdk::ConsentPlatform::Current().Configure(content.consent);
}

}  // namespace app
