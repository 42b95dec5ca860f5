#pragma once
// Where a UI node sits inside its parent's rectangle, in canvas units.
//
// The node's rectangle is resolved from the parent's: the anchors pick a region of the parent rectangle (0..1 on
// each axis), sizeDelta is added to that region's size, and the pivot (0..1 within the node's own rectangle) is
// placed at the region's pivot point moved by anchoredPosition. Canvas units become pixels through the canvas
// scale factor and the local scales of every node in between; a node's own local scale scales its rectangle (and
// its subtree) about its pivot, so tweening a panel's scale shrinks it on screen.
//
// UI nodes are placed by their Rect only: their local positions are not used. A node under a canvas without a
// Rect fills its parent's rectangle (its local scale still applies). Rotation is drawn about each element's own
// centre; rectangles and hit tests stay axis-aligned.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Node;
}

namespace engine::ui {

// A rectangle in screen pixels, origin bottom-left, y up.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Size() const { return {width, height}; }
  // Edges included; an empty rectangle contains nothing.
  constexpr bool Contains(Vector2 p) const {
    return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const PixelRect&) const = default;
};

// A node's resolved placement: its rectangle, and how many pixels one canvas unit of its children's offsets and
// sizes takes on each axis (the canvas scale factor times the local scales from the canvas down to this node).
struct UiFrame {
  PixelRect rect{};
  Vector2 unit{1, 1};
  float rotation = 0;
};

class Rect : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  Rect() = default;
  // A fixed-size rectangle anchored at one point of the parent.
  Rect(Vector2 anchor, Vector2 position, Vector2 size)
      : anchorMin(anchor), anchorMax(anchor), anchoredPosition(position), sizeDelta(size) {}

  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent: anchors 0..1, no offset, no extra size.
  void Stretch();

  // The rectangle on screen, in pixels.
  PixelRect ScreenRect() const;
  UiFrame Frame() const;
};

// Placement of any node: resolved from its canvas down (a node outside every canvas resolves against the whole
// screen at scale 1).
UiFrame ResolveFrame(const Node* node);
inline PixelRect ScreenRectOf(const Node* node) { return ResolveFrame(node).rect; }

// The frame of a canvas node (the whole screen at its scale factor), and of a child given its parent's frame.
UiFrame CanvasFrame(const Node* canvasNode);
UiFrame ChildFrame(const UiFrame& parent, const Node* child);
// The same with the child's Rect already found (nullptr: it has none).
UiFrame ChildFrame(const UiFrame& parent, const Node* child, const Rect* rect);

}  // namespace engine::ui
