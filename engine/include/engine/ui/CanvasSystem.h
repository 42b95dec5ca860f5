#pragma once
// Keeps the engine's canvases and draws them: after the world, each live canvas (lowest sortingOrder first, then
// scene order) adds its subtree to the frame's draw list in tree order, in screen pixels.
//
// | component       | draws                                                                            |
// |-----------------|----------------------------------------------------------------------------------|
// | Image           | a Sprite command (or a Rect command without a sprite) with its fill amount       |
// | Label           | a Text command, fontSize in pixels (canvas units × canvas scale × local scales)  |
// | CanvasGroup     | nothing; its alpha multiplies into everything below, and at 0 hides the subtree  |
// | Button / Slider | nothing; their tint (and a slider's fill and handle) is brought up to date first |
//
// Colours carry the product of the group alphas above them; commands that end fully transparent and empty
// labels are left out. Every command's source is its node's name.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/DrawList.h"
#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;
class CanvasScaler;
class Image;
class Label;
class Selectable;

class CanvasSystem : public EngineSystem, public DrawContributor {
 public:
  // The current engine's canvas system (made, and registered with the draw step, on first use).
  static CanvasSystem& Current();

  // Canvases register themselves when enabled; registering again has no effect.
  void Register(Canvas* canvas);
  // The live outermost canvases, bottom first.
  void CanvasesInDrawOrder(std::vector<Canvas*>& out);
  // The same list as kept here, good until the next call or change to the tree.
  const std::vector<Canvas*>& CanvasesInDrawOrder();

  void AddCommands(DrawList& list) override;
  int DrawOrder() const override { return 0; }

  // ResolveFrame for a node of this engine. The way down to it (its top node, the scaler there, and each node's
  // Rect) is kept for a few nodes until the engine's nodes version moves: an automatic player measures the same
  // button every frame. Rectangles, scales and the screen are read at each ask.
  UiFrame FrameOf(const Node* node);

  // What one component is to drawing, found once per component and frame.
  struct DrawPart {
    Component* component;
    Selectable* selectable;
    Image* image;
    Label* label;
  };

 private:
  std::vector<Ref<Canvas>> canvases_;
  std::vector<std::vector<int>> keys_;  // tree-order keys of listed_ (when keysKnown_), capacity kept between frames
  bool keysKnown_ = false;
  std::vector<int> order_;              // scratch
  // The live outermost canvases as of the engine's nodes version listedVersion_, and in draw order as of the
  // sorting orders sortedBy_.
  std::vector<Canvas*> listed_;
  std::uint64_t listedVersion_ = 0;
  std::vector<Canvas*> sorted_;
  std::vector<int> sortedBy_;
  std::vector<Canvas*> drawCanvases_;
  std::vector<DrawPart> drawParts_;  // scratch of the tree walk, capacity kept between frames

  struct FramePath {
    const Node* node = nullptr;
    std::uint64_t version = 0;
    const CanvasScaler* scaler = nullptr;  // of the top node's Canvas, nullptr: scale 1
    std::vector<std::pair<const Node*, const Rect*>> steps;  // from below the top node down to `node`
  };
  static constexpr std::size_t kFramePaths = 4;
  FramePath framePaths_[kFramePaths];
  std::size_t nextFramePath_ = 0;
};

}  // namespace engine::ui
