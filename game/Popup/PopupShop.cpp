/*
 * Builds the shop's cards from the catalogue and applies what is bought. Init registers the close
 * button with the tutorial, builds the cards and then reports the shop as open. A card checks the
 * score itself and calls back into OnBuyItem, which takes the cost, adds the upgrade and refreshes
 * the cards.
 */
#include "game/Popup/PopupShop.h"

#include <utility>

#include "game/Managers/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

void PopupShop::Init() {
  BasePopup::Init();
  TutorialManager* tutorial = TutorialManager::Instance.Get();
  if (tutorial) tutorial->RegisterCloseShopButton(btnClose.Get());
  if (btnClose) {
    btnClose->onClick.RemoveAllListeners();
    btnClose->onClick.AddListener(this, [this] {
      // The tutorial's last step ends on this click, before the shop closes.
      if (TutorialManager::Instance) TutorialManager::Instance->OnShopClosed();
      ButtonClose();
    });
  }
  BuildShop();
  // Comes after BuildShop, so the first buy button is already registered when the tutorial hears
  // of the opening.
  if (TutorialManager::Instance) TutorialManager::Instance->OnShopOpened();
}

void PopupShop::ClearShop() {
  for (auto& card : spawnedItems) {
    if (!card) continue;
    // Out of sight and out of the frame now; gone at the frame's end.
    card->GetNode()->SetActive(false);
    engine::Destroy(card->GetNode());
  }
  // The list is emptied at once, so a later refresh does not reach cards waiting to be destroyed.
  spawnedItems.clear();
}

void PopupShop::BuildShop() {
  ClearShop();
  if (!shopListItem || !contentRoot) {
    engine::Log::Error("PopupShop: no catalogue or no contentRoot; the shop is empty");
    return;
  }
  for (const ShopItemData& item : shopListItem->items) {
    engine::Node* node = engine::Resources::Instantiate(itemPrefab, contentRoot.Get());
    // Cards made before a failed one stay in the shop.
    if (!node) return;  // the engine has named the missing template
    ShopItemView* card = node->GetComponent<ShopItemView>();
    if (!card) {
      engine::Log::Error("PopupShop: the card template '" + itemPrefab + "' has no ShopItemView");
      engine::Destroy(node);
      return;
    }
    card->Setup(item, [this](const ShopItemData& bought) { OnBuyItem(bought); });
    spawnedItems.emplace_back(card);
    // The same id 1 makes ShopItemView report the tutorial's first purchase.
    if (item.id == 1 && TutorialManager::Instance)
      TutorialManager::Instance->RegisterFirstBuyButton(card->GetBuyButton());
  }
}

void PopupShop::OnBuyItem(const ShopItemData& item) {
  if (AudioManager::Instance) AudioManager::Instance->PlaySfx(AudioManager::SfxType::Buy);
  if (GameManager* game = GameManager::Instance.Get()) {
    // The score is not checked here: the card's OnBuyClicked has already returned if it is below
    // the cost.
    game->Spend(item.cost);
    if (item.type != ShopItemType::ScorePerClick)
      game->AddEnergyPerSecond(item.value);
    else
      game->AddClickPower(item.value);
  }
  // Spending can make other cards unaffordable too. The bought card still shows its old level
  // here; it stores the new one after this callback and then refreshes itself.
  for (auto& card : spawnedItems)
    if (card) card->Refresh();
}
