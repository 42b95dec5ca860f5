#pragma once
// A behaviour attached to a node. The engine calls its hooks; see the lifecycle table below.
//
// | hook          | when                                                                          |
// |---------------|-------------------------------------------------------------------------------|
// | OnCreate      | once, when it first exists on a node active in the hierarchy                  |
// | OnEnable      | after OnCreate, and whenever it becomes enabled with its node active           |
// | OnStart       | once, before its first OnUpdate, in the frame after it was first enabled       |
// | OnUpdate      | every frame while enabled and active                                          |
// | OnDisable     | when it stops being enabled-and-active (deactivation, enabled=false, destroy)  |
// | OnDestroy     | once, at the deferred destruction, after OnDisable (only if it was created)   |
// | OnApp*        | pause / focus / quit notifications, to enabled components of active nodes      |
//
// Switching `enabled` off stops updates but not routines; deactivating the node or destroying stops both.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Node;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* GetNode() const { return node_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, created, node active in the hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Named delayed calls on scaled time.
  void Invoke(std::string name, float delaySeconds, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class Engine;
  friend class Node;

  // Private, so that an override cannot call it: the base version runs only for a component whose type has no
  // per-frame work, and it tells the engine to skip that component's update from then on (most of a scene's
  // components, every frame).
  virtual void OnUpdate() { updates_ = false; }

  Node* node_ = nullptr;
  bool updates_ = true;  // false once the base OnUpdate ran: the type does nothing per frame
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace engine
