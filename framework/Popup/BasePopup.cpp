/*
 * Runs a popup's open and close as tweens that may interrupt each other. Init stops what an
 * unfinished close left running, starts the intro, panel scale and fade, tells the service, and
 * binds handlers last. Hide starts the outro steps and leads to FinishClose, either at once or
 * when `tween` completes. `tween` carries the panel scale or the outro wait, fadeTween_ the fade,
 * and closing_ marks an animated close that can still be cancelled.
 */
#include "framework/Popup/BasePopup.h"

#include <algorithm>
#include <utility>

#include "framework/Popup/PopupManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/helper/Helper.h"

namespace Nubrix::Framework {

void BasePopup::OnCreate() {
  // Clearing the panel here lets the later steps test bgScale alone; changing isScaleBG after
  // creation has no effect.
  if (!isScaleBG) bgScale = nullptr;
  if (bgScale && !canvasGroup) {
    canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (!canvasGroup) canvasGroup = GetNode()->AddComponent<engine::ui::CanvasGroup>();
  }
}

void BasePopup::OnEnable() {
  if (ignoreMaskClose) return;
  if (PopupManager* service = PopupManager::Instance.Get()) {
    service->ShowMaskClose(GetNode());
  } else {
    engine::Log::Warning("BasePopup: '" + GetNode()->GetName() + "' opened without a PopupManager; no close mask");
  }
}

void BasePopup::OnDisable() { RemoveListener(); }

void BasePopup::SetAlphaValue(float value) {
  alphaValue = value;
  if (canvasGroup) canvasGroup->SetAlpha(value);
}

void BasePopup::Init() {
  // Opened again before a close finished: that close must never complete, and the mask it raised goes back.
  for (auto& step : outroSequences_) step->Kill();
  outroSequences_.clear();
  // closing_ is set only on the close paths that also raise the mask, so a first open or a reopen
  // after a finished close skips this.
  if (closing_) {
    closing_ = false;
    if (fadeTween_) fadeTween_->Kill();
    if (PopupManager* service = PopupManager::Instance.Get()) service->SetFirstMaskClose();
  }
  // Without a panel PopupScaleShow returns early, so on an open this is the only place that stops
  // a pending outro wait. Left running, it would deactivate the popup just reopened.
  if (tween) {
    tween->Kill();
    tween.reset();
  }
  PlayIntro();
  PopupScaleShow();
  CallWhenActivePopup();
  AddListener();
}

void BasePopup::PlayIntro() {
  if (!isIntro) return;
  for (auto& entry : introAnimations)
    if (entry)
      if (engine::TweenAnimation* anim = entry->Animation()) anim->Restart();
}

void BasePopup::Hide() {
  PlayOutro();
  PopupScaleHide();
}

void BasePopup::PlayOutro() {
  // Finished steps are dropped here, so the list keeps only those Init may still have to kill.
  std::erase_if(outroSequences_, [](const engine::tween::TweenPtr& t) { return !t->IsActive(); });
  if (!isOutro) return;
  for (auto& entry : outroAnimations) {
    if (!entry) continue;
    engine::TweenAnimation* anim = entry->Animation();
    if (!anim) continue;
    // The delay applies only to backwards play; a forward entry restarts at once.
    if (!entry->PlaysBackwardsOnClose()) {
      anim->Restart();
      continue;
    }
    auto step = engine::tween::NewSequence(anim);  // dies with the animation it plays
    step->AppendInterval(entry->OutroDelay());
    engine::Ref<engine::TweenAnimation> target = anim;
    step->AppendCallback([target] {
      if (target) target->PlayBackwards();
    });
    outroSequences_.push_back(step);
  }
}

void BasePopup::PopupScaleShow() {
  if (!bgScale) return;
  // The panel jumps to the start scale even if a cancelled shrink left it elsewhere. With the
  // defaults it grows from 0.25 to 1 in 0.75 s.
  bgScale->SetLocalScale(customScale);
  if (tween) tween->Kill();
  tween = engine::tween::ScaleTo(bgScale.Get(), 1.0f, animDuration);
  tween->SetEase(animShow).SetUpdate(true);
  if (canvasGroup) StartFade(0, 1);
}

void BasePopup::PopupScaleHide() {
  PopupManager* service = PopupManager::Instance.Get();
  engine::Ref<BasePopup> self = this;
  if (bgScale) {
    if (tween) tween->Kill();
    if (service) service->SetLastMaskClose();
    closing_ = true;
    tween = engine::tween::ScaleTo(bgScale.Get(), 0.0f, animDuration);
    tween->SetEase(animHide).SetUpdate(true).OnComplete([self] {
      if (self) self->FinishClose();
    });
    if (canvasGroup) StartFade(1, 0);
    return;
  }
  if (!isOutro) {
    FinishClose();
    return;
  }
  if (tween) tween->Kill();
  if (service) service->SetLastMaskClose();
  closing_ = true;
  tween = engine::tween::Interval(this, outroDuration);
  tween->SetUpdate(true).OnComplete([self] {
    if (self) self->FinishClose();
  });
}

void BasePopup::FinishClose() {
  // Cleared before the node goes inactive, so RemoveListener and the service's listeners already
  // see IsClosing() as false.
  closing_ = false;
  GetNode()->SetActive(false);
  if (PopupManager* service = PopupManager::Instance.Get()) service->HidePopupComplete(this);
}

// The fade is kept apart from `tween`; a new one replaces the one in progress so two never fight.
void BasePopup::StartFade(float from, float to) {
  // The old fade must stop before the start value is set, or its next step would overwrite it. The
  // start is fixed: closing at opacity 0.4 first jumps to 1, then fades to 0.
  if (fadeTween_) fadeTween_->Kill();
  SetAlphaValue(from);
  fadeTween_ = engine::tween::ToFloat(
      this, [this] { return alphaValue; }, [this](float v) { SetAlphaValue(v); }, to, animDuration);
  fadeTween_->SetEase(animShow).SetUpdate(true);
}

void BasePopup::CallWhenActivePopup() {
  if (PopupManager* service = PopupManager::Instance.Get()) service->CallWhenActivePopup(this);
}

engine::RoutineHandle BasePopup::DelayCallback(float seconds, std::function<void()> callback) {
  return StartRoutine(DelayRoutine(seconds, false, std::move(callback)));
}

engine::RoutineHandle BasePopup::DelayCallbackRealTime(float seconds, std::function<void()> callback) {
  return StartRoutine(DelayRoutine(seconds, true, std::move(callback)));
}

engine::RoutineHandle BasePopup::DelayCallbackEndOfFrame(std::function<void()> callback) {
  return StartRoutine(EndOfFrameRoutine(std::move(callback)));
}

// The callback is taken by value so that the coroutine frame owns it during the wait; a reference
// would dangle once DelayCallback returned.
engine::Routine BasePopup::DelayRoutine(float seconds, bool realtime, std::function<void()> callback) {
  co_await (realtime ? Helper::WaitRealTime(seconds) : Helper::Wait(seconds));
  if (callback) callback();
}

engine::Routine BasePopup::EndOfFrameRoutine(std::function<void()> callback) {
  co_await engine::EndOfFrame();
  if (callback) callback();
}

}  // namespace Nubrix::Framework
