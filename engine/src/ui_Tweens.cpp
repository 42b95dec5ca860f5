/*
 * Builds the tweens that fade a canvas group, image or label and that fill an image, each reading
 * and writing through the component's own getter and setter. A null component logs an error and
 * yields a killed tween.
 */
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTweens.h"

namespace engine::tween {
namespace {

template <class C>
std::shared_ptr<ValueTween<float>> AlphaTween(C* c, float end, float duration, const char* what) {
  if (!c) {
    // Appended, not concatenated: GCC 12 misreads the concatenation's bounds once the file is compiled alone.
    std::string message = "FadeTo: no ";
    message += what;
    message += " to fade";
    Log::Error(message);
    // Killed before it is handed out: it has no target, and the caller still gets an object
    // instead of a null pointer.
    auto dead = Make<ValueTween<float>>(nullptr, nullptr, end, duration);
    dead->Kill();
    return dead;
  }
  // Both lambdas get the component as a void pointer and must cast it back to the C passed here.
  // SetAlpha clamps, so a step to 1.2 is stored as 1.
  return ToPlain<float>(
      c, c, [](const void* o) { return static_cast<const C*>(o)->GetAlpha(); },
      [](void* o, float a) { static_cast<C*>(o)->SetAlpha(a); }, end, duration);
}

}  // namespace

std::shared_ptr<ValueTween<float>> FadeTo(ui::CanvasGroup* group, float end, float duration) {
  return AlphaTween(group, end, duration, "canvas group");
}
std::shared_ptr<ValueTween<float>> FadeTo(ui::Image* image, float end, float duration) {
  return AlphaTween(image, end, duration, "image");
}
std::shared_ptr<ValueTween<float>> FadeTo(ui::Label* label, float end, float duration) {
  return AlphaTween(label, end, duration, "label");
}

std::shared_ptr<ValueTween<float>> FillTo(ui::Image* image, float end, float duration) {
  if (!image) {
    Log::Error("FillTo: no image to fill");
    auto dead = Make<ValueTween<float>>(nullptr, nullptr, end, duration);
    dead->Kill();
    return dead;
  }
  return ToPlain<float>(
      image, image, [](const void* o) { return static_cast<const ui::Image*>(o)->FillAmount(); },
      [](void* o, float f) { static_cast<ui::Image*>(o)->SetFillAmount(f); }, end, duration);
}

}  // namespace engine::tween
