#pragma once
// Sprites and clips made from content paths.
#include <memory>
#include <string>

#include "game/Data/ShopListItem.h"
#include "game/Data/TargetLevelConfig.h"
#include "app/content/GameContent.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace app {

// The sprite of an asset file at its own pixel size. A file that cannot be read (the engine warns once) keeps the
// size the content designed it for, so the layout and the draw list stay as they would be with the art present.
engine::Sprite LoadArt(const std::string& path, engine::Vector2 designSize, float pixelsPerUnit);

// The level list with its sprites, in file order.
std::shared_ptr<TargetLevelConfig> MakeLevelConfig(const LevelsContent& content);

// The shop catalogue with its icons, in file order.
std::shared_ptr<ShopListItem> MakeShopList(const ShopContent& content);

}  // namespace app
