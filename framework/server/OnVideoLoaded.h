#pragma once
// Announces whether a video ad is ready to show (true) or still loading (false).
#include "framework/server/BaseEvent.h"

namespace Nubrix::Framework {

class OnVideoLoaded final : public BaseEvent<bool> {};

}  // namespace Nubrix::Framework
