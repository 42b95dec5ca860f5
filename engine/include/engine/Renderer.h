#pragma once
// Base of components that draw in world space (sprite renderers, particle systems). The draw step asks
// every live renderer for its commands, lowest sortingOrder first, ties in scene order.
#include "engine/Component.h"
#include "engine/DrawList.h"

namespace engine {

class Renderer : public Component {
 public:
  // Makes sure the current engine has a draw step that will ask for the commands.
  Renderer();

  // Adds this frame's world-space commands to the list.
  virtual void AddDrawCommands(DrawList& list) const = 0;

  int sortingOrder = 0;  // higher draws on top (and wins hit tests among overlapping colliders)
};

}  // namespace engine
