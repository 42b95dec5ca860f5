// Pointer routing, buttons and sliders, driven through the engine's input step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// Records the enters and exits its node receives.
class HoverProbe : public engine::Component, public ui::IPointerEnterHandler, public ui::IPointerExitHandler {
 public:
  explicit HoverProbe(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(const ui::PointerEventData&) override { log_->push_back(GetNode()->GetName() + ":enter"); }
  void OnPointerExit(const ui::PointerEventData&) override { log_->push_back(GetNode()->GetName() + ":exit"); }

 private:
  // Belongs to the test, and several probes may share one log, so the order of entries across
  // nodes can be checked.
  std::vector<std::string>* log_;
};

// Records the presses and releases its node receives.
class PressProbe : public engine::Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
 public:
  explicit PressProbe(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(const ui::PointerEventData& d) override {
    // The press logs pressPosition and the release logs position, both cut to whole pixels, so a
    // test can tell where the finger came down from where it went up.
    log_->push_back("down at " + std::to_string(int(d.pressPosition.x)));
  }
  void OnPointerUp(const ui::PointerEventData& d) override {
    log_->push_back("up at " + std::to_string(int(d.position.x)));
  }

 private:
  std::vector<std::string>* log_;
};

// A 1080×1920 screen with a canvas at scale 1: canvas units are pixels, the centre is (540, 960).
class UiInput : public ::testing::Test {
 protected:
  // The reference resolution equals the screen size, which is what makes the scale 1 and lets the
  // tests work out positions in plain pixels.
  UiInput() {
    engine::Screen::SetSize(1080, 1920);
    canvas = Node::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::CanvasScaler>()->referenceResolution = {1080, 1920};
  }

