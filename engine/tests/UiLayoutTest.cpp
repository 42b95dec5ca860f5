// Rect resolution, the canvas scaler and what canvases put in the draw list.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiTweens.h"

using engine::Color;
using engine::DrawCommand;
using engine::DrawKind;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

// Builds a root canvas whose scaler has a 1080×1920 reference. The scale is screen height over
// reference height, so a 960-high screen gives 960 / 1920 = 0.5 px per canvas unit. Expected
// numbers throughout the tests depend on this reference.
Node* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  Node* n = Node::Create(name);
  n->AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
  n->AddComponent<ui::CanvasScaler>()->referenceResolution = {1080, 1920};
  return n;
}

// Anchors are fractions of the parent's rect, while `pos` and `size` are canvas units. `size` is
// added to the span between the anchors: with equal anchors it is the whole size, and with spread
// anchors a negative value leaves a margin.
ui::Rect* AddRect(Node* n, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
  auto* r = n->AddComponent<ui::Rect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

// A centred box of `size` canvas units with a plain image.
Node* ColoredBox(Node* parent, const std::string& name, Vector2 size, Color color = Color::White()) {
  // With no sprite set, the image is drawn as a DrawKind::Rect command; tests that need a sprite
  // assign one afterwards. The node's name is also the source name that Drawn looks up.
  Node* n = Node::Create(name, parent);
  AddRect(n, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
  n->AddComponent<ui::Image>()->color = color;
  return n;
}

// Returns null when nothing was drawn under that name, which the tests of hidden nodes rely on.
// The list reflects the last stepped frame, so step the world after a change and look the command
// up again.
const DrawCommand* Drawn(testworld::TestWorld& w, const std::string& source) {
  return w.Engine().System<engine::DrawSystem>().List().FindSource(source);
}

// Compares in pixels with a small tolerance, since the rects come from float arithmetic. `what`
// names the failing row or stage, as one call site often serves many cases.
void ExpectRect(const ui::PixelRect& got, const ui::PixelRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

// One row of the resolution table. `scale` goes on both axes of the node itself, and `want` is in
// screen pixels with x, y at the lower-left corner and y growing upwards.
struct RectCase {
  const char* what;
  int screenW, screenH;
  Vector2 anchorMin, anchorMax, pivot, pos, size;
  float scale;
  ui::PixelRect want;
};

// Worked row, "bottom half with margins": the anchors span 1080×960 units, less 40 each way is
// 1040×920, and at scale 0.5 that is 520×460 px. The centred pivot splits the 40 units evenly,
// leaving 20 units, or 10 px, on each side.
TEST(UiRectTest, ResolvesAnchorsPivotsAndScaleWithTheScreenHeight) {
  // Reference 1080×1920: a 540×960 screen shows a canvas unit as 0.5 px, 2160×3840 as 2 px, and a wider
  // 1440×1920 screen as 1 px (only the height counts; anchors still follow the width).
  const RectCase cases[] = {
      {"centred, half-size screen",
       540,
       960,
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {},
       {200, 100},
       1,
       {220, 455, 100, 50}},
      {"centred, double-size screen",
       2160,
       3840,
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {},
       {200, 100},
       1,
       {880, 1820, 400, 200}},
      {"centred, wider screen",
       1440,
       1920,
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {},
       {200, 100},
       1,
       {620, 910, 200, 100}},
      {"top-right corner, half-size", 540, 960, {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 100}, 1, {480, 890, 50, 50}},
      {"top-right corner, double-size",
       2160,
       3840,
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -40},
       {100, 100},
       1,
       {1920, 3560, 200, 200}},
      {"bottom half with margins", 540, 960, {0, 0}, {1, .5f}, {.5f, .5f}, {}, {-40, -40}, 1, {10, 10, 520, 460}},
      {"scaled about a corner pivot",
       540,
       960,
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 100},
       {400, 200},
       0.5f,
       {50, 50, 100, 50}},
      {"scaled about the centre",
       1080,
       1920,
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {},
       {400, 200},
       0.5f,
       {440, 910, 200, 100}},
  };
  for (const auto& c : cases) {
    testworld::TestWorld w;
    engine::Screen::SetSize(c.screenW, c.screenH);
    Node* canvas = MakeCanvas();
    Node* n = Node::Create("n", canvas);
    auto* r = AddRect(n, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    // The node's own scale shrinks the rect about its pivot on top of the canvas scale. In the
    // corner-pivot row 400 units × 0.5 × 0.5 = 100 px wide, while the corner stays at 100 × 0.5 =
    // 50 px.
    n->SetLocalScale({c.scale, c.scale, 1});
    ExpectRect(r->ScreenRect(), c.want, c.what);
  }
}

TEST(UiRectTest, ChildrenFollowTheirParentsRectAndScaleAndIgnoreLocalPositions) {
  testworld::TestWorld w;
  engine::Screen::SetSize(1080, 1920);
  Node* canvas = MakeCanvas();
  canvas->AddComponent<ui::Rect>()->sizeDelta = {10, 10};  // the canvas node is the screen whatever its Rect says
  Node* panel = Node::Create("Panel", canvas);
  AddRect(panel, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {400, 400});
  panel->SetLocalScale({0.5f, 0.5f, 1});
  // A local position must not shift a node that has a Rect: the panel is still expected centred at
  // 540, 960.
  panel->SetLocalPosition({300, 300, 0});
  Node* corner = Node::Create("Corner", panel);
  // Anchored to the panel's top-right corner at 640, 1060. The panel's scale of 0.5 makes the
  // 100-unit box 50 px, so centring it there puts its lower-left corner at 615, 1035.
  AddRect(corner, {1, 1}, {1, 1}, {.5f, .5f}, {}, {100, 100});
  Node* fill = Node::Create("Fill", corner);  // no Rect: fills its parent

  ExpectRect(ui::ScreenRectOf(canvas), {0, 0, 1080, 1920}, "canvas");
  ExpectRect(ui::ScreenRectOf(panel), {440, 860, 200, 200}, "panel");
  ExpectRect(ui::ScreenRectOf(corner), {615, 1035, 50, 50}, "corner of the scaled panel");
  ExpectRect(ui::ScreenRectOf(fill), {615, 1035, 50, 50}, "node without a Rect");
  // `unit` is the pixels per canvas unit at that node: canvas scale 1 times the panel's 0.5,
  // inherited through nodes that set no scale of their own.
  EXPECT_NEAR(ui::ResolveFrame(fill).unit.x, 0.5f, 1e-6);

  engine::Screen::SetSize(540, 960);  // resolved afresh on every call
  ExpectRect(ui::ScreenRectOf(corner), {307.5f, 517.5f, 25, 25}, "after the screen shrank");
}

// Deep chains resolve as shallow ones, on either side of the length the walk keeps on the stack.
TEST(UiRectTest, ANodeDeepInTheTreeAddsUpEveryStepAbove) {
  testworld::TestWorld w;
  engine::Screen::SetSize(1080, 1920);
  Node* canvas = MakeCanvas();
  Node* at = canvas;
  for (int depth = 1; depth <= 40; ++depth) {
    at = Node::Create("Step", at);
    // Every step is centred on its parent and moved 1 unit right, so a level that is skipped or
    // counted twice shows up as a whole pixel. At depth 32 the centre is 540 + 32 = 572, and half
    // the width less gives x = 567.
    AddRect(at, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {1, 0}, {10, 10});
    if (depth == 1 || depth == 31 || depth == 32 || depth == 33 || depth == 40)
      ExpectRect(ui::ScreenRectOf(at), {535.0f + static_cast<float>(depth), 955, 10, 10},
                 "depth " + std::to_string(depth));
  }
  Node* loose = Node::Create("Loose");  // outside every canvas: against the whole screen at scale 1
  Node* leaf = Node::Create("Leaf", loose);
  AddRect(leaf, {0, 0}, {0, 0}, {0, 0}, {5, 6}, {7, 8});
  ExpectRect(ui::ScreenRectOf(leaf), {5, 6, 7, 8}, "outside a canvas");
}

// A node asked about again sees every change made since: its own and its parents' Rects and scales, its place in
// the tree, the Rects there are, the canvas above it and the screen.
TEST(UiRectTest, AskingAgainSeesEveryChangeSinceTheLastAsk) {
  // Handles to every node of the chain, so a case can alter any level while the question asked
  // stays the same.
  struct Chain {
    Node* canvas;
    Node* a;
    Node* b;
    Node* c;  // the node asked about, under b under a
  };
  // One change made between two asks, with the rect expected from the second ask.
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
    bool frame;  // the change takes effect at the frame's end (destruction)
    ui::PixelRect want;
  };
  // The starting rect comes from centres adding up: A at 640, 960, then B at 640, 1060, then C at
  // 650, 1070, and a 50 px box there starts at 625, 1045. Each row redoes that sum with one term
  // altered. With B scaled by 2, C's offset of 10 becomes 20 and its size 100, giving 660 − 50 =
  // 610 and 1080 − 50 = 1030.
  const Case cases[] = {
      {"nothing changed", [](Chain&) {}, false, {625, 1045, 50, 50}},
      {"its own Rect moves", [](Chain& s) { s.c->GetComponent<ui::Rect>()->anchoredPosition = {20, 10}; }, false,
       {635, 1045, 50, 50}},
      {"its parent is scaled up", [](Chain& s) { s.b->SetLocalScale({2, 2, 1}); }, false, {610, 1030, 100, 100}},
      {"it moves to its grandparent", [](Chain& s) { s.c->SetParent(s.a, false); }, false, {625, 945, 50, 50}},
      {"its parent's Rect goes, so the parent fills its own",
       [](Chain& s) { engine::Destroy(s.b->GetComponent<ui::Rect>()); }, true, {625, 945, 50, 50}},
      {"a Rect is added above it",
       [](Chain& s) {
         // The holder sits on A's lower-left corner at 440, 760 with its centre at 490, 810. B
         // then lands at 490, 910 and C at 500, 920, so C's box starts at 475, 895.
         Node* holder = Node::Create("Holder", s.a);
         AddRect(holder, {0, 0}, {0, 0}, {0, 0}, {}, {100, 100});
         s.b->SetParent(holder, false);
       },
       false, {475, 895, 50, 50}},
      {"the canvas's reference height halves",
       [](Chain& s) { s.canvas->GetComponent<ui::CanvasScaler>()->referenceResolution = {540, 960}; }, false,
       {710, 1130, 100, 100}},
      {"the screen halves", [](Chain&) { engine::Screen::SetSize(540, 960); }, false, {312.5f, 522.5f, 25, 25}},
      {"the canvas is put inside a canvas of scale 2",
       [](Chain& s) {
         // The inner canvas alone would resolve at scale 1. The expected rect equals the one for a
         // halved reference height, so the outer canvas's scale of 2 has to reach nodes below the
         // inner canvas.
         Node* outer = MakeCanvas("Outer");
         outer->GetComponent<ui::CanvasScaler>()->referenceResolution = {540, 960};
         s.canvas->SetParent(outer, false);
       },
       false, {710, 1130, 100, 100}},
  };
  for (const Case& c : cases) {
    // The world and chain are rebuilt for each case, so one row's change cannot carry over into
    // the next.
    testworld::TestWorld w;
    engine::Screen::SetSize(1080, 1920);
    Chain s{};
    s.canvas = MakeCanvas();
    s.a = Node::Create("A", s.canvas);
    AddRect(s.a, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 0}, {400, 400});
    s.b = Node::Create("B", s.a);
    AddRect(s.b, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 100}, {200, 200});
    s.c = Node::Create("C", s.b);
    AddRect(s.c, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 10}, {50, 50});
    w.Step();

    // This first ask has to come before the change: it gives any remembered result a chance to go
    // stale, which the second ask would then expose.
    ExpectRect(ui::ScreenRectOf(s.c), {625, 1045, 50, 50}, std::string(c.what) + ", before");
    c.change(s);
    // A destroyed Rect still counts until the frame ends, so asking without this step would give
    // the old answer.
    if (c.frame) w.Step();
    ExpectRect(ui::ScreenRectOf(s.c), c.want, c.what);
  }
}

