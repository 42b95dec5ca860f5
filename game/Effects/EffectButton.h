#pragma once
// Gives a button its feel: an endless pulse (Type1) or a slight shrink under the pointer (Type2), and a short
// lock after a click. Animations and the lock follow the game's time scale.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

enum class TypeButton { Type1 = 0, Type2 = 1 };

class EffectButton : public engine::Component,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler {
 public:
  TypeButton typeButton = TypeButton::Type1;
  float maxScale = 1.05f;      // uniform scale at the peak of the pulse
  float blinkDuration = 0.5f;  // one half of the pulse (seconds)
  engine::Vector3 hoverScale2{0.98f, 0.98f, 0.98f};
  float scaleDuration = 0.2f;     // of the hover change (seconds)
  engine::Vector3 originalScale;  // scale at creation
  engine::Ref<engine::ui::Button> button;
  engine::RoutineHandle cooldownRoutine;  // the click lock in progress
  engine::RoutineHandle scaleRoutine;     // the hover change in progress

  // Type1 only: from originalScale, pulse to maxScale and back for ever. Replaces a pulse already running.
  void ScaleButton();
  // Makes the button not interactable for `duration` seconds; ignored while a lock runs. Deactivating the node
  // ends the lock and gives the button back.
  void OnButtonClicked(float duration);

  void OnPointerEnter(const engine::ui::PointerEventData& data) override;
  void OnPointerExit(const engine::ui::PointerEventData& data) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ChangeScale(engine::Vector3 target);
  engine::Routine ScaleRoutine(engine::Vector3 target);
  engine::Routine LockRoutine(float duration);

  engine::tween::TweenPtr pulse_;
  bool locked_ = false;  // this effect made the button non-interactable and has not given it back yet
};
