#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"
#include "KindCache.h"
#include "SmallSort.h"
#include "ui_Frame.h"

namespace engine::ui {

// ---------------------------------------------------------------- Canvas, CanvasScaler

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = engine::detail::FastGetComponent<CanvasScaler>(GetNode());
  return scaler ? scaler->ScaleFactor() : 1.0f;
}

void Canvas::OnEnable() {
  CanvasSystem::Current().Register(this);
  EventSystem::Current();  // so the pointer reaches this canvas from the next input step on
}

float CanvasScaler::ScaleFactor() const { return ScaleFactorAt(Screen::Height()); }

float CanvasScaler::ScaleFactorAt(int screenHeight) const {
  float ref = referenceResolution.y;
  if (!(ref > 0) || !std::isfinite(ref)) {
    if (!reported_) {
      reported_ = true;
      Log::Error("CanvasScaler on '" + (GetNode() ? GetNode()->GetName() : std::string("?")) +
                 "': the reference height must be above 0; the canvas is drawn at scale 1");
    }
    return 1.0f;
  }
  return static_cast<float>(screenHeight) / ref;
}

Canvas* CanvasOf(const Node* node) {
  Canvas* outer = nullptr;
  for (const Node* n = node; n; n = n->Parent())
    if (auto* c = engine::detail::FastGetComponent<Canvas>(n)) outer = c;
  return outer;
}

// ---------------------------------------------------------------- Rect

void Rect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

PixelRect Rect::ScreenRect() const { return ResolveFrame(GetNode()).rect; }
UiFrame Rect::Frame() const { return ResolveFrame(GetNode()); }

UiFrame CanvasFrame(const Node* canvasNode) {
  const Canvas* canvas = canvasNode ? engine::detail::FastGetComponent<Canvas>(canvasNode) : nullptr;
  return detail::ScreenFrame(canvas ? canvas->ScaleFactor() : 1.0f);
}

namespace detail {
UiFrame ScreenFrame(float scale) { return ScreenFrame(scale, Screen::Width(), Screen::Height()); }
}  // namespace detail

UiFrame ChildFrame(const UiFrame& parent, const Node* child) {
  return ChildFrame(parent, child, engine::detail::FastGetComponent<Rect>(child));
}

UiFrame ChildFrame(const UiFrame& parent, const Node* child, const Rect* r) {
  return detail::ChildFrameOf(parent, child, r);
}

namespace {
// Where a frame walk starts: the outermost canvas above `node` (given in `canvas`), else the root of its tree.
const Node* FrameTop(const Node* node, const Canvas*& canvas) {
  canvas = CanvasOf(node);
  const Node* top = canvas ? canvas->GetNode() : node;
  if (!canvas)
    while (top->Parent()) top = top->Parent();
  return top;
}
}  // namespace

UiFrame ResolveFrame(const Node* node) {
  if (!node) return CanvasFrame(nullptr);
  if (Engine* engine = Engine::CurrentOrNull())
    if (CanvasSystem* canvases = engine->FindSystem<CanvasSystem>()) return canvases->FrameOf(node);
  // No canvas system to keep the way down: walk it without allocating, finding each next step by climbing.
  const Canvas* canvas = nullptr;
  const Node* top = FrameTop(node, canvas);
  UiFrame f = CanvasFrame(top);
  const Node* at = top;
  while (at != node) {
    const Node* next = node;
    while (next->Parent() != at) next = next->Parent();
    f = ChildFrame(f, next);
    at = next;
  }
  return f;
}

// ---------------------------------------------------------------- CanvasSystem

UiFrame CanvasSystem::FrameOf(const Node* node) {
  const std::uint64_t version = Engine::Current().NodesVersion();
  FramePath* path = nullptr;
  for (FramePath& p : framePaths_)
    if (p.node == node && p.version == version) path = &p;
  if (!path) {
    // As ResolveFrame walks: from the top and its canvas's scaler, then each Rect below.
    path = &framePaths_[nextFramePath_];
    nextFramePath_ = (nextFramePath_ + 1) % kFramePaths;
    const Canvas* canvas = nullptr;
    const Node* top = FrameTop(node, canvas);
    path->node = node;
    path->version = version;
    path->scaler = canvas ? engine::detail::FastGetComponent<CanvasScaler>(top) : nullptr;
    path->steps.clear();
    for (const Node* n = node; n != top; n = n->Parent())
      path->steps.emplace_back(n, engine::detail::FastGetComponent<Rect>(n));
    std::reverse(path->steps.begin(), path->steps.end());
  }
  const int height = Screen::Height();
  UiFrame f = detail::ScreenFrame(path->scaler ? path->scaler->ScaleFactorAt(height) : 1.0f, Screen::Width(), height);
  for (const auto& [n, rect] : path->steps) f = detail::ChildFrameOf(f, n, rect);
  return f;
}

