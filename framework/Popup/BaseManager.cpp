/*
 * Settles the parent node first, then lets the derived manager register its children.
 */
#include "framework/Popup/BaseManager.h"

#include "engine/Node.h"

namespace Nubrix::Framework {

void BaseManager::OnCreate() {
  if (!Group) Group = GetNode();
  GetAllChilds();
}

}  // namespace Nubrix::Framework
