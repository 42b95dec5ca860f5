// The save file's parser: any bytes decode or are refused, and what decodes encodes back to a file that decodes to
// the same values. Score texts in it go through the 64-bit reader, which must agree with the writer.
#include <bit>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/FilePrefsBackend.h"
#include "framework/DataPrefs/LongPrefs.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

bool Same(const engine::PrefValue& a, const engine::PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::PrefMap values;
  const engine::PrefsDecodeResult r = engine::DecodePrefsText(text, values);
  FUZZ_CHECK(r.ok == r.problem.empty());
  if (!r.ok) {
    FUZZ_CHECK(values.empty());
    return 0;
  }
  const std::string encoded = engine::EncodePrefsText(values);
  engine::PrefMap again;
  FUZZ_CHECK(engine::DecodePrefsText(encoded, again).ok);
  FUZZ_CHECK(again.size() == values.size());
  for (const auto& [key, value] : values) {
    auto it = again.find(key);
    FUZZ_CHECK(it != again.end() && Same(value, it->second));
  }
  FUZZ_CHECK(engine::EncodePrefsText(again) == encoded);

  for (const auto& [key, value] : values) {
    const auto* s = std::get_if<std::string>(&value);
    std::int64_t v = 0;
    if (!s || !Nubrix::Framework::TryParseInt64(*s, v)) continue;
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    std::int64_t back = 0;
    FUZZ_CHECK(Nubrix::Framework::TryParseInt64(std::string_view(buf, static_cast<std::size_t>(end - buf)), back));
    FUZZ_CHECK(back == v);
  }
  return 0;
}
