#include "engine/DrawList.h"

namespace engine {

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
