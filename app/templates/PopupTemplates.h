#pragma once
// The game screens' templates: "Popups/PopupShop", "Popups/PopupSkin", "Popups/PopupNewSkin", "Popups/PopupSetting",
// the shared close mask "Popups/MaskClose", the shop card and the tutorial's pointing hand. Each popup is a
// full-screen dimmed backdrop that takes the pointer (so nothing under an open screen can be pressed) with an
// animated panel on it; popup roots are made inactive, so nothing of a popup runs before its first Show.
#include <memory>

#include "game/Data/ShopListItem.h"
#include "game/Data/TargetLevelConfig.h"
#include "app/content/GameContent.h"
#include "engine/Engine.h"

namespace app {

inline constexpr const char* kShopItemTemplate = "Shop/ShopItemView";
inline constexpr const char* kTutorialHandTemplate = "Tutorial/Hand";

// Registers every template above with `engine`. The gallery and the new-skin popup share `levels` with the game,
// so the gallery can tell which record is the selected one.
void RegisterPopupTemplates(engine::Engine& engine, std::shared_ptr<const TargetLevelConfig> levels,
                            std::shared_ptr<const ShopListItem> shop);

}  // namespace app
