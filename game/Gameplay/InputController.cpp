/*
 * Polls touch input once per frame and passes a new touch on as a tap, going from screen position
 * to world point to the collider found there.
 */
#include "game/Gameplay/InputController.h"

#include "game/Gameplay/IClickable.h"
#include "game/Managers/GameManager.h"
#include "engine/Input.h"
#include "engine/Node.h"

void InputController::OnCreate() { mainCamera = engine::Camera::Main(); }

void InputController::OnUpdate() { HandleInput(); }

void InputController::HandleInput() {
  // A touch that comes down while play is not allowed is dropped, not delayed: by the time play
  // resumes, its Began frame has passed.
  if (!GameManager::Instance || !GameManager::Instance->CanPlay()) return;
  if (engine::Input::TouchCount() == 0) return;
  // Only touch 0, and only in the frame it came down: a held finger or a second finger never taps.
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase != engine::TouchPhase::Began) return;
  TryRaycast(touch.position);
}

void InputController::TryRaycast(engine::Vector2 screenPos) {
  if (!mainCamera) return;
  const engine::Vector3 world = mainCamera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
  const engine::Vector2 point{world.x, world.y};
  // Zero direction and zero length turn the ray into a test of the single point.
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(point, engine::Vector2::Zero(), 0, clickableLayer);
  if (!hit) return;
  if (auto* clickable = hit.collider->GetNode()->GetComponent<IClickable>()) clickable->OnClicked(point);
}