  // A box of `size` whose centre is `offset` from its parent's centre.
  Node* Box(Node* parent, const std::string& name, Vector2 offset, Vector2 size) {
    // The Image makes the box a raycast target, so a box takes the pointer unless a test switches
    // that off.
    Node* n = Node::Create(name, parent);
    n->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, offset, size);
    n->AddComponent<ui::Image>();
    return n;
  }
  ui::Button* MakeButton(Node* parent, const std::string& name, Vector2 offset, Vector2 size = {200, 100}) {
    Node* n = Box(parent, name, offset, size);
    auto* b = n->AddComponent<ui::Button>();
    // Each click adds the button's name to `clicks`, so a test can check which button fired, how
    // often and in what order.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Turns an offset from the centre into screen pixels: At({-50, 0}) is (490, 960).
  static Vector2 At(Vector2 offsetFromCentre) { return Vector2{540, 960} + offsetFromCentre; }
  static std::string HitName(Vector2 p) {
    // A miss gives an empty string, so a case can expect "nothing hit" in the same way as a name.
    Node* hit = ui::EventSystem::Current().Raycast(p);
    return hit ? hit->GetName() : "";
  }
  auto& In() { return w.Engine().System<engine::InputSystem>(); }
  // The event is queued and one frame is run, so its handlers have been called by the time this
  // returns. Tests that need two events in one frame call the input system directly for the first
  // of them.
  void Down(Vector2 p) {
    In().FingerDown(0, p);
    w.Step();
  }
  void Move(Vector2 p) {
    In().FingerMove(0, p);
    w.Step();
  }
  void Up(Vector2 p) {
    In().FingerUp(0, p);
    w.Step();
  }
  Color DrawnColor(const std::string& source) {
    // Looks the colour up in the last frame's draw list. A node that drew nothing has no entry and
    // reads as clear.
    const auto* c = w.Engine().System<engine::DrawSystem>().List().FindSource(source);
    return c ? c->color : Color::Clear();
  }

  // Members are built before the constructor's body, so the world exists when that body sets the
  // screen size and makes the canvas.
  testworld::TestWorld w;
  Node* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiInput, AClickFiresOnceAndTheButtonTintsWhilePressed) {
  ui::Button* b = MakeButton(canvas, "Buy", {});
  w.Step();
  EXPECT_EQ(DrawnColor("Buy"), b->normalColor);

  Down(At({}));
  EXPECT_TRUE(clicks.empty());  // a press is not a click
  EXPECT_EQ(DrawnColor("Buy"), b->pressedColor);
  // Holding the finger still for some frames must not click by itself or spoil the click that the
  // release brings.
  w.Frames(3);
  Up(At({}));
  EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
  EXPECT_EQ(DrawnColor("Buy"), b->normalColor);
  w.Frames(3);
  EXPECT_EQ(clicks.size(), 1u);

  testworld::ClickNode(w, b->GetNode());
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiInput, OnlyAPressAndReleaseOverTheSameButtonClicks) {
  struct Path {
    const char* what;
    std::vector<Vector2> points;  // down at the first, moves through the middle ones, up at the last
    size_t clicks;
  };
  // The button reaches 50 up and down from its centre, so an offset of 400 is well outside it.
  const Vector2 in{}, out{0, 400};
  const Path paths[] = {
      {"press and release inside", {in, in}, 1},
      {"leave before release", {in, out, out}, 0},
      {"leave and come back", {in, out, in}, 1},
      {"press outside, release inside", {out, in, in}, 0},
      {"move and release outside within one frame", {in, out}, 0},
  };
  ui::Button* b = MakeButton(canvas, "Buy", {});
  for (const auto& p : paths) {
    clicks.clear();
    Down(At(p.points.front()));
    // Skips the first and last points: {in, out, in} makes one move here, while a path of two
    // points makes none.
    for (size_t i = 1; i + 1 < p.points.size(); ++i) Move(At(p.points[i]));
    // Queued without a frame of its own, so the last move and the release arrive together. The
    // release must be judged by where the finger ends up, not by what was under it in the frame
    // before.
    In().FingerMove(0, At(p.points.back()));
    Up(At(p.points.back()));
    EXPECT_EQ(clicks.size(), p.clicks) << p.what;
    // The pressed state has to end with the release on every path, also where no click came of it.
    EXPECT_FALSE(b->IsPointerDown()) << p.what;
  }
}

TEST_F(UiInput, TheTopmostElementTakesTheClick) {
  MakeButton(canvas, "Under", {});
  // Its centre is 50 to the right, so it covers -50 to 150 and shares the centre with "Under". As
  // the later sibling it lies above.
  ui::Button* over = MakeButton(canvas, "Over", {50, 0});
  ui::Button* parent = MakeButton(canvas, "Parent", {0, 500});
  MakeButton(parent->GetNode(), "Child", {}, {50, 50});
  Node* other = Node::Create("Popups");  // an earlier sibling would be under, but its sortingOrder lifts it
  other->AddComponent<ui::Canvas>()->sortingOrder = 1;
  other->SetSiblingIndex(0);
  MakeButton(other, "PopupButton", {0, -500});
  // The last button on the main canvas at this spot, but that canvas has the lower sortingOrder,
  // so "PopupButton" takes the click as long as its canvas is active.
  MakeButton(canvas, "Hidden", {0, -500});
  w.Step();

  Down(At({}));
  Up(At({}));  // both "Under" and "Over" contain the centre
  Down(At({0, 500}));
  Up(At({0, 500}));
  Down(At({0, -500}));
  Up(At({0, -500}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Child", "PopupButton"}));

  // Switched off, not a raycast target, or inactive: the pointer reaches what lies beneath.
  clicks.clear();
  over->GetComponent<ui::Image>()->raycastTarget = false;
  other->SetActive(false);
  Down(At({}));
  Up(At({}));
  Down(At({0, -500}));
  Up(At({0, -500}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Hidden"}));
}

// An automatic player looks before it presses; the press of the next frame takes that answer when nothing that
// the engine tracks changed in between, and walks the canvases again otherwise.
TEST_F(UiInput, APressTakesTheLookJustBeforeItOnlyWhileItStillHolds) {
  struct Case {
    const char* what;
    void (*between)(UiInput&, ui::Button* over);  // after the look, before the finger comes down
    bool stepBetween;                             // a frame runs between the look and the press
    Vector2 pressAt;
    std::string pressed;  // where the press went
  };
  const Case cases[] = {
      // The look is taken as it stands (the caller promised to change nothing): a switch the tree does not track
      // is not seen, which shows the answer was used.
      {"the look is used",
       [](UiInput&, ui::Button* over) { over->GetComponent<ui::Image>()->raycastTarget = false; },
       false,
       {},
       "Over"},
      {"the button found was switched off",
       [](UiInput&, ui::Button* over) { over->GetNode()->SetActive(false); },
       false,
       {},
       "Under"},
      {"a frame ran in between",
       [](UiInput&, ui::Button* over) { over->GetComponent<ui::Image>()->raycastTarget = false; },
       true,
       {},
       "Under"},
      {"pressed elsewhere", [](UiInput&, ui::Button*) {}, false, {-60, 0}, "Under"},
  };
  for (const Case& c : cases) {
    clicks.clear();
    Node* under = MakeButton(canvas, "Under", {})->GetNode();
    // "Over" covers -50 to 150 and "Under" -100 to 100. Both contain the centre, while a press at
    // -60 can land on "Under" alone.
    ui::Button* over = MakeButton(canvas, "Over", {50, 0});
    w.Step();
    // This look leaves an answer for the next press. The cases differ in what happens before that
    // press: a tracked change, a frame or another position must each make it search again.
    EXPECT_EQ(ui::EventSystem::Current().RaycastBeforePress(At({})), over->GetNode()) << c.what;
    c.between(*this, over);
    if (c.stepBetween) w.Step();
    Down(At(c.pressAt));
    Node* pressed = ui::EventSystem::Current().PressedNode();
    EXPECT_EQ(pressed ? pressed->GetName() : "", c.pressed) << c.what;
    // The finger is lifted before the buttons are destroyed, so the next case starts without a
    // press in progress.
    Up(At(c.pressAt));
    engine::Destroy(under);
    engine::Destroy(over->GetNode());
    w.Step();
  }
}

// The hit test keeps what it learnt of the tree between asks; every kind of change that can move the answer must
// show at the very next ask, with no frame in between unless the change itself waits for the frame's end.
TEST_F(UiInput, AHitTestSeesEveryChangeSinceTheLastOne) {
  struct Scene {
    Node* root;                 // everything below is made afresh for each case
    Node* holder;               // a plain node (a CanvasGroup, no Rect) holding "Over"
    ui::Button* over;           // topmost at the centre
    Node* hidden;               // switched off
    Node* low;                  // a canvas under the main one (sortingOrder -1) with a button at the centre
    ui::Image* coverImage;      // a button above everything at the centre, its image switched off
    ui::Rect* wideRect;         // a switched-off Rect far from the centre: its node "Wide" still sits there
    Node* top;                  // a canvas a case makes
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool frame;  // the change takes effect at the frame's end (destruction)
    std::string hit;
    // One case asks at 120 to the right: "Over" reaches from -50 to 150 there, but with its holder
    // at half scale it reaches from -25 to 75. "Under" ends at 100, so nothing is hit.
    Vector2 at{};  // where both asks point
  };
  const Case cases[] = {
      {"nothing changed", [](Scene&) {}, false, "Over"},
      {"its image stops being a raycast target",
       [](Scene& s) { s.over->GetComponent<ui::Image>()->raycastTarget = false; }, false, "Under"},
      {"its image is switched off", [](Scene& s) { s.over->GetComponent<ui::Image>()->SetEnabled(false); },
       false, "Under"},
      {"it is switched off", [](Scene& s) { s.over->GetNode()->SetActive(false); }, false, "Under"},
      {"its holder is switched off", [](Scene& s) { s.holder->SetActive(false); }, false, "Under"},
      {"its image is destroyed", [](Scene& s) { engine::Destroy(s.over->GetComponent<ui::Image>()); },
       true, "Under"},
      {"it is destroyed", [](Scene& s) { engine::Destroy(s.over->GetNode()); }, true, "Under"},
      {"it moves away",
       [](Scene& s) { s.over->GetComponent<ui::Rect>()->anchoredPosition = {0, 400}; }, false, "Under"},
      {"it is scaled to nothing", [](Scene& s) { s.over->GetNode()->SetLocalScale({0, 0, 1}); }, false,
       "Under"},
      {"its holder is scaled down, so it leaves the point", [](Scene& s) { s.holder->SetLocalScale({0.5f, 0.5f, 1}); },
       false, "", {120, 0}},
      {"a group that lets the pointer through is added to it",
       [](Scene& s) { s.over->GetNode()->AddComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false); },
       false, "Under"},
      {"its holder's group stops blocking",
       [](Scene& s) { s.holder->GetComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false); }, false,
       "Under"},
      {"its holder's group is switched off after letting the pointer through",
       [this](Scene& s) {
         auto* group = s.holder->GetComponent<ui::CanvasGroup>();
         group->SetBlocksRaycasts(false);
         // Asking here makes the hit test take in the group's open state first, so switching the
         // group off afterwards has to undo something already learnt.
         EXPECT_EQ(HitName(At({})), "Under");
         group->SetEnabled(false);
       },
       false, "Over"},
      {"its holder goes below its sibling", [](Scene& s) { s.holder->SetAsFirstSibling(); }, false,
       "Under"},
      {"it moves under a switched-off node", [](Scene& s) { s.over->GetNode()->SetParent(s.hidden, false); },
       false, "Under"},
      {"a new button covers it", [this](Scene& s) { MakeButton(s.root, "New", {}); }, false, "New"},
      {"a child with an image is made on it",
       [this](Scene& s) { Box(s.over->GetNode(), "Child", {-50, 0}, {20, 20}); }, false, "Child"},
      {"a switched-off child of it is switched on", [](Scene& s) { s.over->GetNode()->Find("Badge")->SetActive(true); },
       false, "Badge"},
      {"a switched-off image above it is switched on", [](Scene& s) { s.coverImage->SetEnabled(true); },
       false, "Cover"},
      {"a plain node above it gets an image",
       [](Scene& s) { s.root->Find("Plain")->AddComponent<ui::Image>(); }, false, "Plain"},
      {"a switched-off Rect is removed, so its node fills its parent",
       [](Scene& s) { engine::Destroy(s.wideRect); }, true, "Wide"},
      {"the canvas below is raised", [](Scene& s) { s.low->GetComponent<ui::Canvas>()->sortingOrder = 1; },
       false, "LowButton"},
      {"a canvas is made above", [this](Scene& s) {
         s.top = Node::Create("Top");
         s.top->AddComponent<ui::Canvas>()->sortingOrder = 2;
         MakeButton(s.top, "TopButton", {});
       },
       false, "TopButton"},
      {"the main canvas is switched off", [this](Scene&) { canvas->GetComponent<ui::Canvas>()->SetEnabled(false); },
       false, "LowButton"},
  };
  for (const Case& c : cases) {
    // Zeroes all the pointers, so `top` stays null except in the one case that makes a canvas, and
    // the cleanup below can test it.
    Scene s{};
    s.root = Node::Create("Case", canvas);  // no Rect: fills the canvas
    MakeButton(s.root, "Under", {});
    s.holder = Node::Create("Holder", s.root);
    s.holder->AddComponent<ui::CanvasGroup>();
    s.over = MakeButton(s.holder, "Over", {50, 0});
    // Its offset of -50 cancels the 50 of "Over", so the badge lies exactly on the screen's centre
    // once it is switched on.
    Box(s.over->GetNode(), "Badge", {-50, 0}, {20, 20})->SetActive(false);
    s.hidden = Node::Create("Hidden", s.root);
    s.hidden->SetActive(false);
    s.low = Node::Create("Low");
    s.low->AddComponent<ui::Canvas>()->sortingOrder = -1;
    MakeButton(s.low, "LowButton", {});
    // Made after the holder, so it lies above "Over" and takes the centre as soon as its image is
    // switched on.
    s.coverImage = MakeButton(s.root, "Cover", {})->GetComponent<ui::Image>();
    s.coverImage->SetEnabled(false);
    Node* plain = Node::Create("Plain", s.root);
    // Has a place and a size at the centre but no image, so there is nothing on it to hit until a
    // case adds one.
    plain->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{20, 20});
    Node* wide = Node::Create("Wide", s.root);
    s.wideRect = wide->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, Vector2{0, -800}, Vector2{10, 10});
    s.wideRect->SetEnabled(false);
    wide->AddComponent<ui::Image>();
    w.Step();

    // The first ask checks the scene and also fills whatever the hit test keeps; without it the
    // second ask would start from nothing and prove little about changes.
    EXPECT_EQ(HitName(At(c.at)), "Over") << c.what;
    c.change(s);
    // Destruction waits for the frame's end, so those cases need a frame. The others are asked
    // again at once, so that no frame can hide a stale answer.
    if (c.frame) w.Step();
    EXPECT_EQ(HitName(At(c.at)), c.hit) << c.what;

    // One case switches the shared canvas off; it has to be on again or the next case would find
    // nothing on it.
    canvas->GetComponent<ui::Canvas>()->SetEnabled(true);
    engine::Destroy(s.root);
    engine::Destroy(s.low);
    if (s.top) engine::Destroy(s.top);
    // Runs the frame that frees the destroyed nodes, so buttons of this case cannot be hit in the
    // next one.
    w.Step();
  }
}

// The cases vary what hangs below one button: quiet nodes, takers that stick out, deep chains,
// mirrored or flat scales and rows of siblings. A search that skips subtrees to save time must
// still give the same answer as one that looks at every node.
TEST_F(UiInput, AHitTestFindsTheTopmostTakerWhateverLiesBelowIt) {
  // A 200×100 button "B" at the centre over a full-screen "Under", in each case with another subtree below it.
  struct Case {
    const char* what;
    std::function<void(Node* button)> build;
    Vector2 at;  // from the centre
    std::string hit;
  };
  // A box that is drawn but takes no pointer input. It may lie over a taker without hiding it and
  // must not widen the area in which its parent is hit.
  auto quietCaption = [this](Node* parent, const std::string& name, Vector2 offset, Vector2 size) {
    Node* n = Box(parent, name, offset, size);
    n->GetComponent<ui::Image>()->raycastTarget = false;
    return n;
  };
  const Case cases[] = {
      {"a caption that takes no input, inside the button", [&](Node* b) { quietCaption(b, "Caption", {}, {50, 20}); },
       {0, 0}, "B"},
      {"the same, beside the button", [&](Node* b) { quietCaption(b, "Caption", {}, {50, 20}); }, {0, 80}, "Under"},
      {"a quiet caption that sticks out of its button: only the button's own rectangle counts",
       [&](Node* b) { quietCaption(b, "Caption", {0, 100}, {50, 50}); }, {0, 100}, "Under"},
      {"a caption that takes input sticks out of its button",
       [&](Node* b) { Box(b, "Caption", {0, 100}, {50, 50}); }, {0, 100}, "Caption"},
      {"a deep quiet chain below the button",
       [&](Node* b) {
         // Seven quiet nodes, each the child of the one before, all over the centre: none may be
         // the answer, so the hit goes back up to the button.
         Node* at = b;
         for (int i = 0; i < 7; ++i) at = quietCaption(at, "Deep" + std::to_string(i), {}, {10, 10});
       },
       {0, 0}, "B"},
      {"a deep chain that ends in a taker sticking out",
       [&](Node* b) {
         // The tip is 200 away from the centre while the button ends at 50, so the search may not
         // give up on the subtree because the point lies outside the button's own rectangle.
         Node* at = b;
         for (int i = 0; i < 6; ++i) at = quietCaption(at, "Deep" + std::to_string(i), {}, {10, 10});
         Box(at, "Tip", {0, 200}, {10, 10});
       },
       {0, 200}, "Tip"},
      {"the button lets the pointer through, its caption is quiet",
       [&](Node* b) {
         b->AddComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false);
         quietCaption(b, "Caption", {}, {50, 20});
       },
       {0, 0}, "Under"},
      {"the button's image takes no input, its caption is quiet",
       [&](Node* b) {
         b->GetComponent<ui::Image>()->raycastTarget = false;
         quietCaption(b, "Caption", {}, {50, 20});
       },
       {0, 0}, "Under"},
      {"the button has a second image that takes input, its caption is quiet",
       [&](Node* b) {
         // The image no longer takes input, but the label added to the same node does: one taking
         // graphic is enough for the node to be hit.
         b->GetComponent<ui::Image>()->raycastTarget = false;
         b->AddComponent<ui::Label>("B");
         quietCaption(b, "Caption", {}, {50, 20});
       },
       {0, 0}, "B"},
      {"the button is mirrored on both axes about its pivot (bottom-left)",
       [&](Node* b) {
         // With the pivot at the bottom-left corner the button covers 0 to 200 by 0 to 100. The
         // scale of -1 on both axes turns that into -200 to 0 by -100 to 0, which contains (-60,
         // -30).
         b->GetComponent<ui::Rect>()->pivot = {0, 0};
         b->SetLocalScale({-1, -1, 1});
         quietCaption(b, "Caption", {}, {50, 20});
       },
       {-60, -30}, "B"},
      {"the mirrored button is not where it was before the mirror",
       [&](Node* b) {
         // Same button as in the case before, asked at (60, 30): inside the area before mirroring,
         // outside the one after it, so the full-screen box below is hit.
         b->GetComponent<ui::Rect>()->pivot = {0, 0};
         b->SetLocalScale({-1, -1, 1});
         quietCaption(b, "Caption", {}, {50, 20});
       },
       {60, 30}, "Under"},
      {"the button is squashed flat", [&](Node* b) {
         // A height scaled to zero leaves no area, so even the button's own centre misses it.
         b->SetLocalScale({1, 0, 1});
         quietCaption(b, "Caption", {}, {50, 20});
       },
       {0, 0}, "Under"},
      {"sibling icons below the button, only the middle one takes input",
       [&](Node* b) {
         // The icons cover -80 to -40, -20 to 20 and 40 to 80, so each point used here meets at
         // most one of them.
         quietCaption(b, "Icon0", {-60, 0}, {40, 40});
         Box(b, "Icon1", {0, 0}, {40, 40});
         quietCaption(b, "Icon2", {60, 0}, {40, 40});
       },
       {0, 0}, "Icon1"},
      {"the same, on a quiet sibling", [&](Node* b) {
         // At 60 the finger is over "Icon2", which is quiet, so the button behind it answers; the
         // taker in the middle must not be given for its neighbour's place.
         quietCaption(b, "Icon0", {-60, 0}, {40, 40});
         Box(b, "Icon1", {0, 0}, {40, 40});
         quietCaption(b, "Icon2", {60, 0}, {40, 40});
       },
       {60, 0}, "B"},
      {"overlapping sibling icons that take input: the later one is above",
       [&](Node* b) {
         // All three lie on the same spot. The topmost is quiet, so the answer is the later of the
         // two that take input.
         Box(b, "Icon0", {}, {40, 40});
         Box(b, "Icon1", {}, {40, 40});
         quietCaption(b, "Icon2", {}, {40, 40});
       },
       {0, 0}, "Icon1"},
      {"sibling icons parted by a holder with a taker of its own",
       [&](Node* b) {
         Box(b, "Icon0", {}, {40, 40});
         Node* holder = quietCaption(b, "Holder", {}, {40, 40});
         // "Inner" covers 25 to 35 above the centre, so it is not under the finger. Going through
         // the holder for it must not lose "Icon0", which lies beneath at the centre.
         Box(holder, "Inner", {0, 30}, {10, 10});
         quietCaption(b, "Icon2", {}, {40, 40});
       },
       {0, 0}, "Icon0"},
      {"a plain node without a Rect fills the button and holds a quiet caption",
       [&](Node* b) {
         // Without a Rect the node takes its parent's full 200 by 100, so (90, 40) is inside it
         // but outside the small caption.
         Node* fill = Node::Create("Fill", b);
         fill->AddComponent<ui::Image>();
         quietCaption(fill, "Caption", {}, {50, 20});
       },
       {90, 40}, "Fill"},
  };
  for (const Case& c : cases) {
    Node* root = Node::Create("Case", canvas);
    // Fills the screen beneath the button, so a point that misses the button's subtree gives
    // "Under" and not an empty name.
    Box(root, "Under", {}, {1080, 1920});
    Node* b = Box(root, "B", {}, {200, 100});
    c.build(b);
    w.Step();
    EXPECT_EQ(HitName(At(c.at)), c.hit) << c.what;
    engine::Destroy(root);
    w.Step();
  }
}

