// The preference file over a store of named texts (as the browser keeps it): the same text as on the desktop,
// the previous good copy, recovery from damage and a full store; and the float text fallback the browser uses.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/FilePrefsBackend.h"
#include "engine/FloatText.h"
#include "engine/KeyValueFileOps.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct Store {
  std::shared_ptr<MemoryKeyValueStorage> storage = std::make_shared<MemoryKeyValueStorage>();
  // Each call builds a new backend over the same storage, so a Load after a Save sees what reached
  // the store and not what an earlier backend object remembered.
  FilePrefsBackend Backend() {
    return FilePrefsBackend("tapgame", "prefs.txt", std::make_shared<KeyValueFileOps>(storage));
  }
  std::string Entry(const std::string& key) const {
    auto it = storage->Entries().find(key);
    return it == storage->Entries().end() ? std::string("<none>") : it->second;
  }
};

// One value of each kind a preference can hold here: text, float and 32-bit integer. The total
// varies, so a loaded map tells which save it came from.
PrefMap Sample(std::int32_t total) {
  PrefMap m;
  m["TotalScore"] = std::string(std::to_string(total));
  m["BGM_VOLUME"] = 0.7f;
  m["SELECTED_TARGET_INDEX"] = std::int32_t{2};
  return m;
}

TEST(KeyValuePrefs, SavesTheDesktopTextAndKeepsThePreviousCopy) {
  Store s;
  ASSERT_TRUE(s.Backend().Save(Sample(100)));
  const std::string first = s.Entry("tapgame/prefs.txt");
  // rfind with start position 0 can match only at the beginning, so this asks whether the text
  // starts with the header.
  EXPECT_EQ(first.rfind("tapgame-prefs 1 ", 0), 0u) << first;
  // A line holds a type letter, the key and the value, parted by tabs. The float is written in its
  // shortest form that reads back the same, 0.7 and not 0.699999988.
  EXPECT_NE(first.find("s\tTotalScore\t100\n"), std::string::npos);
  EXPECT_NE(first.find("f\tBGM_VOLUME\t0.7\n"), std::string::npos);

  ASSERT_TRUE(s.Backend().Save(Sample(250)));
  // The second save turns the first text, byte for byte, into the .bak entry, while the main entry
  // now holds 250.
  EXPECT_EQ(s.Entry("tapgame/prefs.txt.bak"), first);
  EXPECT_EQ(std::get<std::string>(s.Backend().Load().at("TotalScore")), "250");
  // No leftovers of the save itself.
  EXPECT_EQ(s.storage->Entries().size(), 2u);
}

TEST(KeyValuePrefs, DamagedTextIsKeptAsideAndThePreviousCopyLoads) {
  Store s;
  ASSERT_TRUE(s.Backend().Save(Sample(100)));
  ASSERT_TRUE(s.Backend().Save(Sample(250)));
  std::string damaged = s.Entry("tapgame/prefs.txt");
  damaged[damaged.size() - 3] ^= 0x01;  // one flipped bit in the body
  s.storage->Entries()["tapgame/prefs.txt"] = damaged;

  LogCapture log;
  PrefMap loaded = s.Backend().Load();
  // The .bak entry still holds the first save, so recovery goes back one save, from 250 to 100.
  EXPECT_EQ(std::get<std::string>(loaded.at("TotalScore")), "100");
  EXPECT_EQ(s.Entry("tapgame/prefs.txt.damaged-1"), damaged);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains("checksum mismatch"));
}

