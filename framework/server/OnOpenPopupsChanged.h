#pragma once
// Announces that a popup opened (Show) or stopped being open (Dismiss, HidePopup, DestroyPopup); read the popup
// service for what is open now.
#include "framework/server/BaseEvent.h"

namespace Nubrix::Framework {

class OnOpenPopupsChanged final : public BaseEvent<> {};

}  // namespace Nubrix::Framework
