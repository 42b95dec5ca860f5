#pragma once
// A modal screen of the popup service: opens with a scale-up and fade-in of its panel, closes with the reverse
// and then parks its node, inactive, under the service for the next open.
//
// Closing (Hide) first plays the outro list, then takes one of three paths:
//
// | bgScale | isOutro | close mask                        | node deactivated, then HidePopupComplete |
// |---------|---------|-----------------------------------|------------------------------------------|
// | set     | any     | raised over the holder's content  | once the panel has shrunk (animDuration) |
// | unset   | false   | not touched                       | at once, inside Hide                     |
// | unset   | true    | raised over the holder's content  | after outroDuration                      |
//
// The node is deactivated before HidePopupComplete on every path, so the popup that has just closed is never
// taken for the active overlay on top.
//
// Opening a popup again while it is still closing: Init kills the shrink (so it never completes), the fade-out
// and the pending outro steps, parks the close mask again (first sibling, inactive) where it is, and the popup
// opens as usual.
//
// Panel scale, fades and the outro wait run on unscaled time (popups animate while the game is paused); the
// outro steps that play tweens backwards and DelayCallback follow the game's time scale.
#include <functional>
#include <vector>

#include "framework/Popup/UIAnimationConfigBase.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {
class Node;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

namespace Nubrix::Framework {

class BasePopup : public engine::Component {
 public:
  // Set by the service at registration: true for popups of the sub layer. Recorded only.
  bool isSubPopup = false;
  // Never takes the close mask, and is passed over when the mask looks for a new holder.
  bool ignoreMaskClose = false;
  // A game screen: while it is open taps on the target do not score. The service keeps the count, so a new screen
  // cannot forget it; a popup that handles input itself (the open-game ad popup) turns it off.
  bool pausesGameplay = true;
  bool isIntro = false;
  std::vector<engine::Ref<UIAnimationConfigBase>> introAnimations;
  bool isOutro = false;
  // Wait before deactivation when there is no panel to shrink and isOutro is set (real seconds).
  float outroDuration = 0.7f;
  std::vector<engine::Ref<UIAnimationConfigBase>> outroAnimations;
  bool isScaleBG = false;
  // The panel that is scaled; cleared at creation when isScaleBG is false.
  engine::Ref<engine::Node> bgScale;
  engine::tween::Ease animShow = engine::tween::Ease::Linear;  // open scale and both fades
  engine::tween::Ease animHide = engine::tween::Ease::Linear;  // close scale
  float animDuration = 0.75f;
  engine::Vector3 customScale{0.25f, 0.25f, 0.25f};  // panel scale at the start of the open
  // Opacity of the whole popup; added at creation when there is a panel to scale.
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  // The running panel-scale tween or outro wait.
  engine::tween::TweenPtr tween;

  float AlphaValue() const { return alphaValue; }
  // Stores the fade value and gives the group the same opacity.
  void SetAlphaValue(float value);

  // Opens: called by the concrete popup's Show after it activated the node.
  virtual void Init();
  // Called at the end of Init. Concrete popups bind their handlers here or in Init.
  virtual void AddListener() {}
  // Called when the node is disabled.
  virtual void RemoveListener() {}
  // Called by the service on the overlay left on top after another popup closed.
  virtual void OnActiveInHierarchy() {}
  // Closes with animation.
  virtual void Hide();
  virtual void PopupScaleShow();
  virtual void PopupScaleHide();

  void SetSubPopup(bool value) { isSubPopup = value; }
  // Tells the service's OnPopupChanged listeners that this popup is the one on top.
  void CallWhenActivePopup();
  // True from the start of an animated close until it completes (or the popup is opened again).
  bool IsClosing() const { return closing_; }

 protected:
  void OnCreate() override;
  void OnStart() override {}
  void OnDestroy() override {}
  void OnEnable() override;
  void OnDisable() override;

  // Each waits, then calls the callback once if it is set. The wait belongs to the popup: it ends unfinished
  // when the popup's node is deactivated or destroyed.
  engine::RoutineHandle DelayCallback(float seconds, std::function<void()> callback);          // game time
  engine::RoutineHandle DelayCallbackRealTime(float seconds, std::function<void()> callback);  // real time
  engine::RoutineHandle DelayCallbackEndOfFrame(std::function<void()> callback);

 private:
  void PlayIntro();
  void PlayOutro();
  void StartFade(float from, float to);
  void FinishClose();
  engine::Routine DelayRoutine(float seconds, bool realtime, std::function<void()> callback);
  engine::Routine EndOfFrameRoutine(std::function<void()> callback);

  float alphaValue = 0;
  engine::tween::TweenPtr fadeTween_;                    // the fade in or out in progress
  std::vector<engine::tween::TweenPtr> outroSequences_;  // outro steps still waiting to play
  bool closing_ = false;
};

}  // namespace Nubrix::Framework