TEST_F(UiInput, AClickOnACaptionReachesItsButton) {
  ui::Button* b = MakeButton(canvas, "Shop", {});
  Node* caption = Node::Create("Caption", b->GetNode());
  caption->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{100, 40});
  caption->AddComponent<ui::Label>("SHOP");
  testworld::ClickNode(w, caption);
  EXPECT_EQ(clicks, std::vector<std::string>{"Shop"});
  // The raycast itself returns the caption, the topmost node hit. The click gets to the button by
  // bubbling up from there to the nearest click handler.
  EXPECT_EQ(ui::EventSystem::Current().Raycast(At({})), caption);
}

TEST_F(UiInput, EveryHandlerOnTheNodeHearsTheEventWithItsPositions) {
  std::vector<std::string> log;
  ui::Button* b = MakeButton(canvas, "Buy", {});
  // Sits on the same node as the button, so both handle press and release; neither may keep the
  // event from the other.
  b->GetNode()->AddComponent<PressProbe>(&log);
  Down(At({-50, 0}));
  EXPECT_TRUE(b->IsPointerDown());
  Move(At({50, 0}));
  // At({60, 0}) is x = 600, still within the button's half width of 100, so the release also
  // clicks.
  Up(At({60, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"down at 490", "up at 600"}));
  EXPECT_FALSE(b->IsPointerDown());
  EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
}