CanvasSystem& CanvasSystem::Current() {
  auto& sys = Engine::Current().System<CanvasSystem>();
  DrawSystem& draw = Engine::Current().System<DrawSystem>();
  if (!draw.HasContributor(&sys)) draw.AddContributor(&sys);
  return sys;
}

void CanvasSystem::Register(Canvas* canvas) {
  if (!canvas) return;
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  for (auto& r : canvases_)
    if (r.Get() == canvas) return;
  canvases_.emplace_back(canvas);
  listedVersion_ = 0;
}

namespace {

// Scene index, then the sibling index of each node from the root down: lexicographic order is draw order.
void TreeKey(const Node* node, std::vector<int>& key) {
  key.clear();
  for (const Node* n = node; n; n = n->Parent()) key.push_back(n->SiblingIndex());
  int scene = 0;
  const Scene* s = node->GetScene();
  const auto& scenes = Engine::Current().Scenes();
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == s) scene = static_cast<int>(i);
  key.push_back(scene);
  std::reverse(key.begin(), key.end());
}

}  // namespace

void CanvasSystem::CanvasesInDrawOrder(std::vector<Canvas*>& out) {
  const std::vector<Canvas*>& sorted = CanvasesInDrawOrder();
  out.assign(sorted.begin(), sorted.end());
}

const std::vector<Canvas*>& CanvasSystem::CanvasesInDrawOrder() {
  // Which canvases are live and outermost, and their places in the tree, change only with the tree; every hit
  // test asks. The sorting orders are plain fields, so they are compared at each ask.
  const std::uint64_t version = Engine::Current().NodesVersion();
  if (version != listedVersion_) {
    listedVersion_ = version;
    listed_.clear();
    for (auto& r : canvases_) {
      Canvas* c = r.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      if (CanvasOf(c->GetNode()) != c) continue;  // nested: drawn with its outer canvas
      listed_.push_back(c);
    }
    keysKnown_ = false;  // worked out when a sort needs them: only canvases of one sorting order are ordered by them
    sortedBy_.clear();
  }
  bool sorted = sortedBy_.size() == listed_.size();
  for (std::size_t i = 0; sorted && i < listed_.size(); ++i) sorted = listed_[i]->sortingOrder == sortedBy_[i];
  if (!sorted) {
    sortedBy_.clear();
    for (Canvas* c : listed_) sortedBy_.push_back(c->sortingOrder);
    sorted_ = listed_;
    if (listed_.size() >= 2) {
      bool ties = false;
      for (std::size_t i = 0; !ties && i < listed_.size(); ++i)
        for (std::size_t j = i + 1; !ties && j < listed_.size(); ++j)
          ties = listed_[i]->sortingOrder == listed_[j]->sortingOrder;
      if (ties && !keysKnown_) {
        // The tree is as it was when the canvases were listed (the nodes version has not moved since).
        if (keys_.size() < listed_.size()) keys_.resize(listed_.size());
        for (std::size_t i = 0; i < listed_.size(); ++i) TreeKey(listed_[i]->GetNode(), keys_[i]);
        keysKnown_ = true;
      }
      order_.clear();
      for (std::size_t i = 0; i < listed_.size(); ++i) order_.push_back(static_cast<int>(i));
      const auto& list = listed_;
      engine::detail::StableSortSmall(order_.begin(), order_.end(), [&](int a, int b) {
        if (list[a]->sortingOrder != list[b]->sortingOrder) return list[a]->sortingOrder < list[b]->sortingOrder;
        return keysKnown_ && keys_[a] < keys_[b];  // without keys only a canvas meets itself here
      });
      for (std::size_t i = 0; i < order_.size(); ++i) sorted_[i] = listed_[static_cast<std::size_t>(order_[i])];
    }
  }
  return sorted_;
}

