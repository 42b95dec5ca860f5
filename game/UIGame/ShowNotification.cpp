#include "game/UIGame/ShowNotification.h"

#include "engine/Node.h"
#include "engine/ui/UiTweens.h"
#include "game/UIGame/KeysNotification.h"

void ShowNotification::OnCreate() {
  if (!Instance) Instance = this;
  canvasGroupContent = GetNode()->GetComponent<engine::ui::CanvasGroup>();
}

void ShowNotification::OnStart() {
  if (canvasGroupContent) canvasGroupContent->SetAlpha(0);
}

void ShowNotification::FadeTo(float alpha) {
  if (!canvasGroupContent) return;
  engine::tween::FadeTo(canvasGroupContent.Get(), alpha, kFadeSeconds)->SetEase(engine::tween::Ease::Linear);
}

void ShowNotification::SetTextNotification(const std::string& str) {
  if (canvasGroupContent) canvasGroupContent->SetAlpha(0);
  if (text_content) text_content->SetText(str);
  if (sequence && sequence->IsActive()) sequence->Kill();
  // The fades are tweens of their own, started by the sequence: killing it stops a pending fade-out from
  // starting, not a fade already running.
  sequence = engine::tween::NewSequence(this);
  sequence->AppendCallback([this] { FadeTo(1); });
  sequence->AppendInterval(kHoldSeconds);
  sequence->AppendCallback([this] { FadeTo(0); });
}

void ShowNotification::ClaimSkin() { SetTextNotification(KeysNotification::noti_claim_skin.message); }

void ShowNotification::Ads_fail() { SetTextNotification(KeysNotification::noti_fail_Ads.message); }
