/*
 * Builds the game's level and shop lists from content that has already been read, getting each
 * picture through LoadArt. Numbers and texts are taken over without checks, so their limits must
 * have been enforced when the content was read.
 */
#include "app/content/Art.h"

namespace app {

engine::Sprite LoadArt(const std::string& path, engine::Vector2 designSize, float pixelsPerUnit) {
  engine::Sprite sprite = engine::Sprite::Load(path, pixelsPerUnit);
  // A width or height of 0 marks a picture that did not load. The replacement keeps the path but
  // takes its size from the content.
  if (sprite.Size().x > 0 && sprite.Size().y > 0) return sprite;
  return engine::Sprite::FromAsset(path, designSize.x, designSize.y, pixelsPerUnit);
}

std::shared_ptr<TargetLevelConfig> MakeLevelConfig(const LevelsContent& content) {
  auto config = std::make_shared<TargetLevelConfig>();
  config->levels.reserve(content.levels.size());
  for (const LevelContent& l : content.levels) {
    TargetLevelData d;
    d.level = l.level;
    d.unlockScore = l.unlockScore;
    d.artX1 = LoadArt(l.artX1, content.artSize, content.pixelsPerUnit);
    d.artX2 = LoadArt(l.artX2, content.artSize, content.pixelsPerUnit);
    d.artX4 = LoadArt(l.artX4, content.artSize, content.pixelsPerUnit);
    for (const std::string& frame : l.clickSprites)
      d.clickSprites.push_back(LoadArt(frame, content.artSize, content.pixelsPerUnit));
    config->levels.push_back(std::move(d));
  }
  return config;
}

std::shared_ptr<ShopListItem> MakeShopList(const ShopContent& content) {
  // Item icons are drawn for 128 × 128.
  constexpr engine::Vector2 kIconSize{128, 128};
  auto list = std::make_shared<ShopListItem>();
  list->items.reserve(content.items.size());
  for (const ShopItemContent& c : content.items) {
    ShopItemData d;
    d.id = c.id;
    d.itemname = c.itemname;
    d.desc = c.desc;
    // An empty path means the item has no icon: d.icon keeps its default, and LoadArt is not asked
    // for a file nobody named.
    if (!c.icon.empty()) d.icon = LoadArt(c.icon, kIconSize, engine::Sprite::kDefaultPixelsPerUnit);
    d.cost = c.cost;
    d.value = c.value;
    d.type = c.perSecond ? ShopItemType::ScorePerSecond : ShopItemType::ScorePerClick;
    list->items.push_back(std::move(d));
  }
  return list;
}

}  // namespace app
