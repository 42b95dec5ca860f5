#include "framework/Mask/Mask.h"

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "framework/server/OnOpacityMaskChanged.h"
#include "framework/server/Server.h"

namespace Nubrix::Framework {

void Mask::OnCreate() {
  img = GetComponent<engine::ui::Image>();
  if (!img) return;
  defaultColor = img->color;
  hideColor = defaultColor.WithAlpha(0);
}

// Keyed by this mask, and calling through a reference: the hub outlives every engine, and a mask torn down with
// its engine (no disable hook then) must not leave a handler that points at freed memory.
Callback<bool> Mask::Subscription() {
  return Callback<bool>::Keyed(this, [self = engine::Ref<Mask>(this)](bool value) {
    if (self) self->Handler(value);
  });
}

void Mask::OnEnable() { Server::Get<OnOpacityMaskChanged>().AddListener(Subscription()); }

void Mask::OnDisable() { Server::Get<OnOpacityMaskChanged>().RemoveListener(Subscription()); }

void Mask::Handler(bool value) {
  if (img) img->color = value ? defaultColor : hideColor;
}

}  // namespace Nubrix::Framework
