#include "framework/server/IBaseEvent.h"

namespace Nubrix::Framework {

// Out of line so the vtable has one home.
IBaseEvent::~IBaseEvent() = default;

}  // namespace Nubrix::Framework