// Each event bubbles on its own: the nearest down and up handlers may sit below the nearest click handler.
TEST_F(UiInput, EachEventGoesToItsOwnNearestHandler) {
  std::vector<std::string> log;
  ui::Button* b = MakeButton(canvas, "Buy", {});
  Node* probe = Node::Create("Probe", b->GetNode());  // no Rect, no Image: fills the button, takes no input
  probe->AddComponent<PressProbe>(&log);
  Node* caption = Node::Create("Caption", probe);
  caption->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{100, 40});
  caption->AddComponent<ui::Label>("BUY");
  w.Step();
  Down(At({}));
  EXPECT_FALSE(b->IsPointerDown());  // the probe took the press
  Up(At({}));
  EXPECT_EQ(log, (std::vector<std::string>{"down at 540", "up at 540"}));
  // The button clicks although the probe took its press and release: the click looks for its own
  // handler, starting from the caption.
  EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
}

// A click on an unchanged screen after another: every change since the first one reaches the handlers of the second.
TEST_F(UiInput, AClickAfterAnotherSeesEveryHandlerChangeBetweenThem) {
  // The probes start on the face and on `other`. The holder has no handler of its own until a case
  // adds one.
  struct Scene {
    Node* holder;  // a plain node around the face
    Node* face;    // an image without handlers: what the finger is over
    Node* other;   // a plain node beside the holder, with a press probe
    engine::Component* faceProbe;
  };
  // `heard` is what the second click must log, while the first one must log a plain press and
  // release in every case. `clicked` tells whether the button added to the holder must fire.
  struct Case {
    const char* what;
    std::function<void(Scene&, std::vector<std::string>*)> change;
    bool frame;  // the change takes effect at the frame's end (destruction)
    std::vector<std::string> heard;
    bool clicked = false;  // the holder's button
  };
  const std::vector<std::string> pressed{"down at 540", "up at 540"};
  const Case cases[] = {
      {"nothing changed", [](Scene&, auto*) {}, false, pressed},
      {"the face's probe is switched off", [](Scene& s, auto*) { s.faceProbe->SetEnabled(false); }, false, {}},
      {"the face's probe is destroyed", [](Scene& s, auto*) { engine::Destroy(s.faceProbe); }, true, {}},
      {"a hover probe is added to the holder",
       [](Scene& s, auto* log) { s.holder->AddComponent<HoverProbe>(log); }, false,
       {"Holder:enter", "down at 540", "up at 540", "Holder:exit"}},
      {"a press probe is added to the holder and the face's goes",
       [](Scene& s, auto* log) {
         // Once this probe is freed the face has no press handler, so the events bubble to the one
         // on the holder. The log reads the same, but it comes from another node.
         engine::Destroy(s.faceProbe);
         s.holder->AddComponent<PressProbe>(log);
       },
       true, pressed},
      {"the face moves from its probe to a node with one",
       [](Scene& s, auto* log) {
         engine::Destroy(s.faceProbe);
         // `other` has no Rect and fills the canvas, so the face stays at the centre under its new
         // parent. Events must now bubble along the new path, through the press probe already
         // there and the hover probe added next.
         s.face->SetParent(s.other, false);
         s.other->AddComponent<HoverProbe>(log);
       },
       true, {"Other:enter", "down at 540", "up at 540", "Other:exit"}},
      {"a button is added to the holder",
       [this](Scene& s, auto*) {
         // The face's probe still takes press and release, so the log stays as before; only the
         // click goes on up to the new button.
         s.holder->AddComponent<ui::Button>()->onClick.AddListener([this] { clicks.push_back("Holder"); });
       },
       false, pressed, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Scene s{};
    s.holder = Node::Create("Holder", canvas);
    s.face = Box(s.holder, "Face", {}, {200, 100});
    s.faceProbe = s.face->AddComponent<PressProbe>(&log);
    s.other = Node::Create("Other", canvas);
    s.other->AddComponent<PressProbe>(&log);
    w.Step();
    // The first click gives the event system a chance to keep the handlers it found for the face;
    // the second one shows whether it still trusts them after the change.
    Down(At({}));
    Up(At({}));
    EXPECT_EQ(log, pressed) << c.what << ", first click";

    log.clear();
    clicks.clear();
    c.change(s, &log);
    if (c.frame) w.Step();
    Down(At({}));
    Up(At({}));
    EXPECT_EQ(log, c.heard) << c.what;
    EXPECT_EQ(clicks, c.clicked ? std::vector<std::string>{"Holder"} : std::vector<std::string>{}) << c.what;

    // The face hangs below one of these two nodes, whichever the case left it under, so destroying
    // both removes it as well.
    engine::Destroy(s.holder);
    engine::Destroy(s.other);
    w.Step();
  }
}

TEST_F(UiInput, ABlockingGroupStopsInputAndOneThatDoesNotLetsItThrough) {
  MakeButton(canvas, "Play", {});
  Node* blocker = Node::Create("Blocker", canvas);  // a full-screen, invisible input blocker
  // A clear colour keeps the image out of the draw list but not out of the hit test, which is what
  // lets it block unseen.
  blocker->AddComponent<ui::Image>()->color = Color::Clear();
  auto* group = blocker->AddComponent<ui::CanvasGroup>();
  w.Step();

  // Aims at the place of "Play", but the blocker is the later sibling and covers the screen, so
  // the click ends there.
  testworld::ClickNode(w, canvas->Find("Play"));
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(ui::EventSystem::IsPointerOverUI(At({0, 800})));
  EXPECT_EQ(w.Engine().System<engine::DrawSystem>().List().FindSource("Blocker"), nullptr);  // invisible

  group->SetBlocksRaycasts(false);
  testworld::ClickNode(w, canvas->Find("Play"));
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  // Only the blocker lay at this point, so with it open nothing is hit here, while the centre
  // still has the button.
  EXPECT_FALSE(ui::EventSystem::IsPointerOverUI(At({0, 800})));
  EXPECT_TRUE(ui::EventSystem::IsPointerOverUI(At({})));
}

TEST_F(UiInput, NonInteractableButtonsIgnoreClicks) {
  Node* panel = Box(canvas, "Panel", {}, {800, 800});
  ui::Button* b = MakeButton(panel, "Buy", {});
  b->SetInteractable(false);
  testworld::ClickNode(w, b->GetNode());
  EXPECT_TRUE(clicks.empty());
  // Turning interaction off also changes the tint, without a press being needed.
  EXPECT_EQ(DrawnColor("Buy"), b->disabledColor);

  b->SetInteractable(true);
  auto* group = panel->AddComponent<ui::CanvasGroup>();
  group->SetInteractable(false);
  testworld::ClickNode(w, b->GetNode());
  EXPECT_TRUE(clicks.empty());
  // The button's own switch is on again here; the answer is false because of the group above it.
  // Both have to allow interaction before a click gets through.
  EXPECT_FALSE(b->IsInteractable());

  group->SetInteractable(true);
  testworld::ClickNode(w, b->GetNode());
  EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
  EXPECT_EQ(DrawnColor("Buy"), b->normalColor);
}

// Buttons keep what the groups above them said about interaction; every way a group comes, goes or changes must
// reach that answer.
TEST_F(UiInput, AGroupHoldsItsButtonsBackExactlyWhileItIsLiveAndNotInteractable) {
  // `clicks` is the answer expected both from IsInteractable and from a real click. `waits` marks
  // the case whose result is settled only at the frame's end, so it is not asked at once.
  struct Case {
    const char* what;
    std::function<void(Node* panel, Node* other)> change;
    bool clicks;
    bool waits = false;  // the change takes effect at the frame's end (destruction)
  };
  // The loop below has already put a CanvasGroup on the panel, so the cases that add one there
  // give the node a second group.
  const Case cases[] = {
      {"the panel's group is made not interactable",
       [](Node* panel, Node*) { panel->GetComponent<ui::CanvasGroup>()->SetInteractable(false); }, false},
      {"a live group is made not interactable",
       [](Node* panel, Node*) { panel->AddComponent<ui::CanvasGroup>()->SetInteractable(false); }, false},
      {"and back", [](Node* panel, Node*) {
         auto* g = panel->AddComponent<ui::CanvasGroup>();
         g->SetInteractable(false);
         g->SetInteractable(true);
       },
       true},
      {"a group made not interactable on a switched-off node that is then switched on",
       [](Node* panel, Node*) {
         Node* holder = Node::Create("Holder", panel);
         holder->SetActive(false);
         holder->AddComponent<ui::CanvasGroup>()->SetInteractable(false);
         // The button joins while the group's node is inactive, so the group's refusal has to
         // reach it when the node is switched on, without another SetInteractable call.
         panel->Find("Buy")->SetParent(holder, false);
         holder->SetActive(true);
       },
       false},
      {"a group not interactable is switched off", [](Node* panel, Node*) {
         auto* g = panel->AddComponent<ui::CanvasGroup>();
         g->SetInteractable(false);
         g->SetEnabled(false);
       },
       true},
      {"its node is switched off and on again", [](Node* panel, Node*) {
         panel->AddComponent<ui::CanvasGroup>()->SetInteractable(false);
         panel->SetActive(false);
         panel->SetActive(true);
       },
       false},
      {"a group not interactable elsewhere", [](Node*, Node* other) {
         other->AddComponent<ui::CanvasGroup>()->SetInteractable(false);
       },
       true},
      {"a group not interactable is destroyed", [](Node* panel, Node*) {
         auto* g = panel->AddComponent<ui::CanvasGroup>();
         engine::Destroy(g);
         // The group still exists until the frame's end, so the call is valid, but a group on its
         // way out must not leave the button held back after it is gone.
         g->SetInteractable(false);
       },
       true, true},
      {"one of two groups gives way", [](Node* panel, Node*) {
         panel->AddComponent<ui::CanvasGroup>()->SetInteractable(false);
         Node* inner = Node::Create("Inner", panel);
         auto* g = inner->AddComponent<ui::CanvasGroup>();
         g->SetInteractable(false);
         panel->Find("Buy")->SetParent(inner, false);
         // The inner group now allows interaction, but the one on the panel still refuses: giving
         // way in one place must not lift the other's hold.
         g->SetInteractable(true);
       },
       false},
  };
  for (const Case& c : cases) {
    clicks.clear();
    Node* panel = Box(canvas, "Panel", {}, {800, 800});
    panel->AddComponent<ui::CanvasGroup>();
    ui::Button* b = MakeButton(panel, "Buy", {});
    // The panel ends at 400 and this box starts at 550, so it cannot cover the button in any case.
    Node* other = Box(canvas, "Other", {0, 600}, {100, 100});
    w.Step();
    // Makes the button work out its answer before the change, so the later checks can catch a kept
    // answer that was not renewed.
    EXPECT_TRUE(b->IsInteractable()) << c.what;
    c.change(panel, other);
    if (!c.waits) {
      EXPECT_EQ(b->IsInteractable(), c.clicks) << c.what << ", asked at once";
    }
    w.Step();
    testworld::ClickNode(w, b->GetNode());
    EXPECT_EQ(clicks.size(), c.clicks ? 1u : 0u) << c.what;
    EXPECT_EQ(b->IsInteractable(), c.clicks) << c.what;
    engine::Destroy(panel);
    engine::Destroy(other);
    w.Step();
  }
}

TEST_F(UiInput, EnterAndExitFollowTheSubtreeUnderTheFinger) {
  std::vector<std::string> log;
  ui::Button* b = MakeButton(canvas, "Button", {});
  b->GetNode()->AddComponent<HoverProbe>(&log);
  Node* caption = Node::Create("Caption", b->GetNode());
  caption->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{50, 50});
  caption->AddComponent<ui::Label>("GO");
  caption->AddComponent<HoverProbe>(&log);

  Down(At({}));  // on the caption: both it and its button are entered
  // The caption comes first: enters run from the node under the finger up through its parents.
  EXPECT_EQ(log, (std::vector<std::string>{"Caption:enter", "Button:enter"}));
  Move(At({80, 0}));  // onto the button's own image: only the caption is left
  EXPECT_EQ(log.back(), "Caption:exit");
  // A third entry and no more, so the button was neither left nor entered again while the finger
  // stayed within its subtree.
  EXPECT_EQ(log.size(), 3u);
  Move(At({0, 300}));
  EXPECT_EQ(log.back(), "Button:exit");
  Move(At({80, 0}));
  EXPECT_EQ(log.back(), "Button:enter");
  Up(At({80, 0}));  // a lifted finger hovers nothing
  EXPECT_EQ(log.back(), "Button:exit");
  EXPECT_EQ(log.size(), 6u);
  // Pressed on the caption and released on the button's own image: both lead to the same button,
  // and leaving it in between does not matter.
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
}

