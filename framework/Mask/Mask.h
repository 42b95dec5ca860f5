#pragma once
// The close mask's look: switches its image between its normal colour and the same colour made transparent when
// OnOpacityMaskChanged is dispatched. Listens only while enabled.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/server/Callback.h"

namespace engine::ui {
class Image;
}

namespace Nubrix::Framework {

class Mask : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> img;  // the image on the same node
  engine::Color defaultColor;          // the image's colour at creation
  engine::Color hideColor;             // defaultColor with alpha 0

  // true: defaultColor; false: hideColor.
  void Handler(bool value);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Callback<bool> Subscription();
};

}  // namespace Nubrix::Framework
