#pragma once
// The skin gallery: pages through every target level's art, shows which are unlocked and which one the target
// wears, and selects an unlocked one. Each opening starts on the selected skin.
//
// | skin shown             | lockedGroup | unlockedGroup | select button |
// |------------------------|-------------|---------------|---------------|
// | locked                 | shown       | hidden        | hidden        |
// | unlocked, selected     | hidden      | shown         | shown         |
// | unlocked, not selected | hidden      | hidden        | shown         |
#include <cstdint>
#include <functional>
#include <memory>

#include "game/Data/TargetLevelConfig.h"
#include "framework/Popup/PopupOf.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
class Node;
}

class PopupSkin : public Nubrix::Framework::PopupOf<PopupSkin> {
 public:
  engine::Ref<engine::ui::Button> btnClose;
  engine::Ref<engine::ui::Button> btnLeft;
  engine::Ref<engine::ui::Button> btnRight;
  engine::Ref<engine::ui::Button> btnSelect;  // optional
  engine::Ref<engine::ui::Image> skinImage;
  engine::Ref<engine::Node> lockedGroup;
  engine::Ref<engine::Node> unlockedGroup;
  engine::Ref<engine::ui::Label> txtName;
  std::shared_ptr<const TargetLevelConfig> targetLevelConfig;  // the same list the game uses
  std::int32_t currentIndex = 0;                               // the skin shown

  // Show and ButtonClose are PopupOf's; taps stop scoring while the gallery is open (the popup service sees to it).
  void Init() override;
  // Draws one skin.
  void Setup(const TargetLevelData& data, bool unlocked, bool selected);
  // Selects skin `id` (only an unlocked one is taken), redraws the target and the gallery.
  void ButtonSelectSkin(std::int32_t id);

 private:
  void PrevSkin();
  void NextSkin();
  void RefreshView();
  std::int32_t LevelCount() const;
  static bool InUnlockedList(std::int32_t index);
};
