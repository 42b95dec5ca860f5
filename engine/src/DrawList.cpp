#include "engine/DrawList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {
constexpr std::size_t kSlotCapacity = 48;
constexpr std::size_t kMinGrowth = 16;

// Compared a word at a time in place: names and paths are a few words long, and this runs for every text of
// every command. The last word overlaps the one before it rather than going byte by byte.
template <class Word>
[[gnu::always_inline]] inline bool SameWord(const char* a, const char* b) {
  Word x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

[[gnu::always_inline]] inline bool SameText(const std::string& slot, std::string_view text) {
  const std::size_t n = text.size();
  if (slot.size() != n) return false;
  const char* a = slot.data();
  const char* b = text.data();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (!SameWord<std::uint64_t>(a + i, b + i)) return false;
    return SameWord<std::uint64_t>(a + n - 8, b + n - 8);
  }
  if (n >= 4) return SameWord<std::uint32_t>(a, b) && SameWord<std::uint32_t>(a + n - 4, b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Cheaper than a copy when the slot already holds the text, as it mostly does from one frame to the next.
[[gnu::always_inline]] inline void Keep(std::string& slot, std::string_view text) {
  if (!SameText(slot, text)) slot.assign(text);
}

// Every field but the texts back to a fresh command's.
void ResetFields(DrawCommand& c) {
  static const DrawCommand kFresh;
  c.kind = kFresh.kind;
  c.space = kFresh.space;
  c.center = kFresh.center;
  c.size = kFresh.size;
  c.rotation = kFresh.rotation;
  c.color = kFresh.color;
  c.fill = kFresh.fill;
  c.fontSize = kFresh.fontSize;
  c.align = kFresh.align;
  c.minFontSize = kFresh.minFontSize;
  c.uvMin = kFresh.uvMin;
  c.uvMax = kFresh.uvMax;
  c.flipX = kFresh.flipX;
  c.flipY = kFresh.flipY;
}

// Every field but the texts from `like`.
void CopyFields(DrawCommand& c, const DrawCommand& like) {
  c.kind = like.kind;
  c.space = like.space;
  c.center = like.center;
  c.size = like.size;
  c.rotation = like.rotation;
  c.color = like.color;
  c.fill = like.fill;
  c.fontSize = like.fontSize;
  c.align = like.align;
  c.minFontSize = like.minFontSize;
  c.uvMin = like.uvMin;
  c.uvMax = like.uvMax;
  c.flipX = like.flipX;
  c.flipY = like.flipY;
}
}  // namespace

void DrawList::Add(DrawCommand c) {
  if (count_ < commands_.size())
    commands_[count_] = std::move(c);
  else
    commands_.push_back(std::move(c));
  ++count_;
}

DrawCommand& DrawList::Emplace() {
  if (count_ == commands_.size()) {
    // Slots come half as many again at a time, each with room for a usual name, path or text: a busier frame
    // than any before (one more spark alive) then finds them ready, and when the list shifts (an effect
    // expires, a label comes) a slot that held a short string is handed a longer one without allocating.
    const std::size_t grow = std::max<std::size_t>(kMinGrowth, commands_.size() / 2);
    commands_.reserve(commands_.size() + grow);
    for (std::size_t i = 0; i < grow; ++i) {
      DrawCommand& c = commands_.emplace_back();
      for (std::string* str : {&c.sprite, &c.text, &c.source}) str->reserve(kSlotCapacity);
    }
    return commands_[count_++];
  }
  // An earlier frame's command, set back to a fresh one in place (its strings keep their buffers).
  DrawCommand& c = commands_[count_++];
  ResetFields(c);
  c.sprite.clear();
  c.text.clear();
  c.source.clear();
  // One that came through Add may hold short strings: it gets the usual room once.
  for (std::string* str : {&c.sprite, &c.text, &c.source})
    if (str->capacity() < kSlotCapacity) str->reserve(kSlotCapacity);
  return c;
}

DrawCommand& DrawList::Emplace(std::string_view sprite, std::string_view text, std::string_view source) {
  if (count_ == commands_.size()) {
    DrawCommand& c = Emplace();
    c.sprite.assign(sprite);
    c.text.assign(text);
    c.source.assign(source);
    return c;
  }
  DrawCommand& c = commands_[count_++];
  ResetFields(c);
  Keep(c.sprite, sprite);
  Keep(c.text, text);
  Keep(c.source, source);
  return c;
}

DrawCommand& DrawList::Emplace(const DrawCommand& like) {
  if (count_ == commands_.size()) {
    // A new slot may move the commands, `like` among them when it is one of this list's.
    const auto at = reinterpret_cast<std::uintptr_t>(&like);
    const auto begin = reinterpret_cast<std::uintptr_t>(commands_.data());
    const bool ours = at >= begin && at < begin + commands_.size() * sizeof(DrawCommand);
    const std::size_t index = ours ? (at - begin) / sizeof(DrawCommand) : 0;
    DrawCommand& c = Emplace();  // with the usual room
    c = ours ? commands_[index] : like;
    return c;
  }
  DrawCommand& c = commands_[count_++];
  if (&c == &like) return c;
  CopyFields(c, like);
  Keep(c.sprite, like.sprite);
  Keep(c.text, like.text);
  Keep(c.source, like.source);
  return c;
}

std::vector<std::string> DrawList::Texts() const {
  std::vector<std::string> out;
  for (auto& c : Commands())
    if (c.kind == DrawKind::Text) out.push_back(c.text);
  return out;
}

const DrawCommand* DrawList::FindText(const std::string& text) const {
  for (auto& c : Commands())
    if (c.kind == DrawKind::Text && c.text == text) return &c;
  return nullptr;
}

const DrawCommand* DrawList::FindSource(const std::string& name) const {
  for (auto& c : Commands())
    if (c.source == name) return &c;
  return nullptr;
}

}  // namespace engine
