#pragma once
// Announces the popup mask's colour: true for its normal colour, false for its hidden colour.
#include "framework/server/BaseEvent.h"

namespace Nubrix::Framework {

class OnOpacityMaskChanged final : public BaseEvent<bool> {};

}  // namespace Nubrix::Framework
