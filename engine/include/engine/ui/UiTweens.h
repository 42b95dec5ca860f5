#pragma once
// Tweens of UI values: the opacity of a canvas group, image or label, and an image's fill amount. Each tween's
// target is the component, so it dies with it (and KillTweensOf(component) stops it). A null component logs one
// error line and gives a tween that moves nothing, so a chained call never crashes.
#include <memory>

#include "engine/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Label;
}  // namespace engine::ui

namespace engine::tween {

std::shared_ptr<ValueTween<float>> FadeTo(ui::CanvasGroup* group, float end, float duration);
std::shared_ptr<ValueTween<float>> FadeTo(ui::Image* image, float end, float duration);
std::shared_ptr<ValueTween<float>> FadeTo(ui::Label* label, float end, float duration);
std::shared_ptr<ValueTween<float>> FillTo(ui::Image* image, float end, float duration);

}  // namespace engine::tween
