/*
 * Checks the ads settings and the form of each ad unit identifier before the library gets them.
 * Loading has three outcomes: the file is missing, the settings are filled, or neither, in which
 * case the fault has been written to `error` if the caller passed one.
 */
#include "app/content/NativeAdsContent.h"

#include <cctype>
#include <filesystem>

#include "app/content/ContentReader.h"

namespace app {

bool IsAdMobUnitId(const std::string& text) {
  static constexpr std::string_view prefix = "ca-app-pub-";
  // The length is 11 + 16 + 1 + 10 = 38. Testing it first fixes where the slash must be, at index
  // 27, and rules out trailing characters.
  if (text.size() != prefix.size() + 16 + 1 + 10 || text.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < text.size(); ++i) {
    const bool slot = i == prefix.size() + 16;
    const char c = text[i];
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    if (slot ? c != '/' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::optional<Orvane::Google::NativeAds::OrvaneNativeAdsSettings> ReadNativeAdsSettings(const engine::Json& json,
                                                                                        const std::string& file,
                                                                                        std::string* error) {
  ContentContext context(file);
  Orvane::Google::NativeAds::OrvaneNativeAdsSettings s;
  ObjectReader r(context, "", &json,
                 {"isTest", "isLog", "lstNativeAdsID", "activeRequestRealTime", "requestTimeOut",
                  "timeRequestAdsAddToCacheWhenEmpty"});
  s.isTest = r.Bool("isTest");
  s.isLog = r.Bool("isLog");
  const auto ids = r.Array("lstNativeAdsID", 1);
  for (std::size_t i = 0; i < ids.size() && r.Ok(); ++i) {
    const std::string path = "lstNativeAdsID[" + std::to_string(i) + "]";
    // The identifier itself stays out of the line: unit identifiers are never written out in full.
    if (!ids[i]->is_string() || !IsAdMobUnitId(ids[i]->get<std::string>())) {
      context.Fail(path, "must be an AdMob ad unit identifier (\"ca-app-pub-\", 16 digits, \"/\", 10 digits)");
      break;
    }
    s.lstNativeAdsID.push_back(ids[i]->get<std::string>());
  }
  s.activeRequestRealTime = r.Bool("activeRequestRealTime");
  s.requestTimeOut = r.Float("requestTimeOut", -1, 600);
  // The range above still lets through the gap between -1 and 0, so -0.5 and 0 are refused here,
  // while -1 and 0.5 pass. Ok() comes first because it also proves that the field exists before
  // json[...] looks it up for the message.
  if (r.Ok() && s.requestTimeOut != -1 && s.requestTimeOut <= 0)
    context.Fail("requestTimeOut",
                 "must be -1 (no time-out) or a number of seconds above 0, got " + Quote(json["requestTimeOut"]));
  s.timeRequestAdsAddToCacheWhenEmpty = r.Int32("timeRequestAdsAddToCacheWhenEmpty", 1, 3600);
  if (context.Failed()) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return s;
}

NativeAdsSettingsLoad LoadNativeAdsSettings(const std::string& assetDir, std::string* error) {
  NativeAdsSettingsLoad out;
  const std::string file = assetDir + "/" + kNativeAdsSettingsFile;
  std::error_code ec;
  // Anything found at the path, even a directory, goes on to ReadContentFile and is judged there.
  // When nothing is found, `error` stays untouched.
  if (!std::filesystem::exists(file, ec)) {
    out.missing = true;
    return out;
  }
  ContentContext context(file);
  auto json = ReadContentFile(file, context);
  if (!json) {
    if (error) *error = context.Error();
    return out;
  }
  // On a fault this is empty and `missing` stays false, which tells a damaged file from an absent
  // one.
  out.settings = ReadNativeAdsSettings(*json, file, error);
  return out;
}

}  // namespace app
