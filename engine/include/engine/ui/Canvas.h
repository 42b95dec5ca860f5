#pragma once
// The root of a UI tree: its subtree is drawn in screen space after the world, children in sibling order (later
// siblings on top), and takes pointer input through the EventSystem. The canvas node's rectangle is the whole
// screen; its own Rect and transform are not used.
//
// Canvases are ordered by sortingOrder (higher on top), then by scene order. A Canvas inside another canvas's
// subtree is drawn as part of the outer one.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // Screen pixels per canvas unit: the CanvasScaler's factor on this node, or 1 without one.
  float ScaleFactor() const;

 protected:
  void OnEnable() override;
};

// Sizes the canvas from a reference resolution, scaling with the screen height: a canvas made for 1080×1920
// shows one canvas unit as Screen::Height() / 1920 pixels.
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};

  // Screen::Height() / referenceResolution.y; 1 (with one error line) when the reference height is not above 0.
  float ScaleFactor() const;
  // The same for a screen `screenHeight` pixels high (a caller that has read the screen already).
  float ScaleFactorAt(int screenHeight) const;

 private:
  mutable bool reported_ = false;
};

// The nearest component of type T on `node` or its ancestors (enabled or not), or nullptr.
template <class T>
T* FindInParents(const Node* node) {
  for (const Node* n = node; n; n = n->Parent())
    if (auto* t = n->GetComponent<T>()) return t;
  return nullptr;
}

// The canvas a node belongs to: the outermost Canvas among it and its ancestors, or nullptr.
Canvas* CanvasOf(const Node* node);

}  // namespace engine::ui
