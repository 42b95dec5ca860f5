#pragma once
// One shop upgrade: what it is called, what it costs and what each purchase adds. Every purchase of an item costs
// the same and adds the same, whatever its level.
#include <cstdint>
#include <string>

#include "engine/Sprite.h"

// What a purchase's value is added to. Kept beside the record that carries it.
enum class ShopItemType { ScorePerClick = 0, ScorePerSecond = 1 };

class ShopItemData {
 public:
  std::int32_t id = 0;  // keys the purchase counter; id 1 is the tutorial's first item
  std::string itemname;
  std::string desc;
  engine::Sprite icon;  // empty: the card shows no icon
  std::int64_t cost = 0;
  std::int64_t value = 0;
  ShopItemType type = ShopItemType::ScorePerClick;
};
