/*
 * Checks when component hooks run as nodes are built, switched, moved, destroyed and carried
 * across scene loads. Recorder components append "<tag>.<hook>" to the fixture's event list
 * through a global pointer; a test changes the tree, steps the world and compares what Take()
 * returns with the exact expected sequence. Take() also empties the list, so each expectation
 * covers just the events since the previous call. The table tests at the end apply one change per
 * case, during or between update passes, and compare the two frames that follow.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Node.h"

using engine::Node;

namespace {

std::vector<std::string>* g_events = nullptr;

// Records every hook as "<tag>.<hook>".
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  // Both callbacks run after their hook has been recorded, so whatever they set off appears later
  // in the list, as in "a.update", "b.disable".
  std::function<void()> onCreate;
  std::function<void()> onUpdate;

 protected:
  void OnCreate() override {
    Log("create");
    if (onCreate) onCreate();
  }
  void OnEnable() override { Log("enable"); }
  void OnStart() override { Log("start"); }
  void OnUpdate() override {
    Log("update");
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  void OnAppPause(bool p) override { Log(p ? "pause" : "resume"); }

 private:
  void Log(const char* what) {
    // With no test listening the event is dropped; hooks that run while the world is torn down,
    // after TearDown(), end here.
    if (g_events) g_events->push_back(tag_ + "." + what);
  }
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> Take() {
    // Copied before clearing, so the caller keeps its list while recording goes on into the
    // emptied one.
    auto out = events;
    events.clear();
    return out;
  }
  // Declared before the world, and so destroyed after it.
  std::vector<std::string> events;
  testworld::TestWorld world;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentOnActiveNodeCreatesAndEnablesAtOnceThenStartsNextFrame) {
  Node* n = Node::Create("n");
  n->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (V{"a.create", "a.enable"}));
  world.Step();
  // Start is held back to the next frame, where it runs right before the first update; the frame
  // after that has the update alone.
  EXPECT_EQ(Take(), (V{"a.start", "a.update"}));
  world.Step();
  EXPECT_EQ(Take(), (V{"a.update"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersCreateUntilFirstActivationAndDisableStopsUpdates) {
  Node* n = Node::Create("n");
  n->SetActive(false);
  n->AddComponent<Recorder>("a");
  world.Step();
  EXPECT_TRUE(Take().empty());
  n->SetActive(true);
  EXPECT_EQ(Take(), (V{"a.create", "a.enable"}));
  world.Step();
  n->SetActive(false);
  // Nothing was taken since the step, so the list joins that frame's start and update with the
  // disable, which fires at once inside SetActive().
  EXPECT_EQ(Take(), (V{"a.start", "a.update", "a.disable"}));
  world.Step();
  n->SetActive(true);
  EXPECT_EQ(Take(), (V{"a.enable"}));  // no second create or start
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenInTreeOrder) {
  Node* root = Node::Create("root");
  Node* child = Node::Create("child", root);
  Node* grandchild = Node::Create("grand", child);
  root->AddComponent<Recorder>("r");
  child->AddComponent<Recorder>("c");
  grandchild->AddComponent<Recorder>("g");
  Take();
  root->SetActive(false);
  EXPECT_EQ(Take(), (V{"r.disable", "c.disable", "g.disable"}));
  // Switching off the root changes what the grandchild is in effect, not its own flag, so it would
  // come back with its parent.
  EXPECT_FALSE(grandchild->ActiveInHierarchy());
  EXPECT_TRUE(grandchild->ActiveSelf());
}

TEST_F(LifecycleTest, BuiltTreeRunsEveryCreateBeforeAnyEnable) {
  // Inside Build() the hooks wait until the whole tree stands. Added one by one outside it, the
  // components would give r.create, r.enable, c.create, c.enable, and r could not find its child's
  // component ready in its enable.
  world.Engine().Build([] {
    Node* root = Node::Create("root");
    root->AddComponent<Recorder>("r");
    Node::Create("child", root)->AddComponent<Recorder>("c");
    return root;
  });
  EXPECT_EQ(Take(), (V{"r.create", "c.create", "r.enable", "c.enable"}));
}

TEST_F(LifecycleTest, TemplateWithInactiveRootInstantiatesWithoutHooks) {
  world.Engine().RegisterTemplate("T", [](Node* parent) {
    Node* n = Node::Create("T", parent);
    // The template hands back an inactive root, so even create waits for the SetActive(true)
    // below.
    n->SetActive(false);
    n->AddComponent<Recorder>("t");
    return n;
  });
  Node* n = engine::Resources::Instantiate("T");
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(Take().empty());
  n->SetActive(true);
  EXPECT_EQ(Take(), (V{"t.create", "t.enable"}));
}

TEST_F(LifecycleTest, MissingTemplateLogsAndReturnsNothing) {
  EXPECT_EQ(engine::Resources::Instantiate("Popups/Nope"), nullptr);
  EXPECT_TRUE(world.Log().Contains("Popups/Nope"));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsThenReadFalse) {
  Node* n = Node::Create("n");
  auto* rec = n->AddComponent<Recorder>("a");
  // Refs are taken before the node dies, to see them turn false instead of dangling.
  engine::Ref<Recorder> ref = rec;
  engine::Ref<Node> nodeRef = n;
  Node* other = Node::Create("other");
  auto* killer = other->AddComponent<Recorder>("k");
  // The killer's node was made second, so "a" has already had its update when Destroy is called;
  // its disable and destroy follow after the last update of the frame.
  killer->onUpdate = [&] {
    engine::Destroy(n);
    EXPECT_TRUE(ref);  // still alive during the frame
  };
  Take();
  world.Step();
  auto ev = Take();
  // the destroyed component gets no update after the Destroy call, then disable and destroy at the frame's end
  EXPECT_EQ(ev, (V{"a.start", "k.start", "a.update", "k.update", "a.disable", "a.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(nodeRef);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, ComponentEnabledFlagStopsUpdatesOnly) {
  Node* n = Node::Create("n");
  auto* rec = n->AddComponent<Recorder>("a");
  world.Step();
  Take();
  rec->SetEnabled(false);
  world.Step();
  // The disable was recorded by SetEnabled() itself; the step after it added nothing.
  EXPECT_EQ(Take(), (V{"a.disable"}));
  rec->SetEnabled(true);
  world.Step();
  // Start is missing because it already ran in the first step; enabling again does not repeat it.
  EXPECT_EQ(Take(), (V{"a.enable", "a.update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Node* n = Node::Create("n");
  auto* a = n->AddComponent<Recorder>("a");
  bool added = false;
  a->onUpdate = [&] {
    // Guards against a new "late" node in each further frame.
    if (added) return;
    added = true;
    Node::Create("late")->AddComponent<Recorder>("b");
  };
  Take();
  world.Step();
  EXPECT_EQ(Take(), (V{"a.start", "a.update", "b.create", "b.enable"}));
  world.Step();
  // Starts run ahead of the update pass, so b.start comes before a.update although b's node is
  // later in the scene.
  EXPECT_EQ(Take(), (V{"b.start", "a.update", "b.update"}));
}

TEST_F(LifecycleTest, SceneLoadDestroysSceneNodesButKeepsPersistentOnes) {
  auto& e = world.Engine();
  e.RegisterScene("Game", [] { Node::Create("g")->AddComponent<Recorder>("g"); });
  Node* keep = Node::Create("keep");
  keep->AddComponent<Recorder>("k");
  // Moves the node to the persistent scene, out of reach of the load below.
  engine::DontDestroyOnLoad(keep);
  Node* gone = Node::Create("gone");
  gone->AddComponent<Recorder>("x");
  Take();
  ASSERT_TRUE(e.LoadScene("Game"));
  // The old scene is taken down in full before the new one is built, and "k" gets no hook at all.
  // No step is needed: LoadScene() does this before it returns.
  EXPECT_EQ(Take(), (V{"x.disable", "x.destroy", "g.create", "g.enable"}));
  EXPECT_EQ(e.ActiveScene().Name(), "Game");
  EXPECT_EQ(keep->GetScene(), &e.PersistentScene());
}

TEST_F(LifecycleTest, HeldAsyncLoadWaitsForActivation) {
  auto& e = world.Engine();
  e.RegisterScene("Game", [] { Node::Create("g")->AddComponent<Recorder>("g"); });
  auto op = e.LoadSceneAsync("Game");
  // Must be cleared before the world advances, or the load could complete on its own.
  op->allowSceneActivation = false;
  world.Advance(3.0);
  // While held, progress stops at 0.9 however much time passes, and the scene function has not
  // run, so no hook has fired.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(Take().empty());
  op->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(Take(), (V{"g.create", "g.enable"}));
}

TEST_F(LifecycleTest, PauseNotificationReachesOnlyLiveComponents) {
  Node* a = Node::Create("a");
  a->AddComponent<Recorder>("a");
  Node* b = Node::Create("b");
  b->AddComponent<Recorder>("b");
  // The inactive node's component must not hear of the pause; its disable event is discarded by
  // the Take() below.
  b->SetActive(false);
  Take();
  world.Engine().SendAppPause(true);
  EXPECT_EQ(Take(), (V{"a.pause"}));
}

TEST_F(LifecycleTest, UpdateOrderFollowsEveryChangeOfTheTree) {
  Node* a = Node::Create("a");
  a->AddComponent<Recorder>("a");
  Node* b = Node::Create("b");
  b->AddComponent<Recorder>("b");
  world.Step();
  Take();
  world.Step();
  EXPECT_EQ(Take(), (V{"a.update", "b.update"}));
  // Moving b ahead of its sibling turns the update order round without any hook being called.
  b->SetAsFirstSibling();
  world.Step();
  EXPECT_EQ(Take(), (V{"b.update", "a.update"}));
  // As a child of a, b now comes after its parent, since a node is visited before its children.
  b->SetParent(a);
  world.Step();
  EXPECT_EQ(Take(), (V{"a.update", "b.update"}));
  a->SetActive(false);
  world.Step();
  Take();
  a->SetActive(true);
  EXPECT_EQ(Take(), (V{"a.enable", "b.enable"}));
  world.Step();
  EXPECT_EQ(Take(), (V{"a.update", "b.update"}));
  // Destroying a takes its child b along. The first step holds the last hooks, so the second must
  // be silent.
  engine::Destroy(a);
  world.Step();
  Take();
  world.Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, SetParentKeepsWorldPlacement) {
  Node* p = Node::Create("p");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalScale({2, 2, 1});
  Node* n = Node::Create("n");
  n->SetLocalPosition({4, 6, 0});
  // With true the node keeps its world placement and its local values are worked out again: x
  // becomes (4 - 10) / 2 = -3, and the local scale 0.5, which times the parent's 2 gives 1.
  n->SetParent(p, true);
  EXPECT_NEAR(n->Position().x, 4, 1e-5);
  EXPECT_NEAR(n->Position().y, 6, 1e-5);
  EXPECT_NEAR(n->LocalPosition().x, -3, 1e-5);
  EXPECT_NEAR(n->LossyScale().x, 1, 1e-5);
  n->SetAsFirstSibling();
  Node* m = Node::Create("m", p);
  // Index 0 pushes n back to second place, though it was made first sibling just before.
  m->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0), m);
  EXPECT_EQ(p->Find("n"), n);
}

// The engine stops calling the update of a type that has none; a type that has one, its own or inherited through a
// class in between, is updated every frame, and a component without one on the same node changes nothing.
class Quiet : public engine::Component {};
// Has no OnUpdate of its own; the one in Recorder must still be found.
class Inherits : public Recorder {
 public:
  explicit Inherits(std::string tag) : Recorder(std::move(tag)) {}
};

TEST_F(LifecycleTest, UpdatesReachEveryTypeThatHasOneFrameAfterFrame) {
  Node* n = Node::Create("n");
  n->AddComponent<Quiet>();
  n->AddComponent<Inherits>("i");
  n->AddComponent<Quiet>();
  world.Step();
  Take();
  // Several frames, because an engine that drops idle types learns this by running them; the Quiet
  // components on both sides must not take "i" along.
  for (int frame = 0; frame < 3; ++frame) {
    world.Step();
    EXPECT_EQ(Take(), V{"i.update"}) << "frame " << frame;
  }
  // Switching the node off and on puts its components back in the update pass, without a second
  // start.
  n->SetActive(false);
  n->SetActive(true);
  Take();
  world.Step();
  EXPECT_EQ(Take(), V{"i.update"});
}

// What an update changes shows in the next frame's update pass, never in the middle of this one: the pass runs
// over the list as it stood when it began, less what stopped being live meanwhile.
struct ChangeDuringUpdate {
  const char* name;
  std::function<void(Node* a, Node* b, Recorder* rb)> change;  // done by "a" in its update, a frame after all started
  V thisFrame;
  V nextFrame;
};

// Each case lists the frame in which "a" makes the change and the one after. Hooks such as
// disable, create and enable fire at once in the middle of the pass, while updates for new or
// moved components wait. A component switched off before its turn loses its update in the same
// pass.
TEST_F(LifecycleTest, ChangesMadeDuringTheUpdatePassReachTheNextFrame) {
  const ChangeDuringUpdate cases[] = {
      {"disable b", [](Node*, Node*, Recorder* rb) { rb->SetEnabled(false); }, {"a.update", "b.disable"}, {"a.update"}},
      {"deactivate b's node",
       [](Node*, Node* b, Recorder*) { b->SetActive(false); },
       {"a.update", "b.disable"},
       {"a.update"}},
      {"a destroys its node",
       [](Node* a, Node*, Recorder*) { engine::Destroy(a); },
       {"a.update", "b.update", "a.disable", "a.destroy"},
       {"b.update"}},
      {"add a component to b's node",
       [](Node*, Node* b, Recorder*) { b->AddComponent<Recorder>("c"); },
       {"a.update", "c.create", "c.enable", "b.update"},
       {"c.start", "a.update", "b.update", "c.update"}},
      {"move b first",
       [](Node*, Node* b, Recorder*) { b->SetAsFirstSibling(); },
       {"a.update", "b.update"},
       {"b.update", "a.update"}},
      {"a new node first",
       [](Node*, Node*, Recorder*) {
         Node* d = Node::Create("d");
         d->AddComponent<Recorder>("d");
         // Placed ahead of "a", which is already updating: d gets create and enable now, then its
         // start and first update in the next frame, before a.
         d->SetAsFirstSibling();
       },
       {"a.update", "d.create", "d.enable", "b.update"},
       {"d.start", "d.update", "a.update", "b.update"}},
  };
  for (const auto& c : cases) {
    testworld::TestWorld local;
    Node* a = Node::Create("a");
    auto* ra = a->AddComponent<Recorder>("a");
    Node* b = Node::Create("b");
    auto* rb = b->AddComponent<Recorder>("b");
    // Gets the starts out of the way while no callback is set, so the compared frames show just
    // the change.
    local.Step();
    bool done = false;
    ra->onUpdate = [&] {
      // The change is made once; without this the next frame would repeat it and spoil the second
      // expectation.
      if (done) return;
      done = true;
      c.change(a, b, rb);
    };
    Take();
    local.Step();
    EXPECT_EQ(Take(), c.thisFrame) << c.name;
    local.Step();
    EXPECT_EQ(Take(), c.nextFrame) << c.name;
  }
}

// Changes between two frames, to components with and without per-frame work: the next two passes update exactly
// the live ones, in scene order (a, b, c, then what was added), and never touch one that was freed.
struct ChangeBetweenFrames {
  const char* name;
  std::function<void(Node* b, Recorder* rb, Node* c, Quiet* q)> change;
  std::optional<V> firstFrame;  // the frame right after the change, hooks included (not checked when absent)
  V nextFrame;
};

TEST_F(LifecycleTest, ChangesBetweenFramesReachTheNextUpdatePass) {
  // The two usual outcomes: nothing lost, or just b gone.
  const V all{"a.update", "b.update", "c.update"};
  const V withoutB{"a.update", "c.update"};
  const ChangeBetweenFrames cases[] = {
      {"disable b", [](Node*, Recorder* rb, Node*, Quiet*) { rb->SetEnabled(false); }, withoutB, withoutB},
      {"disable b, enable it again",
       [](Node*, Recorder* rb, Node*, Quiet*) {
         // Off and on between frames must leave b in the pass exactly once, neither dropped nor
         // doubled, and in its old place.
         rb->SetEnabled(false);
         rb->SetEnabled(true);
       },
       all,
       all},
      {"deactivate b's node, activate it again",
       [](Node* b, Recorder*, Node*, Quiet*) {
         b->SetActive(false);
         b->SetActive(true);
       },
       all,
       all},
      {"disable b, move c first, enable b",
       [](Node*, Recorder* rb, Node* c, Quiet*) {
         // The tree changes while b is out, so on return b must be placed by scene order and not
         // by a remembered position: c, a, b.
         rb->SetEnabled(false);
         c->SetAsFirstSibling();
         rb->SetEnabled(true);
       },
       V{"c.update", "a.update", "b.update"},
       {"c.update", "a.update", "b.update"}},
      // Freed at the first frame's end; whether it updates in that frame is RecycledObjectTest's matter.
      {"destroy b's node", [](Node* b, Recorder*, Node*, Quiet*) { engine::Destroy(b); }, std::nullopt, withoutB},
      {"switch the quiet component off and on",
       [](Node*, Recorder*, Node*, Quiet* q) {
         // A component without per-frame work comes and goes, and the updates of its neighbours
         // must stay as they were.
         q->SetEnabled(false);
         q->SetEnabled(true);
       },
       all,
       all},
      {"destroy the quiet component", [](Node*, Recorder*, Node*, Quiet* q) { engine::Destroy(q); }, all, all},
      {"move the quiet node first", [](Node*, Recorder*, Node*, Quiet* q) { q->GetNode()->SetAsFirstSibling(); }, all,
       all},
      {"make b a child of c",
       [](Node* b, Recorder*, Node* c, Quiet*) { b->SetParent(c); },
       V{"a.update", "c.update", "b.update"},
       {"a.update", "c.update", "b.update"}},
      {"deactivate b's node, move it first, activate it",
       [](Node* b, Recorder*, Node*, Quiet*) {
         // Moved while inactive, b must come back at its new place, ahead of a.
         b->SetActive(false);
         b->SetAsFirstSibling();
         b->SetActive(true);
       },
       V{"b.update", "a.update", "c.update"},
       {"b.update", "a.update", "c.update"}},
      {"disable b, then add a component to c's node",
       [](Node*, Recorder* rb, Node* c, Quiet*) {
         // One leaves and one joins, so the number of updating components stays at three while the
         // set differs; a check by count alone would miss it.
         rb->SetEnabled(false);
         c->AddComponent<Recorder>("d");
       },
       V{"d.start", "a.update", "c.update", "d.update"},
       {"a.update", "c.update", "d.update"}},
  };
  for (const auto& c : cases) {
    testworld::TestWorld local;
    Node::Create("a")->AddComponent<Recorder>("a");
    Node* b = Node::Create("b");
    auto* rb = b->AddComponent<Recorder>("b");
    Node* q = Node::Create("q");
    auto* quiet = q->AddComponent<Quiet>();
    Node* cn = Node::Create("c");
    cn->AddComponent<Recorder>("c");
    local.Step();
    local.Step();  // the quiet component has shown it does nothing per frame
    c.change(b, rb, cn, quiet);
    // Drops the hooks of the setup and of the change itself, so the lists below hold just what the
    // next frames call.
    Take();
    local.Step();
    const V first = Take();
    // Without an expected first frame the step still runs and its events are taken, which keeps
    // them out of the second comparison.
    if (c.firstFrame) {
      EXPECT_EQ(first, *c.firstFrame) << c.name;
    }
    local.Step();
    EXPECT_EQ(Take(), c.nextFrame) << c.name;
  }
}

// Re-enabled during the pass, a component that was left out of it waits for the next frame.
TEST_F(LifecycleTest, ComponentEnabledDuringTheUpdatePassUpdatesFromTheNextFrame) {
  Node* a = Node::Create("a");
  auto* ra = a->AddComponent<Recorder>("a");
  auto* rb = Node::Create("b")->AddComponent<Recorder>("b");
  world.Step();
  // Leaves b out of the list for a whole frame, so that it is missing when the next pass begins.
  rb->SetEnabled(false);
  world.Step();
  ra->onUpdate = [&] { rb->SetEnabled(true); };
  Take();
  world.Step();
  // b's node comes after a's, so its turn was still ahead when it was enabled; it gets no update
  // because the pass began without it.
  EXPECT_EQ(Take(), (V{"a.update", "b.enable"}));
  // Removes the callback, so the next frame shows plain updates of both.
  ra->onUpdate = nullptr;
  world.Step();
  EXPECT_EQ(Take(), (V{"a.update", "b.update"}));
}

}  // namespace