TEST_F(UiInput, ListenersCanCloseTheirPopupRebindAndDieWithTheirOwner) {
  Node* popup = Box(canvas, "Popup", {}, {800, 800});
  ui::Button* close = MakeButton(popup, "Close", {});
  // Runs after the listener that records the name and switches off the button's own node while its
  // click is still being handled.
  close->onClick.AddListener([popup] { popup->SetActive(false); });
  testworld::ClickNode(w, close->GetNode());
  EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
  // The button went inactive in the middle of the click and must not be left in its pressed state.
  EXPECT_FALSE(close->IsPointerDown());
  EXPECT_FALSE(ui::EventSystem::IsPointerOverUI(At({})));
  popup->SetActive(true);

  // A handler that replaces the button's listeners takes effect from the next click.
  clicks.clear();
  // This also drops the listener that MakeButton added, so from here on `clicks` holds just what
  // the new ones record.
  close->onClick.RemoveAllListeners();
  close->onClick.AddListener([this, close] {
    clicks.push_back("first");
    // Removes the listener that is running. The next line still uses its captures, so the event
    // has to keep the running function alive until it returns.
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([this] { clicks.push_back("second"); });
  });
  testworld::ClickNode(w, close->GetNode());
  testworld::ClickNode(w, close->GetNode());
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));

  // A listener owned by a component is dropped once that component is destroyed.
  clicks.clear();
  close->onClick.RemoveAllListeners();
  std::vector<std::string> log;
  // Any component would do as owner; the probe is used for its lifetime, not for what it logs.
  auto* owner = popup->AddComponent<HoverProbe>(&log);
  close->onClick.AddListener(owner, [this] { clicks.push_back("owned"); });
  testworld::ClickNode(w, close->GetNode());
  engine::Destroy(owner);
  w.Step();
  // Counted before another click, so the listener must be gone, or at least not counted, without
  // an invocation to clear it out.
  EXPECT_EQ(close->onClick.ListenerCount(), 0);
  testworld::ClickNode(w, close->GetNode());
  EXPECT_EQ(clicks, std::vector<std::string>{"owned"});
}