TEST(KeyValuePrefs, AFullStoreFailsTheSaveAndKeepsTheLastGoodText) {
  Store s;
  ASSERT_TRUE(s.Backend().Save(Sample(100)));
  const std::string good = s.Entry("tapgame/prefs.txt");
  PrefMap big = Sample(999);
  big["dataKey"] = std::string(4000, 'x');
  // Room for three texts of the small size, far too little for one with a 4000-character value.
  s.storage->SetCapacity(3 * good.size());

  LogCapture log;
  EXPECT_FALSE(s.Backend().Save(big));
  EXPECT_TRUE(log.Contains("No space left on device")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  // The failed save must leave the main entry as it was and remove its own temporary entry, so
  // that the next load still finds 100.
  EXPECT_EQ(s.Entry("tapgame/prefs.txt"), good);
  EXPECT_FALSE(s.storage->Has("tapgame/prefs.txt.tmp"));
  EXPECT_EQ(std::get<std::string>(s.Backend().Load().at("TotalScore")), "100");
}

TEST(KeyValuePrefs, KeysAndTextsWithAnyBytesComeBack) {
  Store s;
  PrefMap m;
  // Tab and line break also separate fields and lines in the file, so they must be written in
  // another form to come back inside a key or value. The byte \xff is never valid in UTF-8.
  m["tab\tkey"] = std::string("line\nbreak \x01 \xc3\xa9 \xff");
  m["neg"] = -0.0f;
  m["big"] = std::numeric_limits<float>::max();
  m["tiny"] = std::numeric_limits<float>::denorm_min();
  m["inf"] = -std::numeric_limits<float>::infinity();
  ASSERT_TRUE(s.Backend().Save(m));
  PrefMap back = s.Backend().Load();
  ASSERT_EQ(back.size(), m.size());
  EXPECT_EQ(std::get<std::string>(back.at("tab\tkey")), std::get<std::string>(m.at("tab\tkey")));
  // Bits are compared because -0.0f == 0.0f holds, and a lost sign would go unnoticed.
  for (const char* key : {"neg", "big", "tiny", "inf"})
    EXPECT_EQ(FloatBits(std::get<float>(back.at(key))), FloatBits(std::get<float>(m.at(key)))) << key;
}

// The fallback must write what the standard reader reads back to the same bits, and read what the standard
// writer writes; its refusals must match the standard reader's.
TEST(FloatText, FallbackAgreesWithTheStandardForms) {
  // Edge cases of the float range, with 16777217 (2^24 + 1) among them, which a float cannot hold
  // and which becomes 16777216.
  const float values[] = {0.0f,
                          -0.0f,
                          0.7f,
                          1.0f / 3.0f,
                          100.0f,
                          1e30f,
                          -2.5e-20f,
                          123456789.0f,
                          16777217.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float f : values) {
    std::string fb, std_;
    // Each writer's text goes to the other side's reader, so a mistake shared by one writer and
    // its own reader cannot hide.
    fallback::AppendShortestFloat(fb, f);
    AppendShortestFloat(std_, f);
    float a = 0, b = 0;
    ASSERT_TRUE(ParseFloatText(fb, a)) << fb;
    ASSERT_TRUE(fallback::ParseFloatText(std_, b)) << std_;
    EXPECT_EQ(FloatBits(a), FloatBits(f)) << fb;
    EXPECT_EQ(FloatBits(b), FloatBits(f)) << std_;
    // The fallback's text may be longer than the standard one, but by four characters at most.
    EXPECT_LE(fb.size(), std_.size() + 4) << fb << " vs " << std_;
  }
  // Mostly malformed or borderline texts. 1e39 lies above the largest float, about 3.4e38, and
  // 1e-46 lies far below the smallest, about 1.4e-45. The test asks that both readers give the
  // same answer, whichever it is.
  const char* texts[] = {"",     "-",     ".",   "1e",        "1e+", "+1",   " 1", "1 ", "0x10", "1.5f", "--1",
                         "1e39", "-1e39", "inf", "-Infinity", "nan", "infx", "5.", ".5", "1E5",  "007",  "1e-46"};
  for (const char* t : texts) {
    float a = 0, b = 0;
    bool fb = fallback::ParseFloatText(t, a);
    bool std_ = ParseFloatText(t, b);
    EXPECT_EQ(fb, std_) << "'" << t << "'";
    // NaN is left out because its bits may differ between two correct readers.
    if (fb && std_ && !std::isnan(a)) {
      EXPECT_EQ(FloatBits(a), FloatBits(b)) << t;
    }
  }
}

TEST(FloatText, DoubleFallbackAgreesWithTheStandardForms) {
  const double values[] = {0.0,
                           -0.0,
                           0.1,
                           1.0 / 3.0,
                           2.5e-300,
                           1e308,
                           123456789012345678.0,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::infinity()};
  for (double d : values) {
    std::string fb;
    fallback::AppendShortestDouble(fb, d);
    double back = 0;
    ASSERT_TRUE(ParseDoubleText(fb, back)) << fb;
    // Equality treats 0.0 and -0.0 as the same, so the sign is checked separately below.
    EXPECT_EQ(back, d) << fb;
    EXPECT_EQ(std::signbit(back), std::signbit(d)) << fb;
  }
  // Here just acceptance is compared, not the value read; 1e309 is beyond the largest double,
  // about 1.8e308.
  for (const char* t : {"", "1e", "+1", "0x1p3", "1e309", "0.5", "-7", "inf", "1.5 "}) {
    double a = 0, b = 0;
    EXPECT_EQ(fallback::ParseDoubleText(t, a), ParseDoubleText(t, b)) << "'" << t << "'";
  }
}

}  // namespace
}  // namespace engine
