#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "KindCache.h"
#include "ui_Frame.h"

namespace engine::ui {
namespace {

// Which of the hit test's component types a component is.
enum HitKind : std::uint8_t { kRect = 1, kImage = 2, kLabel = 4, kGroup = 8 };
struct HitKindTag;

std::uint8_t HitKindOf(Component* c) {
  return engine::detail::PerType<HitKindTag, std::uint8_t>(c, [](Component* comp) {
    return static_cast<std::uint8_t>(
        (dynamic_cast<Rect*>(comp) ? kRect : 0) | (dynamic_cast<Image*>(comp) ? kImage : 0) |
        (dynamic_cast<Label*>(comp) ? kLabel : 0) | (dynamic_cast<CanvasGroup*>(comp) ? kGroup : 0));
  });
}

bool Contains(const std::vector<Ref<Node>>& list, const Node* n) {
  return std::any_of(list.begin(), list.end(), [n](const Ref<Node>& r) { return r.Get() == n; });
}

}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().System<EventSystem>(); }

bool EventSystem::IsPointerOverUI(Vector2 screenPos) { return Current().Raycast(screenPos) != nullptr; }

Node* EventSystem::Raycast(Vector2 p) {
  const std::uint64_t version = Engine::Current().NodesVersion();
  if (hitVersion_ != version) {
    hitEntries_.clear();
    hitTargets_.clear();
    hitGroups_.clear();
    hitTrees_.clear();
    hitVersion_ = version;
  }
  // Nothing below changes the canvases: the kept list is walked as it is.
  const std::vector<Canvas*>& canvases = CanvasSystem::Current().CanvasesInDrawOrder();
  int screenWidth = -1, screenHeight = -1;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const HitTree& tree = HitTreeOf((*it)->GetNode());
    const std::uint32_t at = tree.at;
    const HitEntry& top = hitEntries_[at];
    if (PassesThrough(top)) continue;
    if (top.end == at + 1 && !TakesInput(top)) continue;  // nothing under it takes input: no frame needed
    // As CanvasFrame, with the components found when the tree was listed; the screen is read once per ask.
    if (screenWidth < 0) {
      screenWidth = Screen::Width();
      screenHeight = Screen::Height();
    }
    const float scale = tree.canvas && tree.scaler ? tree.scaler->ScaleFactorAt(screenHeight) : 1.0f;
    if (Node* hit = HitIn(at, detail::ScreenFrame(scale, screenWidth, screenHeight), p)) return hit;
  }
  return nullptr;
}

const EventSystem::HitTree& EventSystem::HitTreeOf(Node* canvasNode) {
  for (const HitTree& tree : hitTrees_)
    if (tree.node == canvasNode) return tree;
  listing_ = canvasNode;
  const std::uint32_t at = AddHitEntries(canvasNode);
  listing_ = nullptr;
  hitTrees_.push_back({canvasNode, at, engine::detail::FastGetComponent<Canvas>(canvasNode),
                       engine::detail::FastGetComponent<CanvasScaler>(canvasNode)});
  return hitTrees_.back();
}

