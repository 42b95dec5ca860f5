#include "game/Popup/ShopItemView.h"

#include <limits>
#include <utility>

#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Managers/UIManager.h"
#include "engine/Node.h"
#include "engine/Prefs.h"

std::string ShopItemView::LevelKey(std::int32_t id) { return "SHOP_ITEM_LEVEL_" + std::to_string(id); }

std::int32_t ShopItemView::Level() const {
  if (levelKey_.Name().empty()) return engine::Prefs::GetInt(LevelKey(data.id), 0);
  return engine::Prefs::GetInt(levelKey_, 0);
}

void ShopItemView::SetLevel(std::int32_t value) {
  if (levelKey_.Name().empty())
    engine::Prefs::SetInt(LevelKey(data.id), value);
  else
    engine::Prefs::SetInt(levelKey_, value);
  engine::Prefs::Save();
}

void ShopItemView::Setup(const ShopItemData& itemData, std::function<void(const ShopItemData&)> onBuy) {
  data = itemData;
  levelKey_ = engine::PrefKey(LevelKey(data.id));
  onBuyCallback = std::move(onBuy);
  if (txtName) txtName->SetText(data.itemname);
  if (txtDesc) txtDesc->SetText(data.desc);
  costText_ = FormatWithDots(data.cost);
  shownLevel_.reset();
  if (txtCost) txtCost->SetText(costText_);
  if (imgIcon) {
    imgIcon->sprite = data.icon;
    imgIcon->SetEnabled(static_cast<bool>(data.icon));
  }
  if (btnBuy) {
    btnBuy->onClick.RemoveAllListeners();
    btnBuy->onClick.AddListener(this, [this] { OnBuyClicked(); });
  }
  Refresh();
}

bool ShopItemView::Affordable() const {
  const GameManager* game = GameManager::Instance.Get();
  return game && game->score >= data.cost;
}

void ShopItemView::Refresh() {
  // Every card is refreshed after every purchase: the texts are formatted only when their number changed.
  if (txtLevelCard) {
    const std::int32_t level = Level();
    if (shownLevel_ != level || shownOn_ != txtLevelCard.Get()) {
      levelText_.clear();
      UIManager::AppendWithDots(levelText_, level);
      txtLevelCard->SetText(levelText_);
      shownLevel_ = level;
      shownOn_ = txtLevelCard.Get();
    }
  }
  // The price never changes: it is written again only if something else wrote over it.
  if (txtCost && txtCost->Text() != costText_) txtCost->SetText(costText_);
  const bool affordable = Affordable();
  if (btnBuy) btnBuy->SetInteractable(affordable);
  if (shadowCard) shadowCard->SetActive(!affordable);
}

void ShopItemView::OnUpdate() {
  // Every live card, every frame: each reference is resolved once.
  if (engine::ui::Button* buy = btnBuy.Get()) buy->SetInteractable(Affordable());
}

void ShopItemView::OnBuyClicked() {
  if (!Affordable()) return;
  if (onBuyCallback) onBuyCallback(data);
  const std::int32_t level = Level();
  // A counter at its limit stays there rather than wrapping to a negative level.
  SetLevel(level == std::numeric_limits<std::int32_t>::max() ? level : level + 1);
  Refresh();
  if (data.id == 1 && TutorialManager::Instance) TutorialManager::Instance->OnFirstItemBought();
}

std::string ShopItemView::FormatWithDots(std::int64_t value) { return UIManager::FormatWithDots(value); }
