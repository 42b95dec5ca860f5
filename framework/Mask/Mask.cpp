/*
 * Registers for the opacity event while enabled and swaps the image colour on each call.
 */
#include "framework/Mask/Mask.h"

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "framework/server/OnOpacityMaskChanged.h"
#include "framework/server/Server.h"

namespace Nubrix::Framework {

void Mask::OnCreate() {
  img = GetComponent<engine::ui::Image>();
  // With no image on the node, img stays empty and Handler does nothing.
  if (!img) return;
  defaultColor = img->color;
  hideColor = defaultColor.WithAlpha(0);
}

// Bound to this mask, so the handler also dies with it.
Callback<bool> Mask::Subscription() { return Callback<bool>(this, &Mask::Handler); }

void Mask::OnEnable() { Server::Get<OnOpacityMaskChanged>().AddListener(Subscription()); }

// Subscription builds a new callback for the same object and method, so no registered copy is
// stored for removal.
void Mask::OnDisable() { Server::Get<OnOpacityMaskChanged>().RemoveListener(Subscription()); }

void Mask::Handler(bool value) {
  if (img) img->color = value ? defaultColor : hideColor;
}

}  // namespace Nubrix::Framework
