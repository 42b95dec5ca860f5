#include "engine/DrawList.h"

namespace engine {
namespace {
constexpr std::size_t kSlotCapacity = 48;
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
    DrawCommand& c = commands_.emplace_back();
    ++count_;
    // Every slot keeps room for a usual name, path or text: when the list shifts (an effect expires, a label
    // comes) a slot that held a short string is handed a longer one, which would otherwise allocate in a quiet
    // frame.
    for (std::string* str : {&c.sprite, &c.text, &c.source}) str->reserve(kSlotCapacity);
    return c;
  }
  // An earlier frame's command, set back to a fresh one in place (its strings keep their buffers).
  DrawCommand& c = commands_[count_++];
  static const DrawCommand kFresh;
  c.kind = kFresh.kind;
  c.space = kFresh.space;
  c.center = kFresh.center;
  c.size = kFresh.size;
  c.rotation = kFresh.rotation;
  c.color = kFresh.color;
  c.sprite.clear();
  c.fill = kFresh.fill;
  c.text.clear();
  c.fontSize = kFresh.fontSize;
  c.align = kFresh.align;
  c.source.clear();
  c.uvMin = kFresh.uvMin;
  c.uvMax = kFresh.uvMax;
  c.flipX = kFresh.flipX;
  c.flipY = kFresh.flipY;
  // One that came through Add may hold short strings: it gets the usual room once.
  for (std::string* str : {&c.sprite, &c.text, &c.source})
    if (str->capacity() < kSlotCapacity) str->reserve(kSlotCapacity);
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
