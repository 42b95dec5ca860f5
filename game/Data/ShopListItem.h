#pragma once
// The shop catalogue; the shop shows its items in this order.
#include <vector>

#include "game/Data/ShopItemData.h"

class ShopListItem {
 public:
  std::vector<ShopItemData> items;
};
