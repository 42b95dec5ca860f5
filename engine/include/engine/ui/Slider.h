#pragma once
// A horizontal slider: a value between minValue and maxValue, set by pressing or dragging along the slider's own
// rectangle (left edge: minValue, right edge: maxValue). The fill image's fillAmount and the handle's anchors
// follow the normalised value. Each change of value raises onValueChanged; SetValueWithoutNotify does not.
#include "engine/Object.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable, public IDragHandler {
 public:
  Event<float> onValueChanged;
  Ref<Image> fillImage;  // fillAmount = normalised value
  Ref<Rect> handleRect;  // anchorMin.x = anchorMax.x = normalised value

  float Value() const { return value_; }
  // Clamped to the range (rounded with whole numbers); notifies only when the value changes.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // Changing the range keeps the value inside it (and notifies if that moves it). A range with min above max
  // is refused with an error line.
  void SetRange(float minValue, float maxValue);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);

  void Refresh() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void MoveTo(Vector2 screenPos);
  void UpdateVisuals();

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
};

}  // namespace engine::ui
