#pragma once
// A line of text drawn in its node's rectangle. fontSize is in canvas units (it scales with the canvas).
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/TweenAnimation.h"

namespace engine::ui {

class Label : public engine::Component, public engine::AlphaTarget {
 public:
  float fontSize = 32;
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
  // Above 0: a text too wide for the rectangle shrinks down to this size, then is cut with an ellipsis. For texts
  // that come from outside (an ad's headline) and can be of any length.
  float minFontSize = 0;
  bool raycastTarget = true;  // takes pointer input (a click on a button's caption reaches the button)

  Label() = default;
  explicit Label(std::string_view text) : text_(text) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

  float GetAlpha() const override { return color.a; }
  // Clamped to 0..1; a value that is not a number is refused with an error line.
  void SetAlpha(float alpha) override;

 private:
  std::string text_;
};

}  // namespace engine::ui
