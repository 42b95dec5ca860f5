#pragma once
// The background: a calm sprite and music normally, the ×4 sprite and battle music at the top multiplier.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"

class BackgroundController : public engine::Component {
 public:
  static inline engine::Ref<BackgroundController> Instance;

  engine::Sprite bgNormal;
  engine::Sprite bgX4;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void OnMultiplierChanged(std::int32_t multiplier);

 protected:
  void OnCreate() override;
};
