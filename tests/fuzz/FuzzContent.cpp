// One content loader (the target's FuzzContentFile.cpp names its file): any bytes are content or one refusal line
// naming the file, never a crash, a hang or a line that splits. Compiled once for all the content targets.
#include <string>

#include "app/content/AdUnits.h"
#include "app/content/ContentReader.h"
#include "app/content/GameContent.h"
#include "app/content/NativeAdsContent.h"
#include "app/content/SdkSimulation.h"
#include "tests/fuzz/FuzzTarget.h"

extern const char* const kFuzzContentFile;

namespace {

const std::string kFile = std::string("data/") + kFuzzContentFile;

bool Read(const engine::Json& json, std::string& error) {
  const std::string name = kFuzzContentFile;
  if (name == "levels.json") return app::ReadLevels(json, kFile, &error).has_value();
  if (name == "scene.json") return app::ReadScene(json, kFile, &error).has_value();
  if (name == "shop.json") return app::ReadShop(json, kFile, 75, &error).has_value();
  if (name == "ad_units.json") return app::ReadAdUnits(json, kFile, &error).has_value();
  if (name == "native_ads_settings.json") return app::ReadNativeAdsSettings(json, kFile, &error).has_value();
  return app::ReadSdkSimulation(json, kFile, &error).has_value();
}

bool OneLine(const std::string& error) {
  if (error.rfind(kFile + ": ", 0) != 0) return false;
  for (unsigned char c : error)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::ContentContext context(kFile);
  auto json = app::ParseContentJson(text, context);
  if (!json) {
    FUZZ_CHECK(OneLine(context.Error()));
    return 0;
  }
  std::string error;
  if (!Read(*json, error)) FUZZ_CHECK(OneLine(error));
  return 0;
}