// A 400-wide slider centred on the screen: x 340 (min) to 740 (max).
class UiSlider : public UiInput {
 protected:
  UiSlider() {
    Node* n = Box(canvas, "Volume", {}, {400, 40});
    slider = n->AddComponent<ui::Slider>();
    Node* fill = Node::Create("Fill", n);
    slider->fillImage = fill->AddComponent<ui::Image>();
    Node* handle = Box(n, "Handle", {}, {40, 60});
    // The slider moves the handle through this Rect, and shows its value through the fill image's
    // fill amount.
    slider->handleRect = handle->GetComponent<ui::Rect>();
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  // Takes an absolute x on the slider's middle line, unlike At, which takes an offset from the
  // centre.
  static Vector2 X(float x) { return {x, 960}; }

  ui::Slider* slider = nullptr;
  std::vector<float> values;
};

TEST_F(UiSlider, PressingAndDraggingSetsTheValueAndNotifiesEachChange) {
  // (440 - 340) / 400 gives 0.25, and 640 gives 0.75. At 900 the result would be 1.4, so it is
  // held at 1.
  Down(X(440));
  Move(X(640));
  Move(X(640));  // no change, no notification
  Move(X(900));  // past the end: clamped
  Up(X(900));
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->fillImage->FillAmount(), 1.0f);
  // The handle is placed by its anchor, which equals the value as a share of the width, so its
  // centre ends at x 740 when the slider is full.
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1.0f);
  EXPECT_NEAR(ui::ScreenRectOf(slider->handleRect->GetNode()).Center().x, 740, 1e-3);

  // A move and the release that arrive in the same frame still land.
  values.clear();
  Down(X(440));
  // Queued without a frame, so it shares one with the release; the slider must take the 0.5 before
  // it lets go.
  In().FingerMove(0, X(540));
  Up(X(540));
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f}));

  // Dragging off the slider's rect keeps control of it.
  values.clear();
  // The value is already 0.5 from the steps above, so this press changes nothing. The one value
  // recorded below comes from the drag.
  Down(X(540));
  // Far above or below the slider's 40 units of height, but x still counts: 340 is the minimum and
  // gives 0.
  Move({340, 1500});
  Up({340, 1500});
  EXPECT_EQ(values, (std::vector<float>{0.0f}));
}

