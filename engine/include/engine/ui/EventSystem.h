#pragma once
// Routes the pointer (finger 0) to the UI: down, up, click, enter, exit and drag go to the topmost element that
// takes input under the finger. Down, up, click and drag bubble up to the nearest node (the element or an
// ancestor) with a live handler for them; every live handler on that node receives the event.
//
// An element takes input when its node is active, it has a live Image or Label with raycastTarget set, the point
// lies in its screen rectangle, and no live CanvasGroup on it or above it has blocksRaycasts off. Canvases are
// searched from the one drawn last (highest sortingOrder, then later in scene order); inside one, later siblings
// and children are above earlier ones and their parent.
//
// | finger 0 this frame | events                                                                              |
// |---------------------|-------------------------------------------------------------------------------------|
// | Began               | enter (on the new element and its ancestors), then down                            |
// | Moved               | exit / enter when the element under it changed; drag to the drag node of the press |
// | Stationary          | exit / enter when the element under it changed (the UI may move under the finger)  |
// | Ended               | drag (if it moved since last frame), up to the up node of the press, then click if |
// |                     | the click node under the finger is the one found at the press; then exit all       |
// | Canceled            | up, no click; exit all                                                              |
//
// Enter and exit are not bubbled but sent to every node of the hovered chain, as the pointer crosses the
// boundary of that node's subtree: moving from a button's image onto its label sends nothing to the button.
// Handlers run only on live components.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/FastCast.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;
class CanvasScaler;
class CanvasGroup;

