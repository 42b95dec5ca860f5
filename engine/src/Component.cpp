/*
 * Forwards a component's routines, delayed calls and enabled switch to the current engine, passing
 * the component itself as their owner. Except in the destructor, an engine must be current.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// Drops work still registered under this pointer, which could otherwise run on a freed component.
// The final true cancels calls of every name.
Component::~Component() {
  if (auto* e = Engine::CurrentOrNull()) {
    e->StopRoutinesOf(this);
    e->CancelInvoke(this, {}, true);
  }
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the refresh, so the engine sees the new value.
  enabled_ = enabled;
  Engine::Current().RefreshComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
  Engine::Current().Invoke(this, std::move(name), delaySeconds, std::move(call));
}
void Component::CancelInvoke(std::string_view name) { Engine::Current().CancelInvoke(this, name, false); }
void Component::CancelInvoke() { Engine::Current().CancelInvoke(this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().IsInvoking(this, name); }

}  // namespace engine
