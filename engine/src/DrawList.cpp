#include "engine/DrawList.h"

namespace engine {

void DrawList::Clear() {
  // Swap: the old commands become the spares; the spent spares (moved-from, nothing to free) are dropped.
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
