/*
 * Shows the auto-click time left and offers the special skin near its end. Show plays an intro
 * whose completion starts Countdown, which updates the text once a second, then fades the label
 * and clears RemoteConfig::autoClick. UpdateText both writes the label and makes the offer, so a
 * Show of 1 second offers it at once.
 */
#include "game/UIGame/TextAutoClick.h"

#include <string>

#include "services/Managers/RemoteConfig.h"
#include "framework/DataManager.h"
#include "game/Managers/UIManager.h"
#include "game/Popup/PopupRewardSkin.h"
#include "engine/Node.h"
#include "engine/Tween.h"

void TextAutoClick::OnCreate() {
  canvasGroup = GetNode()->GetComponentInChildren<engine::ui::CanvasGroup>(true);
  textComponent = GetNode()->GetComponentInChildren<engine::ui::Label>(true);
  SetAlpha(0);
}

void TextAutoClick::SetAlpha(float alpha) {
  if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

void TextAutoClick::Show(std::int32_t duration) {
  if (duration <= 0) duration = UIManager::Instance ? UIManager::Instance->timeAutoClick : 0;
  UpdateText(duration);
  if (countdownCoroutine) StopRoutine(countdownCoroutine);
  // A new show takes over from the intro of an earlier one.
  engine::tween::KillTweensOf(this);
  SetAlpha(0);
  auto intro = engine::tween::NewSequence(this);
  intro->Append(engine::tween::ToFloat(
      this, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 1.0f, 0.5f));
  if (textComponent) {
    engine::Node* label = textComponent->GetNode();
    intro->Append(engine::tween::ScaleTo(label, 1.2f, 0.75f));
    intro->Append(engine::tween::ScaleTo(label, 1.0f, 0.5f));
  } else {
    // Stands in for the two scalings, 0.75 + 0.5 s, so the countdown starts after 1.75 s with or
    // without a label.
    intro->AppendInterval(1.25f);
  }
  // The handle is set here, so IsCountingDown does not cover the intro.
  intro->OnComplete([this, duration] { countdownCoroutine = StartRoutine(Countdown(duration)); });
}

engine::Routine TextAutoClick::Countdown(std::int32_t duration) {
  std::int32_t current = duration;
  while (true) {
    co_await engine::Wait(1.0f);
    // Tested after the wait, so "0s" stays up for a full second: from 3 the label shows 3, 2, 1, 0
    // and the fade starts after 4 s.
    if (current <= 0) break;
    --current;
    UpdateText(current);
  }
  engine::tween::ToFloat(
      this, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 0.0f, 0.5f);
  // Cleared as the fade starts, not when it ends.
  RemoteConfig::autoClick = false;
  countdownCoroutine = {};
}

void TextAutoClick::UpdateText(std::int32_t time) {
  if (textComponent) textComponent->SetText("Auto click " + std::to_string(time) + "s");
  // At one second left the special skin is offered, once per launch and never once it is owned.
  if (time != 1 || RemoteConfig::showPopupReward) return;
  auto* data = Nubrix::Framework::DataManager::Instance();
  // Without a loaded record ownership is unknown and the offer is still made.
  if (data && data->Data().gamePlayPref && data->GetGamePlayPref().unlockSpecialSkin) return;
  PopupRewardSkin::Show(nullptr);
  RemoteConfig::showPopupReward = true;
}