TEST(UiRectTest, ABadReferenceHeightFallsBackToScaleOneWithOneError) {
  testworld::TestWorld w;
  engine::Screen::SetSize(540, 960);
  Node* canvas = MakeCanvas();
  auto* scaler = canvas->GetComponent<ui::CanvasScaler>();
  // A zero height would mean dividing by zero, so the factor falls back to 1. It is asked for
  // directly and then over three frames, yet the error must be logged only once. Restoring a valid
  // reference brings back 960 / 1920 = 0.5.
  scaler->referenceResolution = {1080, 0};
  EXPECT_FLOAT_EQ(canvas->GetComponent<ui::Canvas>()->ScaleFactor(), 1.0f);
  w.Frames(3);
  EXPECT_EQ(w.Log().Count("reference height must be above 0"), 1);
  scaler->referenceResolution = {1080, 1920};
  EXPECT_FLOAT_EQ(canvas->GetComponent<ui::Canvas>()->ScaleFactor(), 0.5f);
}

TEST(UiRectTest, ATweenOfAPanelsScaleShrinksItOnScreen) {
  testworld::TestWorld w;
  engine::Screen::SetSize(1080, 1920);
  Node* panel = ColoredBox(MakeCanvas(), "Panel", {400, 200});
  // Linear easing keeps the halfway value exact: after 0.5 s of a 1 s tween from 1 to 0 the scale
  // is 0.5, so 400×200 is drawn as 200×100. The centre stays put because the pivot is in the
  // middle.
  engine::tween::ScaleTo(panel, 0.0f, 1.0f)->SetEase(engine::tween::Ease::Linear);
  w.Step(0.5);
  const DrawCommand* c = Drawn(w, "Panel");
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->size.x, 200, 1e-3);
  EXPECT_NEAR(c->size.y, 100, 1e-3);
  EXPECT_NEAR(c->center.x, 540, 1e-3);
  EXPECT_NEAR(c->center.y, 960, 1e-3);
}

