/*
 * Turns pointer events and value changes into widget state, and shows that state through tints, a
 * fill amount and a handle's anchors. The base pointer handlers just record flags; Refresh later
 * combines them with the interactable check into one state and writes its tint. Slider presses and
 * drags become a fraction of the rect's width, then a value in the range, and Set clamps, stores,
 * redraws and notifies in that order.
 */
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "KindCache.h"
#include "ui_Internal.h"

namespace engine::ui {

// ---------------------------------------------------------------- Selectable

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Selectable::OnDisable() {
  // Without this, a widget disabled in mid-press would keep both flags and could show as pressed
  // when it comes back.
  pointerDown_ = false;
  pointerInside_ = false;
  if (Image* img = targetGraphic.Get()) img->SetTint(normalColor);
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  const std::uint64_t version = Engine::Current().NodesVersion();
  // The answer from the groups is reused until the engine's node version changes. interactable_ is
  // tested earlier, outside this cache, so toggling it takes effect at once.
  if (groupsAskedAt_ != version) {
    groupsAllow_ = GroupsAllowInteraction(GetNode());
    groupsAskedAt_ = version;
  }
  return groupsAllow_;
}

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  // Leaving the widget with the button held shows Normal, and coming back shows Pressed again,
  // because the exit handler leaves pointerDown_ set.
  if (pointerDown_ && pointerInside_) return State::Pressed;
  return State::Normal;
}

void Selectable::Refresh() {
  // An image added after the widget. A widget with none asks every frame, so through the remembered cast.
  if (!targetGraphic) targetGraphic = engine::detail::FastGetComponent<Image>(GetNode());
  Image* img = targetGraphic.Get();
  if (!img) return;
  switch (CurrentState()) {
    case State::Normal:
      img->SetTint(normalColor);
      break;
    case State::Pressed:
      img->SetTint(pressedColor);
      break;
    case State::Disabled:
      img->SetTint(disabledColor);
      break;
  }
}

void Selectable::OnPointerDown(const PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { pointerInside_ = false; }

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(const PointerEventData&) {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

// ---------------------------------------------------------------- Slider

float Slider::Clamp(float v) const {
  // With a range of 0 to 10, 12.4 becomes 10; in whole-number mode 3.5 becomes 4.
  v = v < min_ ? min_ : (v > max_ ? max_ : v);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
  if (!detail::CheckNumber(value, this, "Slider", "value")) return;
  float v = Clamp(value);
  // Compared after clamping: setting 15 on a 0 to 10 slider already at 10 notifies nobody. The
  // value is stored before the callback, so a listener reading the slider sees the new one.
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

// An empty range, with both ends equal, yields 0 instead of a division by zero.
float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetNormalizedValue(float t) {
  if (!detail::CheckNumber(t, this, "Slider", "normalised value")) return;
  SetValue(min_ + (max_ - min_) * detail::Clamp01(t));
}

void Slider::SetRange(float minValue, float maxValue) {
  if (!detail::CheckNumber(minValue, this, "Slider", "minimum") ||
      !detail::CheckNumber(maxValue, this, "Slider", "maximum"))
    return;
  if (minValue > maxValue) {
    Log::Error("Slider on '" + (GetNode() ? GetNode()->GetName() : std::string("?")) +
               "': minimum is above maximum; the old range is kept");
    return;
  }
  min_ = minValue;
  max_ = maxValue;
  // Applies the new limits to the current value: 8 becomes 5 when the range shrinks to 0 to 5.
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  SetValue(value_);
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  if (Image* fill = fillImage.Get()) fill->SetFillAmount(t);
  if (Rect* handle = handleRect.Get()) {
    handle->anchorMin.x = t;
    handle->anchorMax.x = t;
  }
}

void Slider::Refresh() {
  Selectable::Refresh();
  UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::MoveTo(Vector2 screenPos) {
  PixelRect r = ScreenRectOf(GetNode());
  // Guards the division below. In a rect 300 wide starting at x 100, a pointer at 250 gives 0.5.
  if (r.width <= 0) return;
  SetNormalizedValue(detail::Clamp01((screenPos.x - r.x) / r.width));
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) MoveTo(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (IsPointerDown() && IsInteractable()) MoveTo(data.position);
}

}  // namespace engine::ui
