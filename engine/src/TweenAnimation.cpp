#include "engine/TweenAnimation.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

// The tween is made on first use, so values set after the component was added still count.
void TweenAnimation::OnStart() {
  if (autoPlay) Restart();
}

void TweenAnimation::OnDestroy() {
  if (tween_) tween_->Kill();
}

void TweenAnimation::Make() {
  if (tween_ && tween_->IsActive()) return;
  Node* node = GetNode();
  AlphaTarget* alpha = nullptr;
  if (kind == Kind::Fade) {
    for (auto& c : node->Components())
      if ((alpha = dynamic_cast<AlphaTarget*>(c.get()))) break;
    if (!alpha) {
      Log::Warning("TweenAnimation on '" + node->GetName() + "' fades, but the node has nothing with an opacity");
      return;
    }
  }
  Vector3 current{};
  switch (kind) {
    case Kind::Scale:
      current = node->LocalScale();
      break;
    case Kind::LocalMove:
      current = node->LocalPosition();
      break;
    case Kind::Rotate:
      current = {node->LocalRotation(), 0, 0};
      break;
    case Kind::Fade:
      current = {alpha->GetAlpha(), 0, 0};
      break;
  }
  Vector3 from = isFrom ? endValue : current;
  Vector3 to = isFrom ? current : endValue;
  auto set = [node, alpha, k = kind](Vector3 v) {
    switch (k) {
      case Kind::Scale:
        node->SetLocalScale(v);
        break;
      case Kind::LocalMove:
        node->SetLocalPosition(v);
        break;
      case Kind::Rotate:
        node->SetLocalRotation(v.x);
        break;
      case Kind::Fade:
        alpha->SetAlpha(v.x);
        break;
    }
  };
  auto t = tween::To<Vector3>(this, nullptr, set, to, duration);
  t->From(from);
  t->SetEase(ease).SetLoops(loops, loopType).SetDelay(delay).SetUpdate(ignoreTimeScale).SetAutoKill(false);
  t->OnComplete([this] {
    if (onComplete) onComplete();
  });
  t->Pause();
  tween_ = t;
  restValue_ = from;
}

void TweenAnimation::Restart() {
  Make();
  if (tween_) tween_->Restart();
}

void TweenAnimation::PlayBackwards() {
  Make();
  if (tween_) tween_->PlayBackwards();
}

void TweenAnimation::PlayForward() {
  Make();
  if (tween_) tween_->PlayForward();
}

void TweenAnimation::Pause() {
  if (tween_) tween_->Pause();
}

const tween::TweenPtr& TweenAnimation::GetTween() {
  Make();
  return tween_;
}

}  // namespace engine
