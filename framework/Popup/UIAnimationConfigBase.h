#pragma once
// What a popup reads from one entry of its intro and outro lists. The game's UIAnimationConfig is the entry the
// scenes use; the framework sees it only through this base.
#include "engine/Component.h"

namespace engine {
class TweenAnimation;
}

namespace Nubrix::Framework {

class UIAnimationConfigBase : public engine::Component {
 public:
  // The configured tween, or nullptr when unset or destroyed.
  virtual engine::TweenAnimation* Animation() const = 0;
  // On close: true plays the tween backwards after OutroDelay(), false restarts it.
  virtual bool PlaysBackwardsOnClose() const = 0;
  // Seconds (scaled) before the tween plays backwards on close.
  virtual float OutroDelay() const = 0;
};

}  // namespace Nubrix::Framework
