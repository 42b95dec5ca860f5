/*
 * Plays one tween on a node's scale, position, rotation or opacity. The play methods and GetTween
 * go through Make, which builds the tween when there is no active one, and Write then applies each
 * value to the node. Pause and OnDestroy touch only a tween that already exists.
 */
#include "engine/TweenAnimation.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

// The tween is made on first use, so values set after the component was added still count.
void TweenAnimation::OnStart() {
  if (autoPlay) Restart();
}

void TweenAnimation::OnDestroy() {
  // The tween holds a raw pointer to this component, so it must not outlive it in a running state.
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
      // Rotation and opacity travel in x alone, so one Vector3 tween serves all kinds.
      current = {node->LocalRotation(), 0, 0};
      break;
    case Kind::Fade:
      current = {alpha->GetAlpha(), 0, 0};
      break;
  }
  // With isFrom the ends swap: a scale of 1 and an endValue of 3 play from 3 to 1.
  Vector3 from = isFrom ? endValue : current;
  Vector3 to = isFrom ? current : endValue;
  // What the tween writes is fixed here, as the tween is made: later changes to `kind` wait for the next one.
  node_ = node;
  alpha_ = alpha;
  madeKind_ = kind;
  auto t = tween::ToPlain<Vector3>(this, this, nullptr, &TweenAnimation::Write, to, duration);
  t->From(from);
  // Without auto-kill a finished tween stays usable, so it can be restarted or played backwards.
  t->SetEase(ease).SetLoops(loops, loopType).SetDelay(delay).SetUpdate(ignoreTimeScale).SetAutoKill(false);
  t->OnComplete([this] {
    if (onComplete) onComplete();
  });
  // Left paused, so GetTween alone starts nothing.
  t->Pause();
  tween_ = t;
  restValue_ = from;
}

void TweenAnimation::Write(void* self, Vector3 v) {
  auto* a = static_cast<TweenAnimation*>(self);
  switch (a->madeKind_) {
    case Kind::Scale:
      a->node_->SetLocalScale(v);
      break;
    case Kind::LocalMove:
      a->node_->SetLocalPosition(v);
      break;
    case Kind::Rotate:
      a->node_->SetLocalRotation(v.x);
      break;
    case Kind::Fade:
      a->alpha_->SetAlpha(v.x);
      break;
  }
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
