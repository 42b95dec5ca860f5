/*
 * Asks the current engine, if any, for its DrawSystem whenever a renderer is built.
 */
#include "engine/Renderer.h"

#include "engine/DrawSystem.h"
#include "engine/Engine.h"

namespace engine {

Renderer::Renderer() {
  if (Engine* e = Engine::CurrentOrNull()) e->System<DrawSystem>();
}

}  // namespace engine
