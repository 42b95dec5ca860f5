/*
 * Keeps a list of the enabled colliders and answers point and ray queries against it. Colliders
 * enter the list in OnEnable and leave it in OnDisable or, at the latest, in their destructor. A
 * query walks the list, drops what Takes refuses, asks each shape for its own overlap or
 * intersection test, and settles ties with OnTop, which follows draw order. Shapes work from the
 * node's current transform on each call, so moving a node needs no update here.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "KindCache.h"

namespace engine {
namespace {

// Compared with a squared length, so directions up to about 1e-6 long count as zero.
constexpr float kDirectionEpsilon = 1e-12f;

float Dot2(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Takes(const Collider2D* c, int mask) {
  return c->IsActiveAndEnabled() && !c->IsDestroying() && LayerMask(mask).Contains(c->GetNode()->Layer());
}

// A node without a Renderer ranks as sorting order 0, level with renderers that use 0.
int DrawLevel(const Collider2D* c) {
  const Renderer* r = detail::FastGetComponent<Renderer>(c->GetNode());
  return r ? r->sortingOrder : 0;
}

int ComponentIndex(const Collider2D* c) {
  const auto& comps = c->GetNode()->Components();
  int index = 0;
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (comps[i].get() == c) index = static_cast<int>(i);
  return index;
}

// The collider's place in a pre-order walk of all scenes: scene, root, child indices, then component index.
void ScenePath(const Collider2D* c, std::vector<int>& out) {
  out.clear();
  const Node* n = c->GetNode();
  const int compIndex = ComponentIndex(c);
  // Collected from the node up to its root, then the scene, and reversed below. The second child
  // of the first root in scene 0 pushes 1, 0, 0 and becomes 0, 0, 1; then -1 and the component
  // index follow.
  for (const Node* p = n; p; p = p->Parent()) out.push_back(p->SiblingIndex());
  int sceneIndex = 0;
  const auto& scenes = Engine::Current().Scenes();
  const Scene* scene = n->GetScene();
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == scene) sceneIndex = static_cast<int>(i);
  out.push_back(sceneIndex);
  std::reverse(out.begin(), out.end());
  // A node's own components come before its children in scene order; -1 ranks them so.
  out.push_back(-1);
  out.push_back(compIndex);
}

// True when `a` is drawn on top of `b`.
bool OnTop(const Collider2D* a, const Collider2D* b) {
  // The higher sorting order wins; at equal order, whatever comes later in the scene walk is on
  // top.
  int la = DrawLevel(a), lb = DrawLevel(b);
  if (la != lb) return la > lb;
  // Targets usually share a node or a parent: there the scene paths differ only in the last step.
  const Node* na = a->GetNode();
  const Node* nb = b->GetNode();
  if (na == nb) return ComponentIndex(a) > ComponentIndex(b);
  if (na->Parent() && na->Parent() == nb->Parent()) return na->SiblingIndex() > nb->SiblingIndex();
  // Kept between calls so that a sort with many comparisons reuses the buffers; one pair per
  // thread.
  static thread_local std::vector<int> pa, pb;
  ScenePath(a, pa);
  ScenePath(b, pb);
  // The arguments are swapped on purpose: `a` is on top when b's path sorts before a's.
  return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());
}

Physics2DSystem* Colliders() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindSystem<Physics2DSystem>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- registry

void Physics2DSystem::Add(Collider2D* c) {
  // Adding twice keeps a single entry, so one Remove is enough and no query reports a collider
  // twice.
  if (std::find(live_.begin(), live_.end(), c) == live_.end()) live_.push_back(c);
}

void Physics2DSystem::Remove(Collider2D* c) { live_.erase(std::remove(live_.begin(), live_.end(), c), live_.end()); }

void Collider2D::OnEnable() { Engine::Current().System<Physics2DSystem>().Add(this); }

void Collider2D::OnDisable() {
  if (auto* sys = Colliders()) sys->Remove(this);
}

// Teardown of a whole engine frees components without hooks; never leave a dangling entry.
Collider2D::~Collider2D() {
  // After a normal OnDisable the entry is already gone, and Remove then changes nothing.
  if (auto* sys = Colliders()) sys->Remove(this);
}

// ---------------------------------------------------------------- shapes

Vector2 Collider2D::WorldCenter() const { return GetNode()->TransformPoint(Vector3(offset)).XY(); }

// A circle stays a circle under uneven scale: the larger axis counts. Radius 2 with scale (1, -3)
// gives 6, and a negative radius counts as 0.
float CircleCollider2D::WorldRadius() const {
  Vector3 s = GetNode()->LossyScale();
  return std::max(0.0f, radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
  float r = WorldRadius();
  return (p - WorldCenter()).SqrMagnitude() <= r * r;
}

// Solves |m + t*d| = r for the nearer t. `d` must have length 1, as the quadratic leaves out its
// leading factor; Raycast normalises it. From (-5, 0) along (1, 0) to a unit circle at the origin:
// cc = 24, b = -5, disc = 1, so hit = 4.
bool CircleCollider2D::IntersectSegment(Vector2 o, Vector2 d, float maxT, float& t, Vector2& normal) const {
  Vector2 c = WorldCenter();
  float r = WorldRadius();
  Vector2 m = o - c;
  float cc = m.SqrMagnitude() - r * r;
  // A ray that starts inside or on the edge hits at once, with the normal facing back along the
  // ray.
  if (cc <= 0) {
    t = 0;
    normal = d * -1.0f;
    return true;
  }
  float b = Dot2(m, d);
  if (b > 0) return false;  // outside and pointing away
  float disc = b * b - cc;
  if (disc < 0) return false;
  float hit = -b - std::sqrt(disc);
  if (hit < 0) hit = 0;
  if (hit > maxT) return false;
  t = hit;
  Vector2 p = o + d * hit;
  normal = r > 0 ? (p - c) / r : d * -1.0f;
  return true;
}

Vector2 BoxCollider2D::WorldSize() const {
  Vector3 s = GetNode()->LossyScale();
  return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
  Vector2 half = WorldSize() / 2.0f;
  // Turning the point by the opposite angle lines the box up with the axes, so comparing with the
  // half sizes is enough.
  Vector2 local = Rotate(p - WorldCenter(), -GetNode()->Rotation());
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

// Slab test in the box's own frame: each axis gives the stretch of t between its two faces, and
// the ray hits where both stretches overlap. With half size 1 and a ray from (-3, 0) along (1, 0),
// x gives 2 to 4 and y sets no limit, so t = 2 with normal (-1, 0).
bool BoxCollider2D::IntersectSegment(Vector2 o, Vector2 d, float maxT, float& t, Vector2& normal) const {
  const float angle = GetNode()->Rotation();
  Vector2 half = WorldSize() / 2.0f;
  Vector2 lo = Rotate(o - WorldCenter(), -angle);
  Vector2 ld = Rotate(d, -angle);
  if (std::fabs(lo.x) <= half.x && std::fabs(lo.y) <= half.y) {
    t = 0;
    normal = d * -1.0f;
    return true;
  }
  float tmin = -Physics2D::kInfinity, tmax = Physics2D::kInfinity;
  Vector2 entryNormal{};
  const float los[2] = {lo.x, lo.y}, lds[2] = {ld.x, ld.y}, hs[2] = {half.x, half.y};
  for (int axis = 0; axis < 2; ++axis) {
    // Parallel to this pair of faces: the ray either stays outside them for good or is not limited
    // by them. Dividing here would give infinities or NaN.
    if (std::fabs(lds[axis]) < 1e-9f) {
      if (std::fabs(los[axis]) > hs[axis]) return false;
      continue;
    }
    float t1 = (-hs[axis] - los[axis]) / lds[axis];
    float t2 = (hs[axis] - los[axis]) / lds[axis];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      // The face entered looks against the direction of travel; the axis entered last sets the
      // normal.
      float sign = lds[axis] > 0 ? -1.0f : 1.0f;
      entryNormal = axis == 0 ? Vector2{sign, 0} : Vector2{0, sign};
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // Starts inside were handled above, so a negative entry means the box lies behind the origin.
  if (tmin < 0 || tmin > maxT) return false;
  t = tmin;
  normal = Rotate(entryNormal, angle);
  return true;
}

// ---------------------------------------------------------------- queries

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  auto* sys = Colliders();
  if (!sys || !Finite(point)) return out;
  for (Collider2D* c : sys->Colliders())
    if (Takes(c, layerMask) && c->OverlapPoint(point)) out.push_back(c);
  // Topmost first, so the front element agrees with what OverlapPoint picks.
  std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return OnTop(a, b); });
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto* sys = Colliders();
  if (!sys || !Finite(point)) return nullptr;
  Collider2D* best = nullptr;
  for (Collider2D* c : sys->Colliders())
    if (Takes(c, layerMask) && c->OverlapPoint(point) && (!best || OnTop(c, best))) best = c;
  return best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  // An infinite distance is accepted; only NaN and negative values are refused.
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || distance < 0) {
    Log::Error("Physics2D.Raycast: origin and direction must be finite and the distance 0 or more; got origin (" +
               std::to_string(origin.x) + ", " + std::to_string(origin.y) + "), distance " + std::to_string(distance));
    return hit;
  }
  float len = direction.Magnitude();
  // Without a length or a direction this becomes a point test. Only collider and point are filled
  // in; the normal, distance and fraction keep their defaults.
  if (distance == 0 || direction.SqrMagnitude() <= kDirectionEpsilon) {
    if (Collider2D* c = OverlapPoint(origin, layerMask)) {
      hit.collider = c;
      hit.point = origin;
    }
    return hit;
  }
  auto* sys = Colliders();
  if (!sys) return hit;
  Vector2 d = direction / len;
  // Means nothing until hit.collider is set, which is why the comparison below checks that first.
  float bestT = 0;
  for (Collider2D* c : sys->Colliders()) {
    if (!Takes(c, layerMask)) continue;
    float t = 0;
    Vector2 n{};
    if (!c->IntersectSegment(origin, d, distance, t, n)) continue;
    // Meeting two at the same distance is a tie the top one wins.
    bool better = !hit.collider || t < bestT - 1e-6f || (std::fabs(t - bestT) <= 1e-6f && OnTop(c, hit.collider));
    if (!better) continue;
    bestT = t;
    hit.collider = c;
    hit.normal = n;
  }
  if (hit.collider) {
    hit.distance = bestT;
    hit.point = origin + d * bestT;
    // A hit at 4 on a ray of length 10 gives 0.4; an infinite ray has no meaningful share and
    // reports 0.
    hit.fraction = std::isfinite(distance) ? bestT / distance : 0;
  }
  return hit;
}

}  // namespace engine
