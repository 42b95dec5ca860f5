#pragma once
// A scene owns its root nodes. The persistent scene holds what survives scene loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}
  const std::string& Name() const { return name_; }
  bool IsPersistent() const { return persistent_; }
  const NodeList& Roots() const { return roots_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class Engine;
  friend class Node;
  void AddRoot(std::unique_ptr<Node> node, int index = -1);
  std::unique_ptr<Node> RemoveRoot(Node* node);

  std::string name_;
  bool persistent_;
  NodeList roots_;
};

}  // namespace engine