struct PointerEventData {
  Vector2 position{};       // where the finger is now (screen pixels, origin bottom-left)
  Vector2 pressPosition{};  // where it came down
  Vector2 delta{};          // movement since the previous frame
  int pointerId = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class EventSystem : public EngineSystem {
 public:
  static constexpr int kPointerFinger = 0;

  // The current engine's event system (made on first use).
  static EventSystem& Current();
  // Whether a point (screen pixels) lies on an element that takes input.
  static bool IsPointerOverUI(Vector2 screenPos);

  // The topmost element taking input at a point, or nullptr.
  Node* Raycast(Vector2 screenPos);
  // Raycast between frames by a caller that is about to put finger 0 down at the same point and changes nothing on
  // the screen before the next frame (an automatic player looking before it taps). That frame's press then takes
  // this answer instead of walking the canvases again. It is taken only when the press begins in the very next
  // frame at exactly this point, nothing cancelled the touches, and no node was made, moved or switched meanwhile;
  // otherwise the press walks as usual.
  Node* RaycastBeforePress(Vector2 screenPos);
  // The element under the held finger, or nullptr when no finger is down.
  Node* HoveredNode() const { return hovered_.empty() ? nullptr : hovered_.front().Get(); }
  // The element the held finger came down on, or nullptr.
  Node* PressedNode() const { return pressed_.Get(); }

  void Input() override;
  int Order() const override { return -50; }  // after the engine's InputSystem (-100)

 private:
  void Press(Node* hit);
  void Release(Node* hit, bool click);
  void UpdateHover(Node* hit);

  // Which of the pointer handler interfaces a node's components implement, live or not. A click asks the same
  // chain of nodes for six kinds of handler several times over: the answer is kept per node until the nodes
  // version moves (a component made or freed moves it), and whether a handler is live is still asked each time.
  enum HandlerBit : std::uint8_t {
    kDownHandler = 1,
    kUpHandler = 2,
    kClickHandler = 4,
    kEnterHandler = 8,
    kExitHandler = 16,
    kDragHandler = 32,
  };
  template <class T>
  static constexpr std::uint8_t BitOf();
  std::uint8_t HandlersOn(const Node* node) {
    const std::uint64_t version = Engine::Current().NodesVersion();
    const HandlerSlot& slot = handlerSlots_[(reinterpret_cast<std::uintptr_t>(node) >> 4) % kHandlerSlots];
    if (slot.node == node && slot.version == version) return slot.bits;
    return FindHandlersOn(node, version);
  }
  std::uint8_t FindHandlersOn(const Node* node, std::uint64_t version);
  // The bits a component's dynamic type implements (the same for every component of that type).
  static std::uint8_t HandlerKindOf(Component* c);
  // `node` or its nearest ancestor with a live handler T, or nullptr: where an event of T bubbles to. Nodes with
  // no component of the kind are passed without asking their components.
  template <class T>
  Node* FindHandlerOn(Node* node);
  // SendToHandlers, skipping a node with no component of the kind.
  template <class T, class Call>
  void Send(Node* node, Call&& call);
  struct HandlerSlot {
    const Node* node = nullptr;
    std::uint64_t version = 0;
    std::uint8_t bits = 0;
  };
  static constexpr std::size_t kHandlerSlots = 64;
  HandlerSlot handlerSlots_[kHandlerSlots];

  // What the hit test needs of each active node under a canvas, listed once and kept until the engine's nodes
  // version moves: a click asks several times over an unchanged tree. Rectangles, scales and the raycastTarget /
  // blocksRaycasts switches are read at each ask, since they change without the tree knowing.
  struct HitEntry {
    Node* node;
    const Rect* rect;             // the node's first Rect, live or not (nullptr: none)
    const bool* target;           // raycastTarget of its first live Image or Label (nullptr: none)
    std::uint32_t end;            // one past the last entry of its subtree; children follow topmost first
    std::uint32_t firstTarget;    // raycastTargets of its further live Images and Labels in hitTargets_
    std::uint32_t firstGroup;     // its live CanvasGroups in hitGroups_
    std::uint32_t runEnd;         // a plain leaf first in a run of such siblings: one past the run (else at + 1)
    std::uint16_t moreTargets;
    std::uint16_t groups;
    bool mayHit;  // it or a descendant has a live Image or Label; only a canvas's own entry may lack both
    bool plain;   // one live Image or Label and no live CanvasGroup: takes input exactly when *target is set
  };
  static constexpr std::uint32_t kNoEntry = ~std::uint32_t{0};  // a subtree left out of the list
  struct HitTree {
    Node* node;                  // a canvas node
    std::uint32_t at;            // its first entry
    const Canvas* canvas;        // its first Canvas and CanvasScaler, as CanvasFrame finds them
    const CanvasScaler* scaler;
  };
  const HitTree& HitTreeOf(Node* canvasNode);
  std::uint32_t AddHitEntries(Node* node);
  Node* HitIn(std::uint32_t at, const UiFrame& top, Vector2 p);
  bool TakesInput(const HitEntry& e) const;
  bool PassesThrough(const HitEntry& e) const;

  std::vector<HitEntry> hitEntries_;
  std::vector<const bool*> hitTargets_;
  std::vector<const CanvasGroup*> hitGroups_;
  std::vector<HitTree> hitTrees_;
  struct OpenEntry {  // an entry HitIn is inside, with its frame
    std::uint32_t at;
    std::uint32_t end;
    PixelRect rect;
    Vector2 unit;
  };
  std::vector<OpenEntry> hitOpen_;  // HitIn's stack, capacity kept between asks
  static constexpr std::uint32_t kQuietLook = 4;
  Node* listing_ = nullptr;                                 // the canvas node being listed
  std::uint64_t hitVersion_ = 0;                            // the nodes version they were listed at

  PointerEventData data_;
  bool down_ = false;
  Ref<Node> pressed_;
  Ref<Node> upNode_;
  Ref<Node> clickNode_;
  Ref<Node> dragNode_;
  std::vector<Ref<Node>> hovered_;  // the element under the finger first, then its ancestors
  std::vector<Ref<Node>> hoverSpare_;  // room for the next hovered_, kept between calls
  std::vector<Node*> chain_;        // scratch
  // The answer of RaycastBeforePress, for the next frame's press.
  struct Foreseen {
    bool asked = false;         // RaycastBeforePress was called since the last input step
    bool valid = false;
    Vector2 at{};
    Ref<Node> hit;
    bool hadHit = false;        // a hit that has gone since is no answer
    std::int64_t frame = 0;     // the frame count when asked
    std::uint64_t version = 0;  // the engine's live-components version when asked
  } foreseen_;
};

// Whether `node` has a live component implementing handler T.
template <class T>
bool HasHandler(const Node* node) {
  for (auto& c : node->Components())
    if (c->IsActiveAndEnabled() && detail::FastCast<T>(c.get())) return true;
  return false;
}

// Calls `call(handler)` for every live component on `node` implementing T, in component order. Components a
// handler removes or switches off are skipped. The targets are kept on the stack for the usual handful.
template <class T, class Call>
void SendToHandlers(Node* node, Call&& call) {
  if (!node) return;
  // Most nodes a pointer event passes have no such handler, and most others one: neither makes the array.
  Component* single = nullptr;
  bool several = false;
  for (auto& c : node->Components())
    if (detail::FastCast<T>(c.get())) {
      if (single) {
        several = true;
        break;
      }
      single = c.get();
    }
  if (!single) return;
  if (!several) {
    // Nothing runs between finding it and calling it: no reference needs to watch it meanwhile.
    if (single->IsActiveAndEnabled()) CallGuarded([&] { call(*detail::FastCast<T>(single)); });
    return;
  }
  constexpr std::size_t kInline = 8;
  Ref<Component> inlineTargets[kInline];
  std::vector<Ref<Component>> more;
  std::size_t count = 0;
  for (auto& c : node->Components())
    if (detail::FastCast<T>(c.get())) {
      if (count < kInline)
        inlineTargets[count] = c.get();
      else
        more.emplace_back(c.get());
      ++count;
    }
  for (std::size_t k = 0; k < count; ++k) {
    Component* c = k < kInline ? inlineTargets[k].Get() : more[k - kInline].Get();
    if (c && c->IsActiveAndEnabled()) CallGuarded([&] { call(*detail::FastCast<T>(c)); });
  }
}

template <class T>
constexpr std::uint8_t EventSystem::BitOf() {
  if constexpr (std::is_same_v<T, IPointerDownHandler>) return kDownHandler;
  if constexpr (std::is_same_v<T, IPointerUpHandler>) return kUpHandler;
  if constexpr (std::is_same_v<T, IPointerClickHandler>) return kClickHandler;
  if constexpr (std::is_same_v<T, IPointerEnterHandler>) return kEnterHandler;
  if constexpr (std::is_same_v<T, IPointerExitHandler>) return kExitHandler;
  if constexpr (std::is_same_v<T, IDragHandler>) return kDragHandler;
}

template <class T>
Node* EventSystem::FindHandlerOn(Node* node) {
  for (Node* n = node; n; n = n->Parent())
    if ((HandlersOn(n) & BitOf<T>()) && HasHandler<T>(n)) return n;
  return nullptr;
}

template <class T, class Call>
void EventSystem::Send(Node* node, Call&& call) {
  if (node && (HandlersOn(node) & BitOf<T>())) SendToHandlers<T>(node, std::forward<Call>(call));
}

}  // namespace engine::ui
