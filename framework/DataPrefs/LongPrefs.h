#pragma once
// Scores are 64-bit but the store holds no 64-bit integers: they are kept as plain decimal text.
#include <cstdint>
#include <string_view>

namespace engine {
class PrefKey;
}

namespace Nubrix::Framework {

// Parses a signed 64-bit decimal, blanks around it and one leading sign allowed. False when it is not one.
bool TryParseInt64(std::string_view text, std::int64_t& out);

// The 64-bit text under `key`, or `defaultValue` when it is absent or not a decimal 64-bit integer. A text that is
// not one is copied to "<key>.damaged" (in memory, saved with the next flush) with one warning.
std::int64_t LoadLong(std::string_view key, std::int64_t defaultValue);
// Writes `value` as plain decimal digits with a leading "-" when negative. In memory only.
void SaveLong(std::string_view key, std::int64_t value);
void SaveLong(const engine::PrefKey& key, std::int64_t value);

}  // namespace Nubrix::Framework
