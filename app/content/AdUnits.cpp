#include "app/content/AdUnits.h"

#include <cstring>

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
    r.Context().Fail(r.PathOf(field), std::string("must be ") + description + ", got " +
                                          std::to_string(key.size()) + " characters '" + KeysID::Masked(key) + "'");
  return shaped ? key : std::string();
}

std::optional<AdUnitsContent> ReadAdUnits(const engine::Json& json, const std::string& file, std::string* error) {
  ContentContext context(file);
  AdUnitsContent out;
  const auto& sections = AdUnitsSections();
  if (!json.is_object()) {
    context.Fail("", "must be an object with a section per ad service");
  } else {
    for (const auto& [key, value] : json.items()) {
      bool known = false;
      for (const auto& s : sections) known = known || key == s.name;
      if (!known) context.Fail(key, "is not an ad service of the game");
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

std::optional<AdUnitsContent> LoadAdUnits(const std::string& assetDir, std::string* error) {
  const std::string file = assetDir + "/data/ad_units.json";
  ContentContext context(file);
  auto json = ReadContentFile(file, context);
  if (!json) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return ReadAdUnits(*json, file, error);
}

void ApplyAdUnits(const AdUnitsContent& content) {
  for (const auto& s : AdUnitsSections()) s.apply(content);
}

}  // namespace app
