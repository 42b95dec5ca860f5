#pragma once
// In-memory pictures (a native ad's image and icon, made from pixels at run time) reach the page as RGBA
// pixels: each pixel buffer once, before the first frame that draws it, and the page forgets a picture once the
// game holds its pixels no more. The page keys them by the draw command's sprite name ("mem:<id>"); a newer
// buffer under the same id replaces the older one.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/DrawList.h"
#include "engine/Sprite.h"

namespace web {

class MemoryPictures {
 public:
  // Larger pictures are not sent (the page draws its placeholder, as for any picture it cannot have).
  static constexpr int kMaxSide = 4096;

  // `send(name, pixels)` for each in-memory sprite of the list whose current pixels the page lacks;
  // `drop(name)` for each picture sent earlier whose pixels the game has let go.
  template <typename Send, typename Drop>
  void Update(const engine::DrawList& list, Send&& send, Drop&& drop);

 private:
  static bool Sendable(const engine::SpritePixels& px);

  std::unordered_map<std::string, std::weak_ptr<const engine::SpritePixels>> sent_;
};

template <typename Send, typename Drop>
void MemoryPictures::Update(const engine::DrawList& list, Send&& send, Drop&& drop) {
  for (const engine::DrawCommand& c : list.Commands()) {
    if (c.kind != engine::DrawKind::Sprite || c.sprite.rfind("mem:", 0) != 0) continue;
    std::shared_ptr<const engine::SpritePixels> px = engine::Sprite::FindPixels(c.sprite.substr(4));
    if (!px || !Sendable(*px)) continue;
    auto [it, added] = sent_.try_emplace(c.sprite);
    if (!added && it->second.lock() == px) continue;
    it->second = px;
    send(c.sprite, *px);
  }
  for (auto it = sent_.begin(); it != sent_.end();) {
    if (it->second.expired()) {
      drop(it->first);
      it = sent_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace web
