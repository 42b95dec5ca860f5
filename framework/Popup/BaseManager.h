#pragma once
// Base of managers that own a group of child nodes: picks the parent for the nodes it makes, then registers the
// children that already exist.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

namespace Nubrix::Framework {

class BaseManager : public engine::Component {
 public:
  // Parent of the nodes the manager makes; its own node when left unset.
  engine::Ref<engine::Node> Group;

  // Registers the children that exist at creation. Nothing in the base.
  virtual void GetAllChilds() {}

 protected:
  void OnCreate() override;
};

}  // namespace Nubrix::Framework
