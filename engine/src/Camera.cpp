#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Cameras in the order they were created. Registering at creation (not at enable) lets other
// components find the main camera in their own creation step, which runs before any enable in a scene build.
class CameraSystem : public EngineSystem {
 public:
  std::vector<Camera*> live;
  void Remove(Camera* c) { live.erase(std::remove(live.begin(), live.end(), c), live.end()); }
};

}  // namespace

Camera* Camera::Main() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  auto* sys = e->FindSystem<CameraSystem>();
  if (!sys) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : sys->live) {
    if (!c->Enabled() || c->IsDestroying() || !c->GetNode()->ActiveInHierarchy()) continue;
    if (c->GetNode()->Tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::OnCreate() {
  auto& sys = Engine::Current().System<CameraSystem>();
  sys.Remove(this);
  sys.live.push_back(this);
}

void Camera::OnDestroy() {
  if (auto* sys = Engine::Current().FindSystem<CameraSystem>()) sys->Remove(this);
}

// Teardown of a whole engine frees components without hooks; never leave a dangling entry.
Camera::~Camera() {
  if (Engine* e = Engine::CurrentOrNull())
    if (auto* sys = e->FindSystem<CameraSystem>()) sys->Remove(this);
}

float Camera::Aspect() const {
  float w = static_cast<float>(Screen::Width());
  float h = static_cast<float>(Screen::Height());
  return h > 0 ? w / h : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  float halfH = orthographicSize;
  float halfW = orthographicSize * Aspect();
  Vector2 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH};
  Node* n = GetNode();
  Vector3 p = n->Position();
  Vector2 w = p.XY() + Rotate(local, n->Rotation());
  return {w.x, w.y, p.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  float halfH = orthographicSize;
  float halfW = orthographicSize * Aspect();
  Node* n = GetNode();
  Vector3 p = n->Position();
  Vector2 local = Rotate(world.XY() - p.XY(), -n->Rotation());
  float vx = halfW != 0 ? local.x / (2 * halfW) + 0.5f : 0.5f;
  float vy = halfH != 0 ? local.y / (2 * halfH) + 0.5f : 0.5f;
  return {vx, vy, world.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  float w = static_cast<float>(Screen::Width());
  float h = static_cast<float>(Screen::Height());
  return ViewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

}  // namespace engine
