// The game record read from "dataKey": any text is a record or a refusal (never a throw or a crash), and a record
// writes back to a text that reads as the same record.
#include <string>

#include "framework/DataPrefs/GameData.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto record = Nubrix::Framework::GameData::FromJsonText(text, &why);
  if (!record) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  const std::string written = record->ToJsonText();
  auto again = Nubrix::Framework::GameData::FromJsonText(written, &why);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->ToJsonText() == written);
  return 0;
}
