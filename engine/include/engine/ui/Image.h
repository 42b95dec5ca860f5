#pragma once
// A sprite (or a plain coloured rectangle when it has none) drawn in its node's rectangle, with a horizontal
// fill: fillAmount 0..1 shows that part of it from the left edge.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/TweenAnimation.h"

namespace engine::ui {

class Image : public Component, public AlphaTarget {
 public:
  Sprite sprite;
  Color color = Color::White();
  bool raycastTarget = true;    // takes pointer input, even when fully transparent (input blockers)
  bool preserveAspect = false;  // draw the sprite at its own aspect ratio, centred and fitted in the rectangle

  Image() = default;
  explicit Image(Sprite s) : sprite(std::move(s)) {}

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number is refused with an error line.
  void SetFillAmount(float amount);

  // A colour multiplied into `color` by the button or slider that uses this image (its normal, pressed or
  // disabled tint). Kept apart from `color` so code that sets the colour never fights the tint.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  float GetAlpha() const override { return color.a; }
  // Sets color.a, clamped to 0..1; a value that is not a number is refused with an error line.
  void SetAlpha(float alpha) override;

 private:
  float fillAmount_ = 1;
  Color tint_ = Color::White();
};

}  // namespace engine::ui
