#include "framework/DataPrefs/LongPrefs.h"

#include <charconv>

#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Nubrix::Framework {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

bool TryParseInt64(std::string_view text, std::int64_t& out) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // One leading sign: after a '+' no other sign may follow ("+-5" is not a number).
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty() || text.front() == '+') return false;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

std::int64_t LoadLong(std::string_view key, std::int64_t defaultValue) {
  const std::string* text = engine::Prefs::Store().FindString(key);
  std::int64_t v = 0;
  if (!text) return defaultValue;
  if (TryParseInt64(*text, v)) return v;
  // The default is used, but the text is kept where the next write of the score cannot reach it: it may be a
  // player's progress in a form this build does not read.
  const std::string bad = *text;
  const std::string kept = std::string(key) + ".damaged";
  engine::Prefs::Store().SetString(kept, bad);
  std::string quoted = bad;
  if (quoted.size() > 40) {
    quoted.resize(37);
    quoted += "...";
  }
  engine::Log::Warning("The saved score under \"" + engine::EscapeControls(key) + "\" is not a whole number (\"" +
                       engine::EscapeControls(quoted) + "\"); using " + std::to_string(defaultValue) +
                       ". The text is kept under \"" + engine::EscapeControls(kept) + "\".");
  return defaultValue;
}

namespace {
template <typename Key>
void SaveDecimal(const Key& key, std::int64_t value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  engine::Prefs::Store().SetString(key, std::string_view(buf, static_cast<std::size_t>(end - buf)));
}
}  // namespace

void SaveLong(std::string_view key, std::int64_t value) { SaveDecimal(key, value); }
void SaveLong(const engine::PrefKey& key, std::int64_t value) { SaveDecimal(key, value); }

}  // namespace Nubrix::Framework