namespace {

Color Tinted(Color c, Color tint, float alpha) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

void AddImage(const Image& img, const Node& node, const UiFrame& f, float alpha, DrawList& list) {
  PixelRect r = f.rect;
  if (r.width <= 0 || r.height <= 0) return;
  Color color = Tinted(img.color, img.Tint(), alpha);
  if (color.a <= 0) return;
  const SpriteRect sr = img.sprite.Rect();
  if (img.preserveAspect && img.sprite && sr.width > 0 && sr.height > 0) {
    float aspect = sr.width / sr.height;
    Vector2 c = r.Center();
    if (r.width / r.height > aspect)
      r.width = r.height * aspect;
    else
      r.height = r.width / aspect;
    r.x = c.x - r.width * 0.5f;
    r.y = c.y - r.height * 0.5f;
  }
  DrawCommand& cmd = list.Emplace(img.sprite.DrawKey(), {}, node.GetName());
  cmd.kind = img.sprite ? DrawKind::Sprite : DrawKind::Rect;
  cmd.space = DrawSpace::Canvas;
  cmd.center = r.Center();
  cmd.size = r.Size();
  cmd.rotation = f.rotation;
  cmd.color = color;
  if (img.sprite) {
    cmd.uvMin = img.sprite.UvMin();
    cmd.uvMax = img.sprite.UvMax();
  }
  cmd.fill = img.FillAmount();
}

void AddLabel(const Label& label, const Node& node, const UiFrame& f, float alpha, DrawList& list) {
  if (label.Text().empty()) return;
  Color color = label.color;
  color.a *= alpha;
  if (color.a <= 0) return;
  DrawCommand& cmd = list.Emplace({}, label.Text(), node.GetName());
  cmd.kind = DrawKind::Text;
  cmd.space = DrawSpace::Canvas;
  cmd.center = f.rect.Center();
  cmd.size = f.rect.Size();
  cmd.rotation = f.rotation;
  cmd.color = color;
  cmd.fontSize = label.fontSize * f.unit.y;
  cmd.align = label.alignment;
  cmd.minFontSize = label.minFontSize * f.unit.y;
}

using DrawPart = CanvasSystem::DrawPart;

// Draws a node and its subtree. A canvas node comes with its own frame; any other node with its parent's, from
// which its own is worked out here with the node's Rect (so the components are looked at once). `parts` is a
// stack shared down the recursion; this node's entries are gone again before its children are drawn.
void DrawNode(Node& node, const UiFrame& given, bool givenIsParent, float alpha, DrawList& list,
              std::vector<DrawPart>& parts) {
  const std::size_t mark = parts.size();
  const Rect* rect = nullptr;
  bool rectSeen = false;
  for (auto& owned : node.Components()) {
    Component* c = owned.get();
    auto [group, selectable, image, label, r] = engine::detail::FastCasts<CanvasGroup, Selectable, Image, Label, Rect>(c);
    if (r && !rectSeen) {
      rect = r;
      rectSeen = true;
    }
    if (!c->IsActiveAndEnabled()) continue;
    if (group) alpha *= group->GetAlpha();
    if (selectable || image || label) parts.push_back({c, selectable, image, label});
  }
  if (alpha <= 0) {
    parts.resize(mark);
    return;
  }
  const UiFrame f = givenIsParent ? detail::ChildFrameOf(given, &node, rect) : given;
  for (std::size_t i = mark; i < parts.size(); ++i)
    if (parts[i].selectable) parts[i].selectable->Refresh();
  for (std::size_t i = mark; i < parts.size(); ++i) {
    const DrawPart& p = parts[i];
    if (!p.component->IsActiveAndEnabled()) continue;
    if (p.image)
      AddImage(*p.image, node, f, alpha, list);
    else if (p.label)
      AddLabel(*p.label, node, f, alpha, list);
  }
  parts.resize(mark);
  for (auto& child : node.Children())
    if (child->ActiveInHierarchy()) DrawNode(*child, f, true, alpha, list, parts);
}

}  // namespace

void CanvasSystem::AddCommands(DrawList& list) {
  CanvasesInDrawOrder(drawCanvases_);
  for (Canvas* c : drawCanvases_) {
    Node* n = c->GetNode();
    DrawNode(*n, CanvasFrame(n), false, 1.0f, list, drawParts_);
  }
}

}  // namespace engine::ui
