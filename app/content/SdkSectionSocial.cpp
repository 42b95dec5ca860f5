// Section "social" of sdk_simulation.json: whether the social client's initialisation succeeds, and how long it takes.
#include "app/content/SdkSimulation.h"

namespace app {

void ReadSocialSection(const engine::Json& section, const std::string& path, ContentContext& context,
                       SdkSimulationContent& out) {
  ObjectReader r(context, path, &section, {"initSucceeds", "initLatencySeconds"});
  out.social.initSucceeds = r.Bool("initSucceeds");
  out.social.initLatencySeconds = r.Float("initLatencySeconds", 0, 600);
}

void ApplySocialSection(const SdkSimulationContent& content) { sdk::SocialClient::Current().Configure(content.social); }

}  // namespace app
