#include "game/UIGame/ButtonAutoClick.h"

#include "engine/Node.h"

// The animator may move the button's face rather than the button itself.
void ButtonAutoClick::OnCreate() {
  if (!anim) anim = GetNode()->GetComponentInChildren<engine::Animator>(true);
}

void ButtonAutoClick::DisableAnim() {
  // Each showing restarts the rest from its beginning.
  if (rest) StopRoutine(rest);
  rest = StartRoutine(RestAnim());
}

engine::Routine ButtonAutoClick::RestAnim() {
  if (anim) anim->SetEnabled(false);
  co_await engine::Wait(kRestSeconds);
  if (anim) anim->SetEnabled(true);
  SetTriggerAnim("IdleReward");
}

void ButtonAutoClick::SetTriggerAnim(const std::string& animName) {
  if (!anim || !anim->Enabled() || IsPlaying(animName)) return;
  anim->ResetTrigger(animName);
  anim->SetTrigger(animName);
}

bool ButtonAutoClick::IsPlaying(const std::string& animName) const { return anim && anim->IsInState(animName); }
