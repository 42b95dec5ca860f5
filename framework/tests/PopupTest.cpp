/*
 * Drives a popup service through opening, closing, hiding and destroying popups, and checks which
 * popups count as open, where the shared mask node sits and what gets announced. Service builds
 * the scene: it registers templates under the popups' names, creates a main and a sub layer, adds
 * the PopupManager and records OnPopupChanged in `changes`. It has to exist before the first Show,
 * which relies on those templates and layers. Tests then call the popups' static Show, Dismiss and
 * HidePopup, and advance the clock past an animation before they check its end state. ParkedIn and
 * RaisedIn name the two mask positions they compare against.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Mask/Mask.h"
#include "framework/Popup/PopupManager.h"
#include "framework/Popup/PopupOf.h"
#include "tests/support/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/server/OnOpacityMaskChanged.h"
#include "framework/server/OnOpenPopupsChanged.h"
#include "framework/server/Server.h"

using engine::Node;
using Nubrix::Framework::BasePopup;
using Nubrix::Framework::Callback;
using Nubrix::Framework::PopupManager;
using Nubrix::Framework::PopupOf;

namespace {

// The name of each class matters: PopupName() gives the template path, as in "Popups/TestA", and
// the key in popupsDict, as in "TestA".
class TestA : public PopupOf<TestA> {};                      // animated panel
class TestB : public PopupOf<TestB> {};                      // animated panel
class TestPlain : public PopupOf<TestPlain> {};              // no panel, no outro: closes at once
class TestOutro : public PopupOf<TestOutro> {};              // no panel, outro wait
class TestMissing : public PopupOf<TestMissing> {};          // no template
class TestNoComponent : public PopupOf<TestNoComponent> {};  // a template without the popup on it
class TestOverlay : public PopupOf<TestOverlay> {            // ignoreMaskClose, animated panel
 public:
  // Counts the calls made when the overlay is left on top by another popup's close. Its own
  // opening and closing must not add to it.
  int activeCalls = 0;
  void OnActiveInHierarchy() override { ++activeCalls; }
};
class TestQuickOverlay : public PopupOf<TestQuickOverlay> {  // ignoreMaskClose, closes at once
 public:
  int activeCalls = 0;
  void OnActiveInHierarchy() override { ++activeCalls; }
};
class SubA : public PopupOf<SubA> {};              // placed in the sub layer
class SubOverlay : public PopupOf<SubOverlay> {};  // placed in the sub layer, ignoreMaskClose
// The using-declarations sit in the public section so that a test can call the delay methods
// directly on the popup.
class TestDelays : public PopupOf<TestDelays> {
 public:
  using BasePopup::DelayCallback;
  using BasePopup::DelayCallbackEndOfFrame;
  using BasePopup::DelayCallbackRealTime;
};

// The alpha is neither 0 nor 1, so a mask that was cleared and then restored must come back to
// exactly 0.7.
constexpr engine::Color kMaskColor{0, 0, 0, 0.7f};

// Picks the close path: a panel closes with an animation, an outro alone waits, and the default
// with neither closes inside Dismiss.
struct Config {
  bool panel = false;
  bool ignoreMask = false;
  bool outro = false;
};

// Builds the popup directly under `parent` without telling the service, so it serves as a template
// body, as design-time content and as a stray the service does not know. The Content child gives
// the mask something to be behind or over.
template <class P>
P* MakePopup(Node* parent, const std::string& name, Config c) {
  Node* root = Node::Create(name, parent);
  Node* content = Node::Create("Content", root);
  P* p = root->AddComponent<P>();
  p->ignoreMaskClose = c.ignoreMask;
  p->isOutro = c.outro;
  // Without a panel bgScale stays unset, so PanelScale may only be used on popups made with panel
  // = true.
  if (c.panel) {
    p->isScaleBG = true;
    p->bgScale = content;
  }
  return p;
}

// The lambda keeps its own copy of `c`, because it runs at a later Show, after this call has
// returned.
template <class P>
void RegisterPopup(Config c) {
  engine::Resources::RegisterTemplate("Popups/" + P::PopupName(),
                                      [c](Node* parent) { return MakePopup<P>(parent, P::PopupName(), c)->GetNode(); });
}

struct Options {
  // Design-time content of the main layer (the service node) and of the sub layer.
  std::function<void(Node* service, Node* sub)> place = {};
  // When false, no "Popups/MaskClose" template is registered and the service has to run without a
  // mask.
  bool maskTemplate = true;
  bool groupElsewhere = false;  // Group set to a node outside both layers
};

// A popup service in a fresh world, with the test popups' templates and a record of OnPopupChanged.
struct Service {
  // Declared first so that the world exists before the nodes made in the constructor and is
  // destroyed after the other members.
  testworld::TestWorld w;
  Node* service = nullptr;
  Node* sub = nullptr;
  Node* elsewhere = nullptr;
  PopupManager* pm = nullptr;
  // An opened popup is recorded as itself, even when shown again while open. A finished close is
  // recorded as nullptr, or as the overlay that it leaves on top.
  std::vector<BasePopup*> changes;

  // TestMissing, SubA and SubOverlay get no template here. The first must fail to open, and the
  // other two can only come from nodes that `place` puts in the sub layer.
  explicit Service(Options o = {}) {
    RegisterPopup<TestA>({.panel = true});
    RegisterPopup<TestB>({.panel = true});
    RegisterPopup<TestPlain>({});
    RegisterPopup<TestOutro>({.outro = true});
    RegisterPopup<TestOverlay>({.panel = true, .ignoreMask = true});
    RegisterPopup<TestQuickOverlay>({.ignoreMask = true});
    RegisterPopup<TestDelays>({});
    engine::Resources::RegisterTemplate("Popups/TestNoComponent",
                                        [](Node* parent) { return Node::Create("TestNoComponent", parent); });
    if (o.maskTemplate)
      engine::Resources::RegisterTemplate("Popups/MaskClose", [](Node* parent) {
        Node* mask = Node::Create("MaskClose", parent);
        mask->AddComponent<engine::ui::Image>()->color = kMaskColor;
        mask->AddComponent<Nubrix::Framework::Mask>();
        return mask;
      });
    w.Engine().Build([&] {
      Node* root = Node::Create("UI");
      service = Node::Create("PopupManager", root);
      sub = Node::Create("SubPopups", root);
      elsewhere = Node::Create("Elsewhere", root);
      // Runs before the PopupManager is added, so the placed popups are already children of the
      // layers when the service registers them.
      if (o.place) o.place(service, sub);
      pm = service->AddComponent<PopupManager>();
      // Has to be set inside the build callback: placed sub-layer popups turn up in popupsDict, so
      // the service reads this field after the assignment.
      pm->subPopupManager = sub;
      if (o.groupElsewhere) pm->Group = elsewhere;
      return root;
    });
    // The callback captures `this`, so a Service must stay at the address where it was
    // constructed.
    pm->OnPopupChanged.Add(Callback<BasePopup*>::Keyed(this, [this](BasePopup* p) { changes.push_back(p); }));
  }

  // Null until a popup that takes the mask has opened, and null again once the popup holding it is
  // destroyed.
  Node* Mask() const { return pm->maskCloseRef.Get(); }
  // The mask sits, inactive, behind the content of `holder`.
  bool ParkedIn(const Node* holder) const {
    Node* m = Mask();
    return m && m->Parent() == holder && m->SiblingIndex() == 0 && !m->ActiveSelf();
  }
  // The mask sits, active, over the content of `holder`.
  bool RaisedIn(const Node* holder) const {
    Node* m = Mask();
    return m && m->Parent() == holder && m->SiblingIndex() == holder->ChildCount() - 1 && m->ActiveSelf();
  }
  static float PanelScale(const BasePopup* p) { return p->bgScale->LocalScale().x; }
};

// Needs a node with a parent. The last sibling is the top popup of its layer.
bool IsLast(const Node* n) { return n->SiblingIndex() == n->Parent()->ChildCount() - 1; }

// What the game derives "taps score now" from: every way a popup opens or stops being open reaches the service.
TEST(PopupTest, TheServiceKnowsWhichPopupsAreOpenAndAnnouncesEveryChange) {
  Service s;
  // Counts OnOpenPopupsChanged, which differs from the OnPopupChanged record in Service: showing
  // an open popup again does not count here but is recorded there, and HidePopup counts here but
  // is not recorded there.
  int changes = 0;
  Node* listener = Node::Create("listener");
  Nubrix::Framework::Server::Get<Nubrix::Framework::OnOpenPopupsChanged>().AddListener(
      Callback<>::Keyed(listener, [&changes] { ++changes; }));
  TestA* a = TestA::Show();
  EXPECT_TRUE(s.pm->IsOpen(a));
  EXPECT_TRUE(s.pm->AnyOpenPausingGameplay());
  EXPECT_EQ(changes, 1);
  TestA::Show();  // shown again while open: nothing changes
  EXPECT_EQ(changes, 1);
  TestPlain* plain = TestPlain::Show();
  TestA::Dismiss();  // still animating its close, but no longer open
  EXPECT_FALSE(s.pm->IsOpen(a));
  EXPECT_TRUE(s.pm->AnyOpenPausingGameplay());
  TestPlain::HidePopup();
  EXPECT_FALSE(s.pm->IsOpen(plain));
  EXPECT_FALSE(s.pm->AnyOpenPausingGameplay());
  // One each for A opening, the plain popup opening, A's Dismiss and the plain popup's HidePopup.
  // The second Show of A added none.
  EXPECT_EQ(changes, 4);

  // A popup that handles input itself is open without pausing gameplay.
  TestB* b = TestB::Show();
  b->pausesGameplay = false;
  EXPECT_TRUE(s.pm->IsOpen(b));
  EXPECT_FALSE(s.pm->AnyOpenPausingGameplay());
  b->pausesGameplay = true;
  s.pm->DestroyPopup(b);
  EXPECT_FALSE(s.pm->AnyOpenPausingGameplay());
  // B's opening and its destruction while open bring the count from 4 to 6. Switching
  // pausesGameplay changes the answer of AnyOpenPausingGameplay but announces nothing.
  EXPECT_EQ(changes, 6);
  TestA::Dismiss();  // not open: nothing to announce
  EXPECT_EQ(changes, 6);
}

TEST(PopupTest, RegistersThePlacedPopupsOfBothLayersInactiveAndTheLastServiceWins) {
  Service s({.place = [](Node* service, Node* sub) {
    MakePopup<TestB>(service, "Placed", {});
    Node::Create("Backdrop", service);  // no popup: left alone
    MakePopup<SubA>(sub, "SubA", {});
  }});
  EXPECT_EQ(PopupManager::Instance.Get(), s.pm);
  EXPECT_EQ(s.pm->Group.Get(), s.service);
  // Placed popups are keyed by node name, so the TestB component is found under "Placed". Backdrop
  // has no popup component and gets no entry.
  ASSERT_EQ(s.pm->popupsDict.size(), 2u);
  Node* placed = s.pm->popupsDict.at("Placed").Get();
  Node* subA = s.pm->popupsDict.at("SubA").Get();
  EXPECT_FALSE(placed->ActiveSelf());
  EXPECT_FALSE(placed->GetComponent<TestB>()->isSubPopup);
  EXPECT_FALSE(subA->ActiveSelf());
  EXPECT_TRUE(subA->GetComponent<SubA>()->isSubPopup);
  EXPECT_TRUE(s.service->Find("Backdrop")->ActiveSelf());
  EXPECT_EQ(s.pm->GetLastPopup(), nullptr);  // the last child carries no popup

  // The popup placed in the sub layer opens from its cache as the top of its layer, taking the mask.
  SubA* a = SubA::Show();
  // SubA has no registered template, so a non-null result can only come from the node cached under
  // "SubA".
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetNode(), subA);
  EXPECT_TRUE(s.ParkedIn(subA));

  PopupManager* second = nullptr;
  s.w.Engine().Build([&] {
    Node* n = Node::Create("SecondService");
    second = n->AddComponent<PopupManager>();
    second->subPopupManager = Node::Create("SecondSub", n);
    return n;
  });
  EXPECT_EQ(PopupManager::Instance.Get(), second);
}

TEST(PopupTest, FirstOpenMakesThePopupUnderTheGroupAndReopeningReusesItOnTop) {
  Service s;
  TestA* a = TestA::Show();
  ASSERT_NE(a, nullptr);
  Node* node = a->GetNode();
  EXPECT_EQ(node->Parent(), s.service);
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_EQ(TestA::Instance.Get(), a);
  EXPECT_EQ(s.pm->popupsDict.at("TestA").Get(), node);
  EXPECT_TRUE(s.ParkedIn(node));  // the first popup makes the mask
  EXPECT_EQ(s.changes, std::vector<BasePopup*>{a});

  TestA::Dismiss();
  // Instance is cleared by Dismiss itself, while the node stays active until the closing animation
  // ends.
  EXPECT_EQ(TestA::Instance.Get(), nullptr);
  // A panel takes 0.75 s to open or close, so 0.8 s is enough to finish either.
  s.w.Advance(0.8);
  EXPECT_FALSE(node->ActiveSelf());
  TestB* b = TestB::Show();
  EXPECT_EQ(s.pm->GetLastPopup(), b);
  EXPECT_TRUE(s.ParkedIn(b->GetNode()));

  EXPECT_EQ(TestA::Show(), a);  // same component, same node
  EXPECT_TRUE(IsLast(node));
  EXPECT_EQ(s.pm->GetLastPopup(), a);
  EXPECT_TRUE(s.ParkedIn(node));
  // Only A and B: reopening made no second node, and the mask is a child of a popup rather than of
  // the layer.
  EXPECT_EQ(s.service->ChildCount(), 2);
}

TEST(PopupTest, ShowingAnOpenPopupKeepsItsPlaceReplacesOnCloseAndRestartsThePanel) {
  Service s;
  int first = 0, second = 0;
  TestA* a = TestA::Show([&] { ++first; });
  TestB* b = TestB::Show();
  s.w.Advance(0.4);
  // The panel grows linearly from 0.25 to 1 in 0.75 s, so after 0.4 s it is at about 0.25 + 0.75 *
  // 0.4 / 0.75 = 0.65. That is far enough from 0.25 for the restart below to show.
  EXPECT_GT(Service::PanelScale(a), 0.5f);

  EXPECT_EQ(TestA::Show([&] { ++second; }), a);
  EXPECT_TRUE(IsLast(b->GetNode()));  // no CreatePopup: A was not raised
  EXPECT_FLOAT_EQ(Service::PanelScale(a), 0.25f);
  EXPECT_FLOAT_EQ(a->canvasGroup->GetAlpha(), 0.0f);
  // The repeated Show is recorded a second time although A did not move to the top.
  EXPECT_EQ(s.changes, (std::vector<BasePopup*>{a, b, a}));
  s.w.Advance(0.76);
  EXPECT_FLOAT_EQ(Service::PanelScale(a), 1.0f);

  a->ButtonClose();
  a->ButtonClose();  // already closed, and the callback ran
  // The second Show replaced the close callback instead of adding to it, so only the newer one
  // runs, and only for the first ButtonClose.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(PopupTest, OpeningGrowsAndFadesInThePanelOnRealTime) {
  Service s;
  engine::Time::SetTimeScale(0);
  TestA* a = TestA::Show();
  ASSERT_TRUE(a->canvasGroup);
  // The template adds no CanvasGroup, so the popup code supplies it, and there must be exactly one
  // for the fade to act on.
  EXPECT_EQ(a->GetNode()->GetComponents<engine::ui::CanvasGroup>().size(), 1u);
  EXPECT_FLOAT_EQ(Service::PanelScale(a), 0.25f);
  s.w.Advance(0.375);
  // 0.375 s is half of the 0.75 s opening: the scale is 0.25 + 0.75 * 0.5 = 0.625 and the alpha
  // 0.5.
  EXPECT_NEAR(Service::PanelScale(a), 0.625f, 1e-3);  // linear
  EXPECT_NEAR(a->canvasGroup->GetAlpha(), 0.5f, 1e-3);
  EXPECT_NEAR(a->AlphaValue(), 0.5f, 1e-3);
  s.w.Advance(0.4);
  EXPECT_FLOAT_EQ(Service::PanelScale(a), 1.0f);
  EXPECT_FLOAT_EQ(a->canvasGroup->GetAlpha(), 1.0f);
}

// With the game's time scale at 0: every close still ends on real time.
TEST(PopupTest, TheThreeClosePathsAndTheirTimings) {
  struct Case {
    const char* name;
    std::function<BasePopup*()> show;
    std::function<void()> dismiss;
    double closeSeconds;  // 0: inside Dismiss, without raising the mask
  };
  const Case cases[] = {
      {"panel", [] { return TestA::Show(); }, [] { TestA::Dismiss(); }, 0.75},
      {"no panel, no outro", [] { return TestPlain::Show(); }, [] { TestPlain::Dismiss(); }, 0},
      {"no panel, outro", [] { return TestOutro::Show(); }, [] { TestOutro::Dismiss(); }, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service s;
    TestB::Show();  // a popup below, so the closing one is not alone
    BasePopup* p = c.show();
    ASSERT_NE(p, nullptr);
    Node* node = p->GetNode();
    // Lets the opening animations finish first, so that the timings below measure the close alone.
    s.w.Advance(1);
    engine::Time::SetTimeScale(0);
    s.changes.clear();

    c.dismiss();
    if (c.closeSeconds == 0) {
      EXPECT_FALSE(node->ActiveSelf());
      EXPECT_FALSE(p->IsClosing());
    } else {
      EXPECT_TRUE(p->IsClosing());
      EXPECT_TRUE(s.RaisedIn(node));
      // Checks a window of 0.03 s on both sides of the expected end. For the panel that is 0.72 s,
      // still active and raised, then 0.78 s, closed.
      s.w.Advance(c.closeSeconds - 0.03);
      EXPECT_TRUE(node->ActiveSelf());
      EXPECT_TRUE(s.RaisedIn(node));
      // OnPopupChanged fires when the close ends, not at Dismiss, whereas the service's IsOpen
      // already turns false at Dismiss.
      EXPECT_TRUE(s.changes.empty());
      s.w.Advance(0.06);
      EXPECT_FALSE(node->ActiveSelf());
    }
    // A closed popup moves to the bottom of its layer, which leaves B as the last child.
    EXPECT_EQ(node->SiblingIndex(), 0);
    EXPECT_FALSE(s.Mask()->ActiveSelf());
    EXPECT_TRUE(s.ParkedIn(s.pm->popupsDict.at("TestB").Get()));  // the popup left on top holds it again
    // The popup left on top is B, which is no overlay, so the close is reported as nullptr.
    EXPECT_EQ(s.changes, std::vector<BasePopup*>{nullptr});
    if (p->bgScale) {
      // A closed panel rests at scale 0, not at the 0.25 from which an opening starts.
      EXPECT_FLOAT_EQ(Service::PanelScale(p), 0.0f);
      EXPECT_FLOAT_EQ(p->canvasGroup->GetAlpha(), 0.0f);
    }
  }
}

// B opens last and closes at once; where does the mask go?
TEST(PopupTest, AfterACloseTheMaskGoesToTheTopPopupOfTheSubLayerElseOfTheMainLayer) {
  struct Case {
    const char* name;
    std::function<void(Node*, Node*)> place;
    bool overlayOpen;
    // Name of the node that must hold the mask once the last popup has closed.
    const char* holder;
  };
  const Case cases[] = {
      {"empty sub layer", {}, false, "TestA"},
      {"closed popup in the sub layer", [](Node*, Node* sub) { MakePopup<SubA>(sub, "SubA", {}); }, false, "SubA"},
      {"plain nodes of the sub layer are skipped",  // they do not clear the holder found in the main layer
       [](Node*, Node* sub) {
         // Neither child of the sub layer can take the mask: the overlay ignores it and Decoration
         // has no popup. The search result from the main layer, TestA, has to survive both.
         MakePopup<SubOverlay>(sub, "SubOverlay", {.ignoreMask = true});
         Node::Create("Decoration", sub);
       },
       false, "TestA"},
      {"only overlays in the sub layer",
       [](Node*, Node* sub) { MakePopup<SubOverlay>(sub, "SubOverlay", {.ignoreMask = true}); }, false, "TestA"},
      {"an open overlay on top keeps the sub layer out", [](Node*, Node* sub) { MakePopup<SubA>(sub, "SubA", {}); },
       true, "TestA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service s({.place = c.place});
    TestA::Show();
    if (c.overlayOpen) TestOverlay::Show();
    // Closes within Dismiss, so no time needs to pass. It drops to index 0, and the main layer is
    // then TestPlain, TestA and, if it was opened, TestOverlay.
    TestPlain* b = TestPlain::Show();
    ASSERT_TRUE(s.ParkedIn(b->GetNode()));
    TestPlain::Dismiss();
    Node* holder = s.Mask()->Parent();
    // In the "SubA" case the holder was never opened: a popup in the sub layer is preferred even
    // while its node is inactive.
    EXPECT_EQ(holder->GetName(), c.holder);
    EXPECT_TRUE(s.ParkedIn(holder));
  }
}

TEST(PopupTest, ASubLayerPopupThatClosesKeepsTheMaskOverAnOpenMainPopup) {
  Service s({.place = [](Node*, Node* sub) { MakePopup<SubA>(sub, "SubA", {}); }});
  TestA* a = TestA::Show();
  SubA* sa = SubA::Show();
  EXPECT_TRUE(s.ParkedIn(sa->GetNode()));
  SubA::Dismiss();
  EXPECT_FALSE(sa->GetNode()->ActiveSelf());
  // SubA is closed but still the top popup of the sub layer, and that layer comes before the main
  // one, so the mask does not go back to A.
  EXPECT_TRUE(s.ParkedIn(sa->GetNode()));
  EXPECT_TRUE(a->GetNode()->ActiveSelf());
}

TEST(PopupTest, OverlaysNeverTakeTheMaskAndAreReportedWhileLeftOnTop) {
  Service s;
  TestA* a = TestA::Show();
  Node* an = a->GetNode();
  TestOverlay* o = TestOverlay::Show();
  EXPECT_TRUE(s.ParkedIn(an));

  TestOverlay::Dismiss();  // its animated close still raises the mask, over A
  EXPECT_TRUE(s.RaisedIn(an));
  s.w.Advance(0.8);
  EXPECT_TRUE(s.ParkedIn(an));
  EXPECT_EQ(s.changes, (std::vector<BasePopup*>{a, o, nullptr}));  // A on top is no overlay
  // Neither opening the overlay nor closing it calls its own hook.
  EXPECT_EQ(o->activeCalls, 0);

  TestOverlay::Show();
  EXPECT_TRUE(s.ParkedIn(an));
  TestB* b = TestB::Show();
  EXPECT_TRUE(s.ParkedIn(b->GetNode()));
  s.changes.clear();
  TestB::Dismiss();
  s.w.Advance(0.8);
  // B's close leaves the open overlay as the last child, so the announcement carries the overlay
  // instead of nullptr and its hook runs once.
  EXPECT_EQ(s.changes, std::vector<BasePopup*>{o});
  EXPECT_EQ(o->activeCalls, 1);
  EXPECT_TRUE(s.ParkedIn(an));  // the holder below the overlay
}

TEST(PopupTest, AnOverlayThatClosesAtOnceIsNotTakenForTheOverlayLeftOnTop) {
  Service s;
  TestQuickOverlay* q = TestQuickOverlay::Show();
  TestQuickOverlay::Dismiss();
  EXPECT_FALSE(q->GetNode()->ActiveSelf());
  // As the only child, the popup is still last in its layer after moving to index 0. Only its
  // closed state tells the service that it is not an overlay left on top.
  EXPECT_EQ(q->activeCalls, 0);
  EXPECT_EQ(s.changes, (std::vector<BasePopup*>{q, nullptr}));
}

TEST(PopupTest, TheFirstPopupEverClosedMayIgnoreTheMaskBeforeOneExists) {
  Service s;
  TestOverlay* o = TestOverlay::Show();
  // An overlay does not cause the mask to be made, so the animated close below finds none to raise
  // and must still finish without an error line.
  EXPECT_EQ(s.Mask(), nullptr);
  TestOverlay::Dismiss();
  s.w.Advance(0.8);
  EXPECT_FALSE(o->GetNode()->ActiveSelf());
  EXPECT_FALSE(o->IsClosing());
  EXPECT_EQ(s.Mask(), nullptr);
  EXPECT_EQ(s.changes, (std::vector<BasePopup*>{o, nullptr}));
  EXPECT_TRUE(s.w.Log().Texts(engine::LogLevel::Error).empty());
}

TEST(PopupTest, WithoutAHolderTheMaskStaysInThePopupThatClosed) {
  // Popups are now created under Elsewhere, which is neither of the two layers searched for a
  // holder. The search finds nothing and the mask is parked where it is.
  Service s({.groupElsewhere = true});
  TestA* a = TestA::Show();
  Node* node = a->GetNode();
  EXPECT_EQ(node->Parent(), s.elsewhere);
  TestA::Dismiss();
  s.w.Advance(0.8);
  EXPECT_TRUE(s.ParkedIn(node));
  EXPECT_EQ(node->SiblingIndex(), 0);
}

TEST(PopupTest, HidePopupParksAtOnceWithoutTouchingOrderOrMask) {
  Service s;
  TestA* a = TestA::Show();
  TestB* b = TestB::Show();
  s.changes.clear();
  TestA::HidePopup();
  EXPECT_FALSE(a->GetNode()->ActiveSelf());
  EXPECT_EQ(TestA::Instance.Get(), nullptr);
  // A was opened first and so was already at index 0, with B above it. HidePopup leaves that order
  // as it is.
  EXPECT_EQ(a->GetNode()->SiblingIndex(), 0);
  EXPECT_TRUE(IsLast(b->GetNode()));
  EXPECT_TRUE(s.ParkedIn(b->GetNode()));
  EXPECT_TRUE(s.changes.empty());

  TestA::HidePopup();  // not open: nothing
  // HidePopup cleared Instance, so neither call has a popup to act on and nothing is announced.
  TestA::Dismiss();
  EXPECT_TRUE(s.changes.empty());
  // Long enough for the interrupted opening animation to have ended; it must not bring the node
  // back.
  s.w.Advance(1);
  EXPECT_FALSE(a->GetNode()->ActiveSelf());
}

TEST(PopupTest, DestroyPopupForgetsItAndTheNextShowMakesItAgain) {
  Service s;
  TestA* a = TestA::Show();
  Node* first = a->GetNode();
  TestA::Dismiss();
  s.w.Advance(0.8);
  // A closed popup that is alone in its layer still holds the mask, so destroying it takes the
  // mask along.
  ASSERT_TRUE(s.ParkedIn(first));
  s.pm->DestroyPopup(a);
  // The cache entry is gone as soon as the call returns. The child count is checked only after a
  // step, in which the destruction takes effect.
  EXPECT_EQ(s.pm->popupsDict.count("TestA"), 0u);
  s.w.Step();
  EXPECT_EQ(s.service->ChildCount(), 0);
  EXPECT_EQ(s.Mask(), nullptr);  // it was inside

  TestB* b = TestB::Show();
  EXPECT_TRUE(s.ParkedIn(b->GetNode()));  // made again
  TestA* again = TestA::Show();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(s.service->ChildCount(), 2);

  // A node renamed after it was made is still found.
  b->GetNode()->SetName("Renamed");
  // The popup must be found by its node, not by its current name: the key is still "TestB" while
  // the node is called "Renamed".
  s.pm->DestroyPopup(b);
  EXPECT_EQ(s.pm->popupsDict.count("TestB"), 0u);
  s.w.Step();
  EXPECT_EQ(s.service->ChildCount(), 1);

  // A popup the service never made is not destroyed.
  TestB* stray = MakePopup<TestB>(s.elsewhere, "Stray", {.ignoreMask = true});
  s.pm->DestroyPopup(stray);
  s.w.Step();
  EXPECT_NE(s.elsewhere->Find("Stray"), nullptr);
  EXPECT_TRUE(s.w.Log().Contains("'Stray' is not a known popup"));
}

TEST(PopupTest, AMissingTemplateIsAnEngineErrorAndOpensNothing) {
  Service s;
  EXPECT_EQ(TestMissing::Show(), nullptr);
  EXPECT_TRUE(s.w.Log().Contains("Popups/TestMissing"));
  EXPECT_EQ(TestMissing::Instance.Get(), nullptr);
  EXPECT_EQ(s.pm->popupsDict.count("TestMissing"), 0u);
  // With no instance set, Dismiss has nothing to close and must not announce anything.
  TestMissing::Dismiss();

  // Here the template exists but its node lacks the component. Show has to return null as it does
  // for a missing template.
  EXPECT_EQ(TestNoComponent::Show(), nullptr);
  EXPECT_TRUE(s.w.Log().Contains("has no TestNoComponent"));
  EXPECT_TRUE(s.changes.empty());
}

TEST(PopupTest, AMissingMaskTemplateLeavesPopupsWorkingWithoutAMask) {
  Service s({.maskTemplate = false});
  TestA* a = TestA::Show();
  ASSERT_NE(a, nullptr);
  // The mask is requested when A opens. The failure is logged, and both the opening and the later
  // animated close carry on without one.
  EXPECT_TRUE(s.w.Log().Contains("Popups/MaskClose"));
  EXPECT_EQ(s.Mask(), nullptr);
  TestA::Dismiss();
  s.w.Advance(0.8);
  EXPECT_FALSE(a->GetNode()->ActiveSelf());
  EXPECT_EQ(s.changes, (std::vector<BasePopup*>{a, nullptr}));
}

// Opening a popup again while its close animation runs.
TEST(PopupTest, ReopeningWhileClosingCancelsTheCloseAndParksTheMaskUnderItsHolder) {
  struct Case {
    const char* name;
    bool overlay;  // the reopened popup ignores the mask; A below holds it
  };
  for (Case c : {Case{"holds the mask", false}, Case{"ignores the mask", true}}) {
    SCOPED_TRACE(c.name);
    Service s;
    TestA* a = TestA::Show();
    // In both cases A holds the mask. `p` is the popup that is closed and reopened: A itself or
    // the overlay above it.
    BasePopup* p = c.overlay ? static_cast<BasePopup*>(TestOverlay::Show()) : a;
    Node* holder = a->GetNode();
    s.w.Advance(0.8);
    if (c.overlay)
      TestOverlay::Dismiss();
    else
      TestA::Dismiss();
    s.w.Advance(0.3);
    ASSERT_TRUE(s.RaisedIn(holder));
    const float midAlpha = p->canvasGroup->GetAlpha();
    // 0.3 s into a 0.75 s fade-out the alpha should be near 1 - 0.3 / 0.75 = 0.6, clearly neither
    // open nor closed.
    EXPECT_LT(midAlpha, 0.7f);
    EXPECT_GT(midAlpha, 0.5f);
    s.changes.clear();

    if (c.overlay)
      TestOverlay::Show();
    else
      TestA::Show();
    EXPECT_FALSE(p->IsClosing());
    EXPECT_TRUE(s.ParkedIn(holder));
    EXPECT_FLOAT_EQ(Service::PanelScale(p), 0.25f);
    EXPECT_FLOAT_EQ(p->canvasGroup->GetAlpha(), 0.0f);
    s.w.Advance(0.2);
    // 0.2 s into the new fade-in gives about 0.267. A fade-out still running alongside would pull
    // the value away from that.
    EXPECT_NEAR(p->canvasGroup->GetAlpha(), 0.2f / 0.75f, 1e-3);  // only the fade-in moves it
    // Runs past the end of the new opening and past the 0.45 s that the cancelled close still had
    // to go.
    s.w.Advance(1);
    EXPECT_TRUE(p->GetNode()->ActiveSelf());  // the old close never completed
    EXPECT_TRUE(IsLast(p->GetNode()));
    EXPECT_FLOAT_EQ(Service::PanelScale(p), 1.0f);
    EXPECT_FLOAT_EQ(p->canvasGroup->GetAlpha(), 1.0f);
    EXPECT_TRUE(s.ParkedIn(holder));
    // Only the reopening is recorded. The cancelled close never delivers its nullptr.
    EXPECT_EQ(s.changes, std::vector<BasePopup*>{p});
  }
}

TEST(PopupTest, TheMaskFollowsTheOpacityHubOnlyWhileEnabled) {
  Service s;
  TestA::Show();
  s.w.Advance(0.8);
  auto* img = s.Mask()->GetComponent<engine::ui::Image>();
  auto& hub = Nubrix::Framework::Server::Get<Nubrix::Framework::OnOpacityMaskChanged>();
  hub.Dispatch(false);
  EXPECT_EQ(img->color, kMaskColor);  // parked: not listening

  TestA::Dismiss();  // raised while closing
  hub.Dispatch(false);
  EXPECT_EQ(img->color, kMaskColor.WithAlpha(0));
  hub.Dispatch(true);
  // Equality with the full colour shows that the mask remembers its alpha of 0.7 while it is
  // cleared.
  EXPECT_EQ(img->color, kMaskColor);
  hub.Dispatch(false);
  s.w.Advance(0.8);
  hub.Dispatch(true);  // parked again
  // The alpha was 0 when the mask was parked, and a parked mask does not hear the hub, so this
  // dispatch cannot restore it.
  EXPECT_EQ(img->color, kMaskColor.WithAlpha(0));
}

TEST(PopupTest, DelayCallbacksWaitOnGameTimeRealTimeOrTheFrameEnd) {
  Service s;
  TestDelays* p = TestDelays::Show();
  engine::Time::SetTimeScale(0);
  int scaled = 0, real = 0, frameEnd = 0;
  p->DelayCallback(0.5f, [&] { ++scaled; });
  p->DelayCallbackRealTime(0.5f, [&] { ++real; });
  p->DelayCallbackEndOfFrame([&] { ++frameEnd; });
  // An empty callback must be accepted without a failure when its time comes.
  p->DelayCallback(0.1f, nullptr);  // nothing to call
  EXPECT_EQ(frameEnd, 0);
  s.w.Step();
  EXPECT_EQ(frameEnd, 1);
  s.w.Advance(0.6);
  // The real-time delay of 0.5 s has run out, while game time has stood still at scale 0 and kept
  // the scaled one waiting.
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  engine::Time::SetTimeScale(1);
  s.w.Advance(0.6);
  // The scaled delay counts only from the moment the time scale is back at 1. The other counters
  // stay at 1 because each delay fires once.
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(frameEnd, 1);
}

}  // namespace
