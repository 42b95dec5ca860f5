#pragma once
// Stacks the active children of its node from the top of its rectangle down, centred across, each at its own
// height with `spacing` between them. The shop's card template calls Arrange as each card is made, so a card is in
// place before the frame that first draws it; cards on their way out (inactive or being destroyed) take no room.
#include "engine/Component.h"

namespace app {

class PopupListLayout : public engine::Component {
 public:
  float spacing = 0;

  void Arrange();
};

}  // namespace app