TEST(UiDrawTest, LabelsAndImagesBecomeCanvasCommandsAfterTheWorld) {
  testworld::TestWorld w;
  engine::Screen::SetSize(540, 960);  // scale 0.5
  // Made before the canvas and drawn in world space; its command is expected ahead of all the
  // canvas ones.
  Node::Create("World")->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromAsset("sprites/world.svg", 100, 100));
  Node* canvas = MakeCanvas();

  Node* bar = ColoredBox(canvas, "Bar", {400, 40}, {1, 0, 0, 1});
  auto* barImage = bar->GetComponent<ui::Image>();
  barImage->sprite = engine::Sprite::FromAsset("sprites/bar.svg", 400, 40);
  barImage->SetFillAmount(0.3f);
  ColoredBox(canvas, "Plain", {100, 100});
  Node* score = Node::Create("Score", canvas);
  AddRect(score, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 60});
  auto* label = score->AddComponent<ui::Label>("1.234");
  label->fontSize = 40;
  label->alignment = engine::TextAlign::Left;
  label->color = {1, 1, 0, 1};
  Node::Create("Empty", canvas)->AddComponent<ui::Label>();
  w.Step();

  const auto& cmds = w.Engine().System<engine::DrawSystem>().List().Commands();
  // An assertion rather than an expectation, because the lines below index the list up to 3.
  ASSERT_EQ(cmds.size(), 4u);  // the empty label draws nothing
  EXPECT_EQ(cmds[0].space, engine::DrawSpace::World);
  EXPECT_EQ(cmds[1].source, "Bar");
  EXPECT_EQ(cmds[2].source, "Plain");
  EXPECT_EQ(cmds[3].source, "Score");

  const DrawCommand& b = cmds[1];
  EXPECT_EQ(b.kind, DrawKind::Sprite);
  EXPECT_EQ(b.space, engine::DrawSpace::Canvas);
  EXPECT_EQ(b.sprite, "sprites/bar.svg");
  // The fill travels as its own field; centre and size still describe the whole bar, 400×40 units
  // at 0.5 being 200×20 px.
  EXPECT_FLOAT_EQ(b.fill, 0.3f);
  EXPECT_EQ(b.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(b.center, (Vector2{270, 480}));
  EXPECT_EQ(b.size, (Vector2{200, 20}));
  EXPECT_EQ(cmds[2].kind, DrawKind::Rect);

  const DrawCommand& t = cmds[3];
  EXPECT_EQ(t.kind, DrawKind::Text);
  EXPECT_EQ(t.text, "1.234");
  EXPECT_FLOAT_EQ(t.fontSize, 20);  // 40 canvas units at scale 0.5
  EXPECT_EQ(t.align, engine::TextAlign::Left);
  EXPECT_EQ(t.color, (Color{1, 1, 0, 1}));
  // The pivot is the label's top-left corner, at 20 × 0.5 = 10 px from the left and 960 − 10 = 950
  // px up. Half of the 150×30 px box from there gives the centre.
  EXPECT_EQ(t.center, (Vector2{10 + 75, 950 - 15}));
  EXPECT_EQ(testworld::DrawnTexts(w.Engine()), std::vector<std::string>{"1.234"});

  label->SetText("2.000");
  w.Step();
  EXPECT_EQ(testworld::DrawnTexts(w.Engine()), std::vector<std::string>{"2.000"});
}

