#pragma once
// The guarded form of a scene controller's own static Instance: the first live instance keeps the slot, and a
// newcomer destroys its whole node. The class keeps its `Instance` field; its creation step starts with
//
//   if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
//
// | slot holds                  | result | effect                                         |
// |-----------------------------|--------|------------------------------------------------|
// | nothing, or a dead object   | true   | the slot takes `self`                          |
// | `self`                      | true   | nothing                                        |
// | another live object         | false  | `self`'s node is destroyed at the frame's end  |
#include "engine/Node.h"
#include "engine/Object.h"

namespace Nubrix::Framework {

template <class T>
bool KeepFirstInstance(engine::Ref<T>& instance, T* self) {
  if (instance && instance.Get() != self) {
    engine::Destroy(self->GetNode());
    return false;
  }
  instance = self;
  return true;
}

}  // namespace Nubrix::Framework