std::uint32_t EventSystem::AddHitEntries(Node* node) {
  const auto at = static_cast<std::uint32_t>(hitEntries_.size());
  // Made in place: the components fill it before any child is listed after it.
  HitEntry& e = hitEntries_.emplace_back(HitEntry{node,
                                                  nullptr,
                                                  nullptr,
                                                  0,
                                                  static_cast<std::uint32_t>(hitTargets_.size()),
                                                  static_cast<std::uint32_t>(hitGroups_.size()),
                                                  at + 1,
                                                  0,
                                                  0,
                                                  false,
                                                  false});
  for (auto& c : node->Components()) {
    Component* comp = c.get();
    const std::uint8_t kind = HitKindOf(comp);
    if (!e.rect && (kind & kRect)) {
      e.rect = static_cast<const Rect*>(comp);
      continue;
    }
    if (!(kind & (kImage | kLabel | kGroup)) || !comp->IsActiveAndEnabled()) continue;
    if (kind & (kImage | kLabel)) {
      const bool* target = (kind & kImage) ? &static_cast<const Image*>(comp)->raycastTarget
                                           : &static_cast<const Label*>(comp)->raycastTarget;
      if (!e.target) {
        e.target = target;
      } else {
        hitTargets_.push_back(target);
        ++e.moreTargets;
      }
    } else {
      hitGroups_.push_back(static_cast<const CanvasGroup*>(comp));
      ++e.groups;
    }
  }
  e.mayHit = e.target != nullptr;
  e.plain = e.target && e.moreTargets == 0 && e.groups == 0;
  auto& children = node->Children();
  std::uint32_t run = kNoEntry;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Node& child = **it;
    if (!child.ActiveInHierarchy()) continue;
    const std::uint32_t c = AddHitEntries(&child);
    if (c == kNoEntry) continue;
    hitEntries_[at].mayHit = true;
    // Children that are plain leaves (captions, icons, shades) and follow each other make a run, kept on its
    // first: the walk checks their switches in one loop.
    const HitEntry& listedChild = hitEntries_[c];
    if (!listedChild.plain || listedChild.end != c + 1) {
      run = kNoEntry;
    } else if (run != kNoEntry) {  // the run's last leaf is the entry just before this one
      hitEntries_[run].runEnd = c + 1;
    } else {
      run = c;
    }
  }
  HitEntry& listed = hitEntries_[at];
  // A subtree without anything that takes input is never walked: drop it, except a canvas's own entry.
  if (!listed.mayHit && node != listing_) {
    hitTargets_.resize(listed.firstTarget);
    hitGroups_.resize(listed.firstGroup);
    hitEntries_.resize(at);
    return kNoEntry;
  }
  listed.end = static_cast<std::uint32_t>(hitEntries_.size());
  return at;
}

bool EventSystem::TakesInput(const HitEntry& e) const {
  if (!e.target) return false;
  if (*e.target) return true;
  for (std::uint32_t k = e.firstTarget; k < e.firstTarget + e.moreTargets; ++k)
    if (*hitTargets_[k]) return true;
  return false;
}

bool EventSystem::PassesThrough(const HitEntry& e) const {
  for (std::uint32_t k = e.firstGroup; k < e.firstGroup + e.groups; ++k)
    if (!hitGroups_[k]->BlocksRaycasts()) return true;
  return false;
}

// The topmost input-taking node of an entry's subtree (one the pointer does not pass through): children above
// their parent, later siblings first. `top` is the entry's frame; only rectangles and units are read. The walk
// keeps the entries it is inside on a stack with their frames (the innermost in `cur`); an entry itself is tried
// once its subtree is passed.
Node* EventSystem::HitIn(std::uint32_t at, const UiFrame& top, Vector2 p) {
  const HitEntry* entries = hitEntries_.data();
  std::vector<OpenEntry>& open = hitOpen_;
  open.clear();
  OpenEntry cur{at, entries[at].end, top.rect, top.unit};
  std::uint32_t c = at + 1;
  for (;;) {
    if (c >= cur.end) {
      const HitEntry& e = entries[cur.at];
      if (TakesInput(e) && cur.rect.Contains(p)) return e.node;
      if (open.empty()) return nullptr;
      cur = open.back();
      open.pop_back();
      continue;
    }
    const HitEntry& child = entries[c];
    const std::uint32_t next = child.end;
    if (next == c + 1 && child.plain) {
      // A run of leaves that take input exactly when their one switch is on: only those switched on need a
      // rectangle.
      const std::uint32_t run = child.runEnd;
      for (; c < run; ++c)
        if (*entries[c].target && detail::ChildRectContains(cur.rect, cur.unit, entries[c].node, entries[c].rect, p))
          return entries[c].node;
      continue;
    }
    // Nothing below the child takes input (a button's caption, say): only its own rectangle can matter, as for a
    // leaf. Looked at for the first few entries below it only, so a walk stays one pass over the list.
    bool quietBelow = next == c + 1;
    if (!quietBelow && next - c <= kQuietLook) {
      quietBelow = true;
      for (std::uint32_t k = c + 1; quietBelow && k < next; ++k)
        quietBelow = entries[k].plain ? !*entries[k].target : !TakesInput(entries[k]);
    }
    if (quietBelow) {
      // Nothing to find when the pointer passes through it or its input is switched off, and its frame is not
      // worth working out then.
      const bool takes = child.plain ? *child.target : !PassesThrough(child) && TakesInput(child);
      if (takes && detail::ChildRectContains(cur.rect, cur.unit, child.node, child.rect, p)) return child.node;
      c = next;
    } else if (child.plain || !PassesThrough(child)) {
      const UiFrame cf = detail::ChildFrameOf(UiFrame{cur.rect, cur.unit, 0.0f}, child.node, child.rect);
      open.push_back(cur);
      cur = {c, next, cf.rect, cf.unit};
      ++c;
    } else {
      c = next;
    }
  }
}