TEST(UiDrawTest, FillAmountAndAlphaAreClampedAndNonNumbersRefused) {
  testworld::TestWorld w;
  Node* n = ColoredBox(MakeCanvas(), "Bar", {100, 10});
  auto* img = n->GetComponent<ui::Image>();
  img->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(img->FillAmount(), 1);
  img->SetFillAmount(-0.2f);
  EXPECT_FLOAT_EQ(img->FillAmount(), 0);
  img->SetFillAmount(0.4f);
  // A non-number is refused rather than clamped, so the earlier 0.4 survives and an error is
  // logged.
  img->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(img->FillAmount(), 0.4f);
  EXPECT_EQ(w.Log().Count("Image on 'Bar': fill amount is not a finite number"), 1);

  auto* group = n->AddComponent<ui::CanvasGroup>();
  group->SetAlpha(3);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
  // The alpha would read 1 whether infinity were clamped or refused; the log count below tells the
  // two apart.
  group->SetAlpha(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
  EXPECT_EQ(w.Log().Count("CanvasGroup on 'Bar': alpha is not a finite number"), 1);
}

// A node's effective alpha is its own colour's alpha times each enabled group on it and above it.
// Icon gets 0.8 × 0.5 × 0.5 = 0.2, while Title, outside Inner, gets only Popup's 0.5.
TEST(UiDrawTest, GroupAlphasMultiplyAndHiddenPartsDrawNothing) {
  testworld::TestWorld w;
  Node* canvas = MakeCanvas();
  Node* popup = ColoredBox(canvas, "Popup", {600, 600});
  auto* outer = popup->AddComponent<ui::CanvasGroup>();
  outer->SetAlpha(0.5f);
  Node* inner = ColoredBox(popup, "Inner", {300, 300});
  inner->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
  Node* icon = ColoredBox(inner, "Icon", {100, 100}, {1, 1, 1, 0.8f});
  Node::Create("Title", popup)->AddComponent<ui::Label>("Shop");
  Node* hidden = ColoredBox(popup, "Hidden", {50, 50});
  hidden->SetActive(false);
  Node* switchedOff = ColoredBox(canvas, "SwitchedOff", {50, 50});
  switchedOff->AddComponent<ui::CanvasGroup>()->SetAlpha(0);
  ColoredBox(switchedOff, "UnderSwitchedOff", {10, 10});
  Node* disabledGroup = ColoredBox(canvas, "DisabledGroup", {50, 50});
  disabledGroup->AddComponent<ui::CanvasGroup>()->SetAlpha(0);
  // A disabled group drops out of the product, so its alpha of 0 does not hide the box.
  disabledGroup->GetComponent<ui::CanvasGroup>()->SetEnabled(false);
  w.Step();

  ASSERT_NE(Drawn(w, "Icon"), nullptr);
  EXPECT_NEAR(Drawn(w, "Popup")->color.a, 0.5f, 1e-6);
  EXPECT_NEAR(Drawn(w, "Inner")->color.a, 0.25f, 1e-6);
  EXPECT_NEAR(Drawn(w, "Icon")->color.a, 0.2f, 1e-6);
  EXPECT_NEAR(Drawn(w, "Title")->color.a, 0.5f, 1e-6);
  EXPECT_EQ(Drawn(w, "Hidden"), nullptr);
  EXPECT_EQ(Drawn(w, "SwitchedOff"), nullptr);
  EXPECT_EQ(Drawn(w, "UnderSwitchedOff"), nullptr);
  ASSERT_NE(Drawn(w, "DisabledGroup"), nullptr);
  EXPECT_NEAR(Drawn(w, "DisabledGroup")->color.a, 1.0f, 1e-6);
  // GroupAlpha covers the groups only, 0.5 × 0.5, and leaves out the icon's own 0.8.
  EXPECT_NEAR(ui::GroupAlpha(icon), 0.25f, 1e-6);

  // A fade through the group (as popups do) reaches every command below it.
  engine::tween::FadeTo(outer, 0.0f, 1.0f)->SetEase(engine::tween::Ease::Linear);
  // The outer group has gone from 0.5 to 0.25, so Icon is 0.25 × 0.5 × 0.8 = 0.1. After the second
  // half the alpha is 0 and the commands disappear altogether.
  w.Step(0.5);
  EXPECT_NEAR(Drawn(w, "Icon")->color.a, 0.1f, 1e-5);
  w.Step(0.5);
  EXPECT_EQ(Drawn(w, "Popup"), nullptr);
  EXPECT_TRUE(testworld::DrawnTexts(w.Engine()).empty());
}

TEST(UiDrawTest, FillAndFadeTweensMoveTheirImageAndDieWithIt) {
  testworld::TestWorld w;
  Node* bar = ColoredBox(MakeCanvas(), "Bar", {100, 10});
  auto* img = bar->GetComponent<ui::Image>();
  img->SetFillAmount(0);
  // The two tweens run on one image at different lengths. After 0.5 s the fill is halfway through
  // 1 s at 0.5, and the fade is a quarter through 2 s at alpha 0.75. The handles are kept to check
  // that both end once the image is gone.
  auto fill = engine::tween::FillTo(img, 1.0f, 1.0f);
  fill->SetEase(engine::tween::Ease::Linear);
  auto fade = engine::tween::FadeTo(img, 0.0f, 2.0f);
  fade->SetEase(engine::tween::Ease::Linear);
  w.Step(0.5);
  EXPECT_NEAR(Drawn(w, "Bar")->fill, 0.5f, 1e-5);
  EXPECT_NEAR(Drawn(w, "Bar")->color.a, 0.75f, 1e-5);
  engine::Destroy(img);
  w.Step(0.1);  // the image goes at the end of this frame; its tweens end at their next step
  w.Step(0.1);
  EXPECT_FALSE(fill->IsActive());
  EXPECT_FALSE(fade->IsActive());

  // The cast selects the label overload, which a bare nullptr could not do. A missing target still
  // returns something that accepts SetEase, so chained calls work, and the mistake is logged once.
  auto none = engine::tween::FadeTo(static_cast<ui::Label*>(nullptr), 0.0f, 1.0f);
  none->SetEase(engine::tween::Ease::Linear);
  w.Step(0.5);
  EXPECT_EQ(w.Log().Count("FadeTo: no label to fade"), 1);
}

TEST(UiDrawTest, CanvasesDrawBySortingOrderThenSceneOrderAndSiblingsInOrder) {
  testworld::TestWorld w;
  // Made first but with the highest order among the enabled canvases, so it must draw last;
  // creation order alone would put it first.
  Node* top = MakeCanvas("Top", 5);
  ColoredBox(top, "TopBox", {10, 10});
  Node* first = MakeCanvas("First");
  Node* a = ColoredBox(first, "A", {10, 10});
  ColoredBox(a, "AChild", {10, 10});
  ColoredBox(first, "B", {10, 10});
  ColoredBox(MakeCanvas("Second"), "C", {10, 10});
  Node* off = MakeCanvas("Off", 9);
  ColoredBox(off, "OffBox", {10, 10});
  // A disabled canvas contributes nothing, not even the box beneath it, whatever its sorting
  // order.
  off->GetComponent<ui::Canvas>()->SetEnabled(false);
  w.Step();
  std::vector<std::string> sources;
  for (auto& c : w.Engine().System<engine::DrawSystem>().List().Commands()) sources.push_back(c.source);
  EXPECT_EQ(sources, (std::vector<std::string>{"A", "AChild", "B", "C", "TopBox"}));

  // Moving A carries its child along: a parent draws before its children, and its whole subtree
  // before the next sibling.
  a->SetAsLastSibling();
  w.Step();
  sources.clear();
  for (auto& c : w.Engine().System<engine::DrawSystem>().List().Commands()) sources.push_back(c.source);
  EXPECT_EQ(sources, (std::vector<std::string>{"B", "A", "AChild", "C", "TopBox"}));
}

TEST(UiDrawTest, CanvasesThatComeToShareASortingOrderDrawInSceneOrder) {
  testworld::TestWorld w;
  Node* late = MakeCanvas("Late", 1);  // made first, so it came in first
  ColoredBox(late, "L", {10, 10});
  Node* early = MakeCanvas("Early");
  ColoredBox(early, "E", {10, 10});
  late->SetAsLastSibling();  // scene order: Early, Late
  // Steps a frame before reading, so each call shows the order after the latest change.
  auto drawn = [&w] {
    w.Step();
    std::vector<std::string> sources;
    for (auto& c : w.Engine().System<engine::DrawSystem>().List().Commands()) sources.push_back(c.source);
    return sources;
  };
  EXPECT_EQ(drawn(), (std::vector<std::string>{"E", "L"}));
  // Changing only the number must be enough to re-sort. Ties go by scene order, not by creation,
  // so Early still draws first until it is moved behind Late.
  late->GetComponent<ui::Canvas>()->sortingOrder = 0;  // a tie, and nothing in the tree moved
  EXPECT_EQ(drawn(), (std::vector<std::string>{"E", "L"}));
  early->SetAsLastSibling();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"L", "E"}));
}

TEST(UiDrawTest, PreserveAspectFitsTheSpriteInsideItsRect) {
  testworld::TestWorld w;
  engine::Screen::SetSize(1080, 1920);
  Node* icon = ColoredBox(MakeCanvas(), "Icon", {100, 100});
  auto* img = icon->GetComponent<ui::Image>();
  img->sprite = engine::Sprite::FromAsset("sprites/wide.svg", 200, 100);
  w.Step();
  EXPECT_EQ(Drawn(w, "Icon")->size, (Vector2{100, 100}));
  // The 200×100 sprite is scaled by the smaller of 100/200 and 100/100, which is 0.5, giving
  // 100×50 about the same centre. Without the flag it is stretched to the full 100×100.
  img->preserveAspect = true;
  w.Step();
  EXPECT_EQ(Drawn(w, "Icon")->size, (Vector2{100, 50}));
  EXPECT_EQ(Drawn(w, "Icon")->center, (Vector2{540, 960}));
}

}  // namespace
