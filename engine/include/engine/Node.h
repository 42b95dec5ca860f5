#pragma once
// A scene object: name, active flag, layer, tag, transform, ordered children (later ones draw on top) and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Pool.h"

namespace engine {

class Scene;

// A node's lists come from the pool too: a node made and freed per tap reuses them with their room.
using NodeList = std::vector<std::unique_ptr<Node>, pool::Allocator<std::unique_ptr<Node>>>;
using ComponentList = std::vector<std::unique_ptr<Component>, pool::Allocator<std::unique_ptr<Component>>>;

class Node : public Object {
 public:
  // Makes a node under `parent`, or a root of the scene being built / the active scene.
  static Node* Create(std::string name, Node* parent = nullptr);

  ~Node() override;

  // --- activity
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // --- hierarchy
  Node* Parent() const { return parent_; }
  Node* Root();
  Scene* GetScene() const;
  const NodeList& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const;
  // Moves this node under `parent` (nullptr: a root of its scene). keepWorld keeps its world placement.
  void SetParent(Node* parent, bool keepWorld = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a "Child/Grandchild" path, inactive ones included.
  Node* Find(std::string_view path) const;
  bool IsChildOf(const Node* ancestor) const;

  // --- transform (2D with a z for ordering; rotation about z in degrees)
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Vector3 LossyScale() const;
  float Rotation() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This node first, then descendants depth first; inactive nodes only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const ComponentList& Components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  explicit Node(std::string name);

  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }
  std::unique_ptr<Node> DetachFromOwner();

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  NodeList children_;
  ComponentList components_;
  Vector3 localPosition_{};
  Vector3 localScale_ = Vector3::One();
  float localRotation_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

// Moves a root node to the persistent scene, which no scene load unloads.
void DontDestroyOnLoad(Node* node);

}  // namespace engine
