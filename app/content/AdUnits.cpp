#include "app/content/AdUnits.h"

#include <cstring>

#include "app/content/SectionedFile.h"
#include "services/Managers/KeysID.h"

namespace app {
namespace {

constexpr const char* kLowerHex = "0123456789abcdef";
constexpr const char* kKeyCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

void ReadMax(const engine::Json& section, const std::string& path, ContentContext& context, AdUnitsContent& out) {
  ObjectReader r(context, path, &section, {"sdkKey", "rewardedID", "mRecID"});
  out.max.sdkKey = ReadKey(r, "sdkKey", 86, kKeyCharacters, "86 letters, digits, '_' or '-'");
  out.max.rewardedID = ReadKey(r, "rewardedID", 16, kLowerHex, "16 lowercase hexadecimal characters");
  out.max.mRecID = ReadKey(r, "mRecID", 16, kLowerHex, "16 lowercase hexadecimal characters");
}

void ApplyMax(const AdUnitsContent& content) {
  MaxKeys::sdkKey = content.max.sdkKey;
  MaxKeys::rewardedID = content.max.rewardedID;
  MaxKeys::mRecID = content.max.mRecID;
}

}  // namespace

const std::vector<AdUnitsSection>& AdUnitsSections() {
  static const std::vector<AdUnitsSection> sections = {
      {"max", ReadMax, ApplyMax},
  };
  return sections;
}

std::string ReadKey(ObjectReader& r, const char* field, std::size_t length, const char* alphabet,
                    const char* description) {
  if (!r.Ok()) return {};
  // Read as text first so a wrong kind is reported as usual; a wrong text is reported masked.
  const std::string key = r.Text(field, false);
  if (!r.Ok()) return {};
  bool shaped = key.size() == length;
  for (char c : key) shaped = shaped && c != '\0' && std::strchr(alphabet, c) != nullptr;
  if (!shaped)
    r.Context().Fail(r.PathOf(field), std::string("must be ") + description + ", got " + std::to_string(key.size()) +
                                          " characters '" + KeysID::Masked(key) + "'");
  return shaped ? key : std::string();
}

std::optional<AdUnitsContent> ReadAdUnits(const engine::Json& json, const std::string& file, std::string* error) {
  return ReadSectionedFile<AdUnitsContent>(json, file, AdUnitsSections(), "with a section per ad service",
                                           "an ad service of the game", error);
}

std::optional<AdUnitsContent> LoadAdUnits(const std::string& assetDir, std::string* error) {
  const std::string file = assetDir + "/data/ad_units.json";
  return LoadSectionedFile(file, error, [&](const engine::Json& json) { return ReadAdUnits(json, file, error); });
}

void ApplyAdUnits(const AdUnitsContent& content) {
  for (const auto& s : AdUnitsSections()) s.apply(content);
}

}  // namespace app
