// The native ads settings file: the shipped one, damaged ones (one line naming file and field), a missing one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/content/NativeAdsContent.h"
#include "app/tests/GameWorld.h"
#include "engine/Json.h"

namespace {

// Parses the asset afresh on each call, so a test can damage the value it gets without spoiling
// the next case.
engine::Json Shipped() { return engine::Json::parse(apptest::ReadGameAsset("data/native_ads_settings.json")); }

TEST(NativeAdsContentTest, TheShippedSettingsHoldTheGamesTwoUnits) {
  std::string error;
  auto s = app::ReadNativeAdsSettings(Shipped(), "native_ads_settings.json", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->lstNativeAdsID.size(), 2u);
  EXPECT_FALSE(s->isTest);
  EXPECT_FALSE(s->activeRequestRealTime);
  EXPECT_EQ(s->requestTimeOut, 3);
  EXPECT_EQ(s->timeRequestAdsAddToCacheWhenEmpty, 20);
}

TEST(NativeAdsContentTest, ADamagedFileIsOneLineNamingTheField) {
  // A case damages one thing in an otherwise valid file; `expected` is only the start of the error
  // line, so an entry that stops after the field name leaves the wording that follows open.
  struct Case {
    std::function<void(engine::Json&)> edit;
    std::string expected;
  };
  // The padded identifier is refused for its single leading space, so identifiers are not trimmed.
  // The numeric cases sit just past the accepted range, such as 0 and -2 around the permitted -1,
  // and 2.5 where the value has to be whole.
  const Case cases[] = {
      {[](engine::Json& j) { j["isTest"] = "yes"; }, "f.json: isTest: must be true or false, got \"yes\""},
      {[](engine::Json& j) { j.erase("isLog"); }, "f.json: isLog: is missing"},
      {[](engine::Json& j) { j["lstNativeAdsID"] = engine::Json::array(); }, "f.json: lstNativeAdsID: "},
      {[](engine::Json& j) { j["lstNativeAdsID"][1] = " ca-app-pub-5307191623390347/8472913302"; },
       "f.json: lstNativeAdsID[1]: must be an AdMob ad unit identifier"},
      {[](engine::Json& j) { j["lstNativeAdsID"][0] = 7; }, "f.json: lstNativeAdsID[0]: must be an AdMob"},
      {[](engine::Json& j) { j["requestTimeOut"] = 0; }, "f.json: requestTimeOut: must be -1 (no time-out)"},
      {[](engine::Json& j) { j["requestTimeOut"] = -2; }, "f.json: requestTimeOut: "},
      {[](engine::Json& j) { j["timeRequestAdsAddToCacheWhenEmpty"] = 0; },
       "f.json: timeRequestAdsAddToCacheWhenEmpty: "},
      {[](engine::Json& j) { j["timeRequestAdsAddToCacheWhenEmpty"] = 2.5; },
       "f.json: timeRequestAdsAddToCacheWhenEmpty: "},
      {[](engine::Json& j) { j["nativeAdsTestID"] = "x"; }, "f.json: "},
  };
  for (const Case& c : cases) {
    engine::Json j = Shipped();
    c.edit(j);
    std::string error;
    // The JSON is already parsed here, so "f.json" is just the label that the error line begins
    // with.
    EXPECT_FALSE(app::ReadNativeAdsSettings(j, "f.json", &error)) << c.expected;
    // rfind with position 0 matches only at the start of the string, which makes this a prefix
    // check.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Unit identifiers are configuration and never written out in full.
    EXPECT_EQ(error.find("8472913302"), std::string::npos) << error;
  }
  // -1 is the one value tried below 1 that passes, meaning no time-out; the null error pointer
  // shows that a caller may decline the message.
  engine::Json noTimeOut = Shipped();
  noTimeOut["requestTimeOut"] = -1;
  EXPECT_TRUE(app::ReadNativeAdsSettings(noTimeOut, "f.json", nullptr));
}

TEST(NativeAdsContentTest, AMissingFileIsNotAFaultButADamagedOneIs) {
  apptest::TempDir dir;
  std::string error;
  // The temporary folder is still empty, so absence is reported through `missing` and the error
  // text stays empty.
  auto missing = app::LoadNativeAdsSettings(dir.Path(), &error);
  EXPECT_TRUE(missing.missing);
  EXPECT_FALSE(missing.settings);
  EXPECT_TRUE(error.empty());
  // The object is cut off after a comma, so the file exists but cannot be parsed. `error` was
  // empty until now, so text found in it below comes from this second load.
  dir.Write("data/native_ads_settings.json", "{\"isTest\": false,");
  auto damaged = app::LoadNativeAdsSettings(dir.Path(), &error);
  EXPECT_FALSE(damaged.missing);
  EXPECT_FALSE(damaged.settings);
  EXPECT_NE(error.find("native_ads_settings.json"), std::string::npos) << error;
}

}  // namespace
