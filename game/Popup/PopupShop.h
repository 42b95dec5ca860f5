#pragma once
// The shop: a card per catalogue item, rebuilt at every opening, where score buys upgrades. It takes part in the
// first-purchase tutorial through the calls it makes into TutorialManager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Data/ShopListItem.h"
#include "framework/Popup/PopupOf.h"
#include "game/Popup/ShopItemView.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class Node;
}

class PopupShop : public Nubrix::Framework::PopupOf<PopupShop> {
 public:
  engine::Ref<engine::ui::Button> btnClose;
  engine::Ref<engine::Node> contentRoot;                // parent of the cards
  std::string itemPrefab;                               // the card template (a ShopItemView)
  std::shared_ptr<const ShopListItem> shopListItem;     // the catalogue
  std::vector<engine::Ref<ShopItemView>> spawnedItems;  // the cards of this opening

  // Show and ButtonClose are PopupOf's; taps stop scoring while the shop is open (the popup service sees to it).
  void Init() override;

 private:
  void BuildShop();
  void ClearShop();
  void OnBuyItem(const ShopItemData& item);
};
