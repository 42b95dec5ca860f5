#pragma once
// The MREC placement of a screen: each time the screen is enabled it shows the MREC over `visualAdsPlace` (or,
// when the remote flag enable_mrec_or_native is false, the native view `adsNative` in its place); each time the
// screen is disabled it hides the MREC, whatever the flag.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

class ShowMrect : public engine::Component {
 public:
  engine::Ref<engine::ui::CanvasScaler> scaler;  // the nearest among the parents, found on creation
  engine::Ref<engine::ui::Rect> visualAdsPlace;
  engine::Ref<engine::Node> adsNative;

  // Places and shows the MREC over `target` (in test mode the facade shows nothing; the position is still set).
  void On_MrectLoaded(const engine::ui::Rect* target);
  void HideMrec();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override { HideMrec(); }
};