TEST_F(UiSlider, SetValueClampsAndNotifiesOnChangeOnlyWithoutNotifyNeverDoes) {
  slider->SetValueWithoutNotify(0.4f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
  EXPECT_FLOAT_EQ(slider->fillImage->FillAmount(), 0.4f);
  slider->SetValue(0.4f);
  // 5 is held at the maximum, 1, and notifies once. The call before it repeated the current value
  // and so must stay silent.
  slider->SetValue(5);
  EXPECT_EQ(values, std::vector<float>{1.0f});
  // NaN is refused with a log message and the old value stays; no range check can catch it,
  // because every comparison with NaN is false.
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  EXPECT_EQ(w.Log().Count("Slider on 'Volume': value is not a finite number"), 1);

  values.clear();
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  // Changing the range keeps the value at 1 rather than its share of the width, so the normalized
  // value drops from 1 to 1 / 10.
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.1f);
  Down(X(444));  // 2.6 of 10 rounds to 3
  Up(X(444));
  EXPECT_EQ(values, std::vector<float>{3.0f});
  // A reversed range is refused as a whole: the maximum stays 10 and one message is logged.
  slider->SetRange(5, 2);
  EXPECT_FLOAT_EQ(slider->MaxValue(), 10);
  EXPECT_EQ(w.Log().Count("minimum is above maximum"), 1);
}

TEST_F(UiSlider, ANonInteractableSliderIgnoresThePointer) {
  slider->SetInteractable(false);
  Down(X(440));
  Move(X(640));
  Up(X(640));
  // The press would have given 0.25 and the move 0.75, so an empty list shows that neither reached
  // the value.
  EXPECT_TRUE(values.empty());
  EXPECT_FLOAT_EQ(slider->Value(), 0);
}

}  // namespace
