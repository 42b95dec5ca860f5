#include "engine/DrawList.h"

namespace engine {
namespace {
constexpr std::size_t kSlotCapacity = 48;
}  // namespace

void DrawList::Clear() {
  // Swap: the old commands become the spares; the spent spares (moved-from, nothing to free) are dropped. Spares
  // not handed out this frame stay spares, so a list that shrinks and grows again keeps its buffers.
  for (std::size_t i = nextSpare_; i < spare_.size(); ++i) commands_.push_back(std::move(spare_[i]));
  spare_.swap(commands_);
  commands_.clear();
  nextSpare_ = 0;
}

DrawCommand& DrawList::Emplace() {
  DrawCommand& c = commands_.emplace_back();
  if (nextSpare_ < spare_.size()) {
    DrawCommand& old = spare_[nextSpare_++];
    // Only a buffer on the heap is worth taking over; short strings live inside the command anyway.
    auto reuse = [](std::string& to, std::string& from) {
      if (from.capacity() > to.capacity()) {
        to = std::move(from);
        to.clear();
      }
    };
    reuse(c.sprite, old.sprite);
    reuse(c.text, old.text);
    reuse(c.source, old.source);
  }
  // Every slot keeps room for a usual name, path or text: when the list shifts (an effect expires, a label comes)
  // a slot that held a short string is handed a longer one, which would otherwise allocate in a quiet frame.
  for (std::string* str : {&c.sprite, &c.text, &c.source})
    if (str->capacity() < kSlotCapacity) str->reserve(kSlotCapacity);
  return c;
}

std::vector<std::string> DrawList::Texts() const {
  std::vector<std::string> out;
  for (auto& c : commands_)
    if (c.kind == DrawKind::Text) out.push_back(c.text);
  return out;
}

const DrawCommand* DrawList::FindText(const std::string& text) const {
  for (auto& c : commands_)
    if (c.kind == DrawKind::Text && c.text == text) return &c;
  return nullptr;
}

const DrawCommand* DrawList::FindSource(const std::string& name) const {
  for (auto& c : commands_)
    if (c.source == name) return &c;
  return nullptr;
}

}  // namespace engine
