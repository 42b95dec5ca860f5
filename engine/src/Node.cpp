/*
 * Keeps the tree of nodes: who owns whom, where each node stands in the world, and in what order
 * siblings come. A node is owned by its parent's children_ or, as a root, by its scene's roots_,
 * and moving it hands the unique_ptr from one list to the other. World values are not stored; they
 * are worked out from the local ones up the parent chain on each call. Changes to the tree or to
 * active state are passed on to the engine.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// The engine keeps its list of live components between frames; a change of order must reach it.
void MarkTreeChanged(const Node* moved) {
  // Nodes can change while no engine exists; then there is no list to refresh.
  if (Engine* e = Engine::CurrentOrNull()) e->MarkTreeChanged(moved);
}
void MarkNodesChanged() {
  if (Engine* e = Engine::CurrentOrNull()) e->MarkNodesChanged();
}

// 2D affine placement; z adds up along the chain.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, z = 0;

  // (a, b) is where the local x axis lands and (c, d) the y axis. Turned by 90 degrees with scale
  // (2, 1), they are about (0, 2) and (-1, 0).
  static Affine Local(Vector3 pos, float degrees, Vector3 scale) {
    float r = degrees * 3.14159265358979f / 180.0f;
    // Most nodes are not turned: skip the trigonometry (cos ±0 is 1 and sin ±0 is ±0, so the result is the same).
    float cs = 1, sn = r;
    if (degrees != 0) {
      cs = std::cos(r);
      sn = std::sin(r);
    }
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y, pos.z};
  }
  // The right side applies first, so parent * child takes a point from child space through the
  // parent. Swapping the operands gives a different placement.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b,
            b * o.a + d * o.b,
            a * o.c + c * o.d,
            b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty,
            z + o.z};
  }
  Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, z + p.z}; }
  Vector3 ApplyInverse(Vector3 p) const {
    float det = a * d - b * c;
    // A scale of 0 flattens the plane and has no inverse; x and y then come back as 0 instead of a
    // division by zero.
    if (det == 0) return {0, 0, p.z - z};
    float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det, p.z - z};
  }
};

// Composed from the root down, as identity * root * ... * n. This runs for every sprite drawn and every collider
// tested, so the chain sits in a stack buffer; a chain deeper than it composes the part above first.
Affine WorldOf(const Node* n) {
  constexpr int kBuffer = 32;
  const Node* chain[kBuffer];
  int count = 0;
  for (; n && count < kBuffer; n = n->Parent()) chain[count++] = n;
  // n is now the first ancestor that did not fit, or null. In a chain of 40 the nearest 32 sit in
  // the buffer and this call composes the 8 above.
  Affine m = n ? WorldOf(n) : Affine{};
  while (count > 0) {
    const Node* at = chain[--count];
    m = m * Affine::Local(at->LocalPosition(), at->LocalRotation(), at->LocalScale());
  }
  return m;
}

}  // namespace

Node::Node(std::string name) : Object(std::move(name)) {}

Node::~Node() {
  // Children and components go first, so their hooks never see a half-gone parent.
  children_.clear();
  components_.clear();
}

Node* Node::Create(std::string name, Node* parent) {
  auto& engine = Engine::Current();
  engine.MarkNodesChanged();
  std::unique_ptr<Node> node(new Node(std::move(name)));
  Node* raw = node.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(node));
    // A child made under a node that is being destroyed shares its fate from the start.
    if (parent->destroying_) raw->destroying_ = true;
  } else {
    engine.SceneForNewRoots()->AddRoot(std::move(node));
  }
  return raw;
}

void Node::SetActive(bool active) {
  // An unchanged flag returns early, so the engine refreshes only on a real switch.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().RefreshActive(this);
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Scene* Node::GetScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

bool Node::IsChildOf(const Node* ancestor) const {
  // The walk starts at the node itself, so a node counts as a child of itself. SetParent relies on
  // this to refuse a node as its own parent.
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// Takes the node out of its parent or scene and hands ownership to the caller, who must put it
// somewhere or it is deleted with its subtree.
std::unique_ptr<Node> Node::DetachFromOwner() {
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
  }
  Scene* s = scene_;
  scene_ = nullptr;
  return s ? s->RemoveRoot(this) : nullptr;
}

void Node::SetParent(Node* parent, bool keepWorld) {
  if (parent == parent_ && (parent || scene_)) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: '" + GetName() + "' cannot become a child of its own descendant '" + parent->GetName() +
               "'");
    return;
  }
  // World values depend on the old parent chain, so they must be read before the node is detached.
  // The same goes for the scene, which a node turned into a root stays in.
  Vector3 worldPos = Position();
  Vector3 worldScale = LossyScale();
  float worldRot = Rotation();
  Scene* scene = GetScene();

  std::unique_ptr<Node> self = DetachFromOwner();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    (scene ? scene : Engine::Current().SceneForNewRoots())->AddRoot(std::move(self));
  }

  if (keepWorld) {
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // Under a parent scale of 0 no local scale can restore the old one, so the world scale is
    // stored as it is. Otherwise a world scale of 6 under a parent of 3 gives 2.
    auto safe = [](float w, float p) { return p == 0 ? w : w / p; };
    localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
    // Rotations add up along the chain: 90 in the world under a parent at 30 is stored as 60.
    localRotation_ = worldRot - (parent ? parent->Rotation() : 0.0f);
    localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
  }
  MarkTreeChanged(this);
  // The engine needs to refresh only when the move flips the effective state, as when an active
  // node goes under an inactive parent.
  bool wanted = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (wanted != activeInHierarchy_) Engine::Current().RefreshActive(this);
}

int Node::SiblingIndex() const {
  // A node with neither parent nor scene searches its own children, does not find itself and gets
  // 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  int from = SiblingIndex();
  int last = static_cast<int>(list->size()) - 1;
  index = std::clamp(index, 0, last);
  if (from == index) return;
  auto self = std::move((*list)[static_cast<std::size_t>(from)]);
  list->erase(list->begin() + from);
  // index is the final position, counted after the removal: in A B C D, moving A to 2 gives B C A
  // D.
  list->insert(list->begin() + index, std::move(self));
  MarkTreeChanged(this);
}

void Node::SetAsLastSibling() {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

// Follows names separated by slashes, one level of children per part. Among equal names the first
// child is taken without going back: if only the second "a" has a "b", "a/b" finds nothing. An
// empty path gives nullptr, not the node itself.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& c : n->children_)
      if (c->GetName() == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n == this ? nullptr : const_cast<Node*>(n);
}

Vector3 Node::Position() const { return WorldOf(this).Apply({0, 0, 0}); }

// The world point is taken into the parent's space, since localPosition_ is relative to the
// parent; a root's local and world positions are the same.
void Node::SetPosition(Vector3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

Vector3 Node::LossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotation, so with turned nodes under uneven scales it can
  // differ from the scaling that TransformPoint applies.
  for (const Node* p = parent_; p; p = p->parent_) s = engine::Scale(s, p->localScale_);
  return s;
}

float Node::Rotation() const {
  float r = localRotation_;
  // The sum is not wrapped: 350 under 20 reads as 370.
  for (const Node* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

Vector3 Node::TransformPoint(Vector3 local) const { return WorldOf(this).Apply(local); }
Vector3 Node::InverseTransformPoint(Vector3 world) const { return WorldOf(this).ApplyInverse(world); }

void Node::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  MarkNodesChanged();
  if (destroying_) {
    // A component added to a dying node is marked as dying too and is not passed to
    // RefreshComponent.
    raw->destroying_ = true;
    return;
  }
  Engine::Current().RefreshComponent(raw);
}

void DontDestroyOnLoad(Node* node) { Engine::Current().DontDestroyOnLoad(node); }

void Scene::AddRoot(std::unique_ptr<Node> node, int index) {
  // Must come before the node is moved into roots_, after which the local pointer is empty.
  MarkTreeChanged(node.get());
  node->scene_ = this;
  node->parent_ = nullptr;
  // A negative index or one past the end appends.
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(std::move(node));
  else
    roots_.insert(roots_.begin() + index, std::move(node));
}

std::unique_ptr<Node> Scene::RemoveRoot(Node* node) {
  MarkTreeChanged(node);
  auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& p) { return p.get() == node; });
  // A node that is not a root of this scene gives nullptr and leaves the list as it was.
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  roots_.erase(it);
  return out;
}

}  // namespace engine
