#pragma once
// One shop card: shows an item with its price and purchase level, and buys it. The level lives only in the
// preference store under "SHOP_ITEM_LEVEL_<id>", so two catalogue entries with the same id share one counter.
//
// | what                        | changes in                                   |
// |-----------------------------|----------------------------------------------|
// | buy button interactable     | every frame (score >= cost), and Refresh     |
// | level text, price, shade    | Refresh only (Setup, and after any purchase) |
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/Data/ShopItemData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
class Node;
}

class ShopItemView : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> imgIcon;       // optional
  engine::Ref<engine::ui::Label> txtName;       // required
  engine::Ref<engine::ui::Label> txtDesc;       // required
  engine::Ref<engine::ui::Label> txtCost;       // optional
  engine::Ref<engine::ui::Label> txtLevelCard;  // optional
  engine::Ref<engine::ui::Button> btnBuy;       // required
  engine::Ref<engine::Node> shadowCard;         // optional: shown while the item is unaffordable
  ShopItemData data;
  std::function<void(const ShopItemData&)> onBuyCallback;  // runs on a buy click the score covers

  // "SHOP_ITEM_LEVEL_<id>".
  static std::string LevelKey(std::int32_t id);
  // The stored purchase count of this item's id (0 when none).
  std::int32_t Level() const;
  // Stores the count and saves the store at once.
  void SetLevel(std::int32_t value);

  // Fills the card and binds the buy button (replacing earlier handlers).
  void Setup(const ShopItemData& itemData, std::function<void(const ShopItemData&)> onBuy);
  // Redraws level, price, buy-button state and shade.
  void Refresh();
  engine::ui::Button* GetBuyButton() const { return btnBuy.Get(); }

 protected:
  void OnUpdate() override;

 private:
  void OnBuyClicked();
  bool Affordable() const;
  static std::string FormatWithDots(std::int64_t value);

  engine::PrefKey levelKey_;  // LevelKey(data.id), made once in Setup: Refresh reads it for every card after a buy
  std::string costText_;   // FormatWithDots(data.cost), made once in Setup (the price never changes)
  std::string levelText_;  // the level as shown; its buffer is kept between purchases
  std::optional<std::int32_t> shownLevel_;      // the level this card last wrote ...
  const engine::ui::Label* shownOn_ = nullptr;  // ... and the label it wrote it on
};
