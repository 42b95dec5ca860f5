#pragma once
// A small state machine of named animation states, moved by triggers. A state may pulse its node's scale
// along keyframes, loop, or leave by itself for another state once its length has passed.
//
// Animators are evaluated once per frame in the draw step (after updates, routines and tweens, before the
// draw list is built), on scaled time, so a trigger set anywhere in a frame takes effect in that frame.
//
// | event                                   | what happens                                                    |
// |-----------------------------------------|-----------------------------------------------------------------|
// | SetTrigger(t)                           | t is pending until a transition takes it or ResetTrigger(t)     |
// | evaluation, a pending trigger matches a | the first such transition in configuration order is taken: the  |
// |   transition from this state or "*"     |   trigger is used up, the target state starts at time 0         |
// | evaluation, no trigger taken, a state   | once its time reaches `length`, it moves to `exitTo`            |
// |   with exitTo and no loop               |                                                                 |
// | a trigger no transition from here takes | stays pending (it may fire later from another state)            |
// | a transition into the current state     | restarts it (callers check IsInState first when they must not)  |
// | switched off (SetEnabled(false) or the  | no evaluation; the node's scale returns to its rest scale;      |
// |   node inactive)                        |   triggers set meanwhile stay pending                           |
// | switched on again                       | starts over in the default state; pending triggers then apply   |
// At most one state change per evaluation.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// The node's scale at a time of a state, as a multiple of its rest scale.
struct ScaleKey {
  float time = 0;
  float scale = 1;
};

struct AnimatorState {
  std::string name;
  float length = 0;  // seconds; with `loop` the keys repeat every `length`
  bool loop = false;
  std::string exitTo;               // where the state goes once `length` has passed (empty: it stays)
  std::vector<ScaleKey> scaleKeys;  // in time order; none: the state leaves the scale alone
};

struct AnimatorTransition {
  std::string from;  // a state name, or "*" for any state
  std::string trigger;
  std::string to;
};

struct AnimatorController {
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
};

class Animator : public Component {
 public:
  static constexpr const char* kAnyState = "*";

  Animator() = default;
  explicit Animator(AnimatorController controller) { SetController(std::move(controller)); }
  ~Animator() override;

  // Replaces the states and transitions and starts over in the default state. Faulty parts (unnamed or
  // repeated states, transitions naming unknown states, an unknown default) are left out, each with an error.
  void SetController(AnimatorController controller);
  const AnimatorController& Controller() const { return controller_; }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // The current state's name; empty without states.
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return current_ >= 0 && CurrentStateName() == name; }
  // Seconds spent in the current state.
  float StateTime() const { return static_cast<float>(stateTime_); }

  // One evaluation step of `deltaSeconds` (the draw step calls it with the scaled frame time).
  void Evaluate(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int FindState(const std::string& name) const;
  void Enter(int state);
  void ApplyScale();
  void RestoreScale();
  static float Sample(const std::vector<ScaleKey>& keys, float time);

  AnimatorController controller_;
  std::vector<std::string> pending_;
  std::vector<std::string> warnedTriggers_;
  int current_ = -1;
  int default_ = -1;
  double stateTime_ = 0;
  bool freshThisFrame_ = false;  // entered by enabling: the first evaluation does not advance time
  bool holdsScale_ = false;      // the node's scale is ours until restored
  Vector3 restScale_ = Vector3::One();
};

}  // namespace engine
