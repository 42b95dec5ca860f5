/*
 * Reads the ad keys from a JSON file, checks the shape of each one and assigns them to static key
 * holders. Reading and applying are separate passes over the one table in AdUnitsSections:
 * ReadAdUnits produces an AdUnitsContent or a fault, and ApplyAdUnits later writes that content to
 * the holders. ApplyAdUnits checks nothing, so give it only content that a read returned.
 */
#include "app/content/AdUnits.h"

#include <cstring>
#include <string_view>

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

// AdMob's unit form: the fixed application prefix, 16 digits, a slash and 10 digits (38 characters).
std::string ReadAdmobUnit(ObjectReader& r, const char* field) {
  // A fault recorded earlier ends the call here, so the first fault stays the one reported and no
  // shape check runs on a text that was never read.
  if (!r.Ok()) return {};
  const std::string key = r.Text(field, false);
  if (!r.Ok()) return {};
  constexpr std::string_view kPrefix = "ca-app-pub-";
  // The length test comes first, so key[27] is in range. The prefix has 11 characters, 16 digits
  // after it put the slash at index 27, and 10 more digits make 38.
  bool shaped = key.size() == 38 && key.compare(0, kPrefix.size(), kPrefix) == 0 && key[27] == '/';
  for (std::size_t i = kPrefix.size(); shaped && i < key.size(); ++i)
    shaped = i == 27 || (key[i] >= '0' && key[i] <= '9');
  if (!shaped)
    r.Context().Fail(r.PathOf(field), "must be an AdMob unit (ca-app-pub-, 16 digits, '/', 10 digits), got " +
                                          std::to_string(key.size()) + " characters '" + KeysID::Masked(key) + "'");
  return shaped ? key : std::string();
}

void ReadAdmob(const engine::Json& section, const std::string& path, ContentContext& context, AdUnitsContent& out) {
  ObjectReader r(context, path, &section, {"appOpenID", "interNotVideoID"});
  out.admob.appOpenID = ReadAdmobUnit(r, "appOpenID");
  out.admob.interNotVideoID = ReadAdmobUnit(r, "interNotVideoID");
}

void ApplyAdmob(const AdUnitsContent& content) {
  AdmobKeys::appOpenID = content.admob.appOpenID;
  AdmobKeys::interNotVideoID = content.admob.interNotVideoID;
}

}  // namespace

const std::vector<AdUnitsSection>& AdUnitsSections() {
  // ReadAdUnits and ApplyAdUnits share this table, so a new ad service needs one row here, its two
  // functions and a member in AdUnitsContent.
  static const std::vector<AdUnitsSection> sections = {
      {"max", ReadMax, ApplyMax},
      {"admob", ReadAdmob, ApplyAdmob},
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
  // strchr also matches the terminator of `alphabet`, so without the test for '\0' a NUL inside
  // the key would pass as an allowed character.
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
  // The same path opens the file and is passed to ReadAdUnits as the name of the source.
  const std::string file = assetDir + "/data/ad_units.json";
  return LoadSectionedFile(file, error, [&](const engine::Json& json) { return ReadAdUnits(json, file, error); });
}

void ApplyAdUnits(const AdUnitsContent& content) {
  for (const auto& s : AdUnitsSections()) s.apply(content);
}

}  // namespace app
