#pragma once
// A tween set up as data on a node (kind, end value, duration, delay, easing, loops) that can be
// restarted and played backwards. Popups use these for their intro and outro lists.
#include <functional>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace engine {

// Something with an opacity a tween can move (canvas groups, images, labels).
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

class TweenAnimation : public Component {
 public:
  enum class Kind { Scale, LocalMove, Rotate, Fade };

  Kind kind = Kind::Scale;
  Vector3 endValue = Vector3::One();  // Fade uses endValue.x
  float duration = 1.0f;
  float delay = 0;
  tween::Ease ease = tween::kDefaultEase;
  int loops = 1;
  tween::LoopType loopType = tween::LoopType::Restart;
  bool isFrom = false;   // tween from endValue to the value the node had
  bool autoPlay = true;  // starts by itself when first active
  bool ignoreTimeScale = false;
  std::function<void()> onComplete;

  void Restart();
  void PlayBackwards();
  void PlayForward();
  void Pause();
  const tween::TweenPtr& GetTween();
  float Delay() const { return delay; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Make();
  static void Write(void* self, Vector3 v);
  tween::TweenPtr tween_;
  Node* node_ = nullptr;
  AlphaTarget* alpha_ = nullptr;
  Kind madeKind_ = Kind::Scale;
  Vector3 restValue_{};
};

}  // namespace engine