namespace {
struct HandlerKindTag;
}  // namespace

std::uint8_t EventSystem::HandlerKindOf(Component* c) {
  return engine::detail::PerType<HandlerKindTag, std::uint8_t>(c, [](Component* comp) {
    return static_cast<std::uint8_t>(
        (dynamic_cast<IPointerDownHandler*>(comp) ? kDownHandler : 0) |
        (dynamic_cast<IPointerUpHandler*>(comp) ? kUpHandler : 0) |
        (dynamic_cast<IPointerClickHandler*>(comp) ? kClickHandler : 0) |
        (dynamic_cast<IPointerEnterHandler*>(comp) ? kEnterHandler : 0) |
        (dynamic_cast<IPointerExitHandler*>(comp) ? kExitHandler : 0) |
        (dynamic_cast<IDragHandler*>(comp) ? kDragHandler : 0));
  });
}

std::uint8_t EventSystem::FindHandlersOn(const Node* node, std::uint64_t version) {
  std::uint8_t bits = 0;
  for (auto& c : node->Components()) bits |= HandlerKindOf(c.get());
  handlerSlots_[(reinterpret_cast<std::uintptr_t>(node) >> 4) % kHandlerSlots] = {node, version, bits};
  return bits;
}

Node* EventSystem::RaycastBeforePress(Vector2 p) {
  Engine& engine = Engine::Current();
  Node* hit = Raycast(p);
  // Asked inside a frame, the rest of that frame may still change the screen before the press.
  foreseen_.asked = true;
  foreseen_.valid = !engine.InTick();
  foreseen_.at = p;
  foreseen_.hit = hit;
  foreseen_.hadHit = hit != nullptr;
  foreseen_.frame = engine.Time().frameCount;
  foreseen_.version = engine.LiveComponentsVersion();
  return hit;
}

