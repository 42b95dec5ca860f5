#pragma once
// Draws the selected level's art on the target: a sprite per multiplier, or the click frames of the
// animated level.
#include <cstdint>
#include <optional>

#include "game/Data/TargetLevelData.h"
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"

class TargetController : public engine::Component {
 public:
  static inline engine::Ref<TargetController> Instance;

  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void RefreshLevel();
  void SetMultiplier(std::int32_t multiplier);
  void SetClickState(std::int32_t index);

  const std::optional<TargetLevelData>& CurrentLevelData() const { return currentLevelData; }
  std::int32_t ClickStateIndex() const { return clickStateIndex; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void RefreshArt();
  bool UsesClickSprites() const;

  // A copy, so a replaced level list never leaves the target pointing into freed memory.
  std::optional<TargetLevelData> currentLevelData;
  std::int32_t currentMultiplier = 1;
  std::int32_t clickStateIndex = 0;
};
