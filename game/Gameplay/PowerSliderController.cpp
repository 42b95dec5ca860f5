/*
 * Keeps a fill between 0 and 1 that taps raise and time lowers, and derives the multiplier from
 * it. Both paths go through SetFill and then UpdateMultiplier, which tells the label, its pulse,
 * the target and the background when the multiplier changes. The fill lives in the image itself,
 * so without an image it reads as 0.
 */
#include "game/Gameplay/PowerSliderController.h"

#include <algorithm>
#include <string>

#include "framework/singleton/KeepFirstInstance.h"
#include "game/Gameplay/TargetController.h"
#include "game/Gameplay/BackgroundController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/UIGame/ButtonAutoClick.h"
#include "engine/Engine.h"
#include "engine/Node.h"

std::int32_t PowerSliderController::MultiplierForFill(float fill) {
  if (fill >= kX4Fill) return 4;
  if (fill >= kX2Fill) return 2;
  return 1;
}

void PowerSliderController::ClickStateForFill(float fill, std::int32_t& clickState, std::int32_t& multiplier) {
  // | f >= 0.9 | 7 ×4 | >= 0.8 | 6 ×2 | >= 0.7 | 5 ×2 | >= 0.6 | 4 ×2 |
  // | >= 0.45  | 3 ×1 | >= 0.3 | 2 ×1 | >= 0.15| 1 ×1 | below  | 0 ×1 |
  struct Step {
    float from;
    std::int32_t state;
    std::int32_t multiplier;
  };
  static constexpr Step kSteps[] = {{0.9f, 7, 4},  {0.8f, 6, 2}, {0.7f, 5, 2}, {0.6f, 4, 2},
                                    {0.45f, 3, 1}, {0.3f, 2, 1}, {0.15f, 1, 1}};
  // The steps run from high to low and the first match wins: 0.65 fails 0.9, 0.8 and 0.7, then
  // matches 0.6, giving state 4 and ×2. Another order would let a low step hide the higher ones.
  for (const Step& s : kSteps) {
    if (fill >= s.from) {
      clickState = s.state;
      multiplier = s.multiplier;
      return;
    }
  }
  clickState = 0;
  multiplier = 1;
}

void PowerSliderController::OnCreate() {
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
}

void PowerSliderController::OnStart() {
  if (Instance.Get() != this) return;
  SetFill(0);
  // Must be read before UpdateMultiplier, which writes originalScale back to the label's node.
  if (multiplierText) originalScale = multiplierText->GetNode()->LocalScale();
  UpdateMultiplier(true);
}

void PowerSliderController::OnUpdate() {
  if (Instance.Get() != this) return;
  DecreaseOverTime();
}

void PowerSliderController::SetFill(float value) {
  if (fillImage) fillImage->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

void PowerSliderController::DecreaseOverTime() {
  // An empty bar needs no more work; the frame that drains it to 0 still gets past this check and
  // updates the multiplier.
  if (Fill() <= 0) return;
  // Scaled by frame time, so the speed is in fill per second: at 0.1 a full bar empties in 10
  // seconds.
  SetFill(Fill() - decreaseSpeed * engine::Time::DeltaTime());
  UpdateMultiplier(false);
}

void PowerSliderController::AddByClick() {
  SetFill(Fill() + increasePerClick);
  UpdateMultiplier(false);
}

void PowerSliderController::UpdateMultiplier(bool force) {
  const float fill = Fill();
  const TargetLevelData* record = GameManager::Instance ? GameManager::Instance->GetCurrentTargetLevelData() : nullptr;
  std::int32_t next = 1;
  // Click states run from 0 to 7, so eight frames are needed; with fewer, the level is treated as
  // an ordinary one.
  if (record && record->level == 1 && record->clickSprites.size() >= 8) {
    std::int32_t clickState = 0;
    ClickStateForFill(fill, clickState, next);
    // Sent before the early return below, because the state can change while the multiplier does
    // not: from 0.75 to 0.85 it goes from 5 to 6, both at ×2.
    if (TargetController::Instance) TargetController::Instance->SetClickState(clickState);
  } else {
    next = MultiplierForFill(fill);
    if (fill >= kX4Fill && UIManager::Instance && UIManager::Instance->buttonAutoClick)
      UIManager::Instance->buttonAutoClick->SetTriggerAnim("ScaleReward");
  }
  // OnStart forces the first pass, since the multiplier already starts at 1 and the label would
  // otherwise not be written.
  if (next == currentMultiplier && !force) return;
  currentMultiplier = next;
  UpdateMultiplierText();
  UpdateTweenEffect();
  if (TargetController::Instance) TargetController::Instance->SetMultiplier(currentMultiplier);
  if (BackgroundController::Instance) BackgroundController::Instance->OnMultiplierChanged(currentMultiplier);
}

void PowerSliderController::UpdateMultiplierText() {
  if (multiplierText) multiplierText->SetText("x" + std::to_string(currentMultiplier));
}

void PowerSliderController::UpdateTweenEffect() {
  // The old pulse has to go first, or it would keep changing the scale that is reset below.
  if (scaleTween) {
    scaleTween->Kill(false);
    scaleTween.reset();
  }
  if (!multiplierText) return;
  engine::Node* node = multiplierText->GetNode();
  node->SetLocalScale(originalScale);
  float grow = 0;
  float seconds = 0;
  if (currentMultiplier == 4) {
    grow = 1.3f;
    seconds = 0.4f;
  } else if (currentMultiplier == 2) {
    grow = 1.1f;
    seconds = 0.6f;
  } else {
    return;
  }
  // At ×4 the label grows to 1.3 times its size in 0.4 s and shrinks back in another 0.4 s.
  auto pulse = engine::tween::ScaleTo(node, originalScale * grow, seconds);
  pulse->From(originalScale);
  pulse->SetLoops(-1, engine::tween::LoopType::Yoyo);
  scaleTween = pulse;
}