void EventSystem::Input() {
  // Only the frame right after the question may use its answer: it is read and forgotten here (nothing between
  // here and the press changes what it is checked against). Most frames have none.
  bool foreseenHolds = false;
  Vector2 foreseenAt{};
  Node* foreseenHit = nullptr;
  if (foreseen_.asked) {
    Engine& engine = Engine::Current();
    foreseenHit = foreseen_.hit.Get();
    foreseenAt = foreseen_.at;
    foreseenHolds = foreseen_.valid && foreseen_.frame + 1 == engine.Time().frameCount &&
                    foreseen_.version == engine.LiveComponentsVersion() &&
                    foreseen_.hadHit == (foreseenHit != nullptr);
    foreseen_ = Foreseen{};
  }
  const Touch* touch = nullptr;
  for (auto& t : engine::Input::System().Touches())
    if (t.fingerId == kPointerFinger) {
      touch = &t;
      break;
    }
  if (!touch) {
    // The finger vanished without an end (a new engine input state): let go without a click.
    if (down_) Release(nullptr, false);
    if (!hovered_.empty()) UpdateHover(nullptr);
    return;
  }
  // Copy: handlers may feed the input system new events.
  const Touch t = *touch;
  data_.pointerId = t.fingerId;
  data_.position = t.position;
  data_.delta = t.deltaPosition;
  // A press where the caller has just looked: between its look and here only the time step and the input of the
  // systems before this one ran, and those cancel the touches whenever they act on them.
  const bool reuse = foreseenHolds && t.phase == TouchPhase::Began && t.position == foreseenAt;
  Node* hit = reuse ? foreseenHit : Raycast(t.position);

  auto drag = [this] {
    if (down_) SendToHandlers<IDragHandler>(dragNode_.Get(), [this](IDragHandler& h) { h.OnDrag(data_); });
  };
  switch (t.phase) {
    case TouchPhase::Began:
      if (down_) Release(nullptr, false);
      UpdateHover(hit);
      Press(hit);
      break;
    case TouchPhase::Moved:
      UpdateHover(hit);
      drag();
      break;
    case TouchPhase::Stationary:
      UpdateHover(hit);
      break;
    case TouchPhase::Ended:
      if (data_.delta != Vector2{}) drag();  // a move and the release that came in the same frame
      Release(hit, true);
      UpdateHover(nullptr);
      break;
    case TouchPhase::Canceled:
      Release(hit, false);
      UpdateHover(nullptr);
      break;
  }
}

void EventSystem::Press(Node* hit) {
  down_ = true;
  data_.pressPosition = data_.position;
  pressed_ = hit;
  upNode_ = FindHandlerOn<IPointerUpHandler>(hit);
  clickNode_ = FindHandlerOn<IPointerClickHandler>(hit);
  dragNode_ = FindHandlerOn<IDragHandler>(hit);
  SendToHandlers<IPointerDownHandler>(FindHandlerOn<IPointerDownHandler>(hit),
                                      [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Release(Node* hit, bool click) {
  down_ = false;
  // Taken out of the press (it is over before any handler runs), not copied and cleared.
  Ref<Node> up = std::exchange(upNode_, Ref<Node>{});
  Ref<Node> pressClick = std::exchange(clickNode_, Ref<Node>{});
  Ref<Node> over = hit;
  pressed_.Reset();
  dragNode_.Reset();
  SendToHandlers<IPointerUpHandler>(up.Get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  if (!click) return;
  // Asked after the up handlers ran: they may have changed what the finger is over.
  Node* target = pressClick.Get();
  if (target && over && FindHandlerOn<IPointerClickHandler>(over.Get()) == target)
    SendToHandlers<IPointerClickHandler>(target, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
}

void EventSystem::UpdateHover(Node* hit) {
  if (hit && !hovered_.empty() && hovered_.front().Get() == hit) return;
  if (!hit && hovered_.empty()) return;
  // The new chain by plain pointer, to tell which old nodes it still holds (nodes are freed only at a frame's end).
  chain_.clear();
  for (Node* n = hit; n; n = n->Parent()) chain_.push_back(n);
  // Swap first: a handler that moves the pointer's state sees the new chain.
  std::vector<Ref<Node>> old;
  old.swap(hovered_);
  hovered_.swap(hoverSpare_);
  hovered_.assign(chain_.begin(), chain_.end());
  for (auto& ref : old)
    if (Node* n = ref.Get(); n && std::find(chain_.begin(), chain_.end(), n) == chain_.end())
      Send<IPointerExitHandler>(n, [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  // By index over the kept chain: its references tell whether a node is still there.
  for (std::size_t k = 0; k < hovered_.size(); ++k)
    if (Node* n = hovered_[k].Get(); n && !Contains(old, n))
      Send<IPointerEnterHandler>(n, [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
  old.clear();
  hoverSpare_.swap(old);
}

}  // namespace engine::ui
