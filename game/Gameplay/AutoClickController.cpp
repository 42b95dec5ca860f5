/*
 * Taps the world point at the centre of the view at a fixed interval until a period has run out.
 * StartAutoClick launches the routine, which calls DoAutoClick once per step, and isAutoClicking
 * keeps a second period from overlapping the first.
 */
#include "game/Gameplay/AutoClickController.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Physics2D.h"
#include "framework/singleton/KeepFirstInstance.h"
#include "game/Gameplay/IClickable.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"

void AutoClickController::OnCreate() { Nubrix::Framework::KeepFirstInstance(Instance, this); }

void AutoClickController::StartAutoClick(std::int32_t duration) {
  if (isAutoClicking) return;
  // Without a UIManager the length becomes 0, and the routine ends without a tap.
  if (duration <= 0) duration = UIManager::Instance ? UIManager::Instance->timeAutoClick : 0;
  StartRoutine(AutoClickRoutine(static_cast<float>(duration)));
}

engine::Routine AutoClickController::AutoClickRoutine(float total) {
  isAutoClicking = true;
  // A float sum of the interval, as the reward's designed tap counts assume (5 s of 0.1 s steps makes 51 taps).
  float timer = 0;
  while (timer < total) {
    DoAutoClick();
    // Time advances whether or not the tap hit anything, so missed taps are not made up later.
    timer += clickInterval;
    co_await engine::Wait(clickInterval);
  }
  isAutoClicking = false;
}

void AutoClickController::DoAutoClick() {
  if (!GameManager::Instance || !GameManager::Instance->CanPlay()) return;
  if (!mainCamera) mainCamera = engine::Camera::Main();
  if (!mainCamera) return;
  const engine::Vector3 point = mainCamera->ViewportToWorldPoint({0.5f, 0.5f, 0});
  const engine::Vector2 at{point.x, point.y};
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(at);
  if (!hit) return;
  if (auto* clickable = hit->GetNode()->GetComponent<IClickable>()) {
    ++tapCount;
    clickable->OnClicked(at);
  }
}
