#pragma once
// What buttons and sliders share: the interactable switch (also governed by CanvasGroups above), the pointer
// state, and the colour tint of the target image.
//
// | interactable (own and groups) | pointer down on it | pointer inside | tint          |
// |-------------------------------|--------------------|----------------|---------------|
// | no                            | any                | any            | disabledColor |
// | yes                           | yes                | yes            | pressedColor  |
// | yes                           | otherwise          |                | normalColor   |
//
// The tint is applied when the canvas draws, so it reflects the state at the end of the frame.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine::ui {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class State { Normal, Pressed, Disabled };

  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // The image tinted by state; while unset, the Image on the same node.
  Ref<Image> targetGraphic;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own switch, and no CanvasGroup above it switched off.
  bool IsInteractable() const;
  bool IsPointerDown() const { return pointerDown_; }
  bool IsPointerInside() const { return pointerInside_; }
  State CurrentState() const;
  // Sets the target image's tint for the current state (and any other visuals of the widget).
  virtual void Refresh();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  // What the groups above said, as of the engine's nodes version groupsAskedAt_ (group switches move it too):
  // buttons ask at every press, release and tint.
  mutable bool groupsAllow_ = true;
  mutable std::uint64_t groupsAskedAt_ = 0;
};

}  // namespace engine::ui
