#pragma once
// The tap target: scores the tap and plays its feedback (squash, effect at the tap point, floating "+" text).
#include <cstdint>
#include <string>

#include "game/Gameplay/IClickable.h"
#include "engine/Component.h"
#include "engine/Node.h"

class ClickableObject : public engine::Component, public IClickable {
 public:
  static constexpr float kRestScale = 0.35f;
  static constexpr float kSquash = 0.75f;
  static constexpr float kResetDelay = 0.05f;
  static constexpr float kTextLife = 0.7f;
  static constexpr float kEffectLifeWithoutParticles = 2.0f;

  std::string clickCfxPrefab;   // template path; empty: no effect
  std::string textScorePrefab;  // template path; empty: no floating text
  engine::Ref<engine::Node> textScoreParent;

  void OnClicked(engine::Vector2 clickWorldPos) override;

 private:
  void PlayClickFeedback();
  void ResetScale();
  void SpawnClickCfx(engine::Vector2 pos);
  void SpawmTextScore(engine::Vector2 pos);
  static std::string FormatWithDots(std::int64_t value);
  std::string scoreText_;  // the floating text being formatted; its buffer is kept from tap to tap
};
