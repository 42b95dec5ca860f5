// What dies with what: an engine's end, the current engine, and misuse of a dead reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "tests/support/TestWorld.h"

using engine::Node;

namespace {

// Writes "<tag>.<hook>" into a list that outlives the engine.
class Witness : public engine::Component {
 public:
  Witness(std::shared_ptr<std::vector<std::string>> log, std::string tag)
      : log_(std::move(log)), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void OnUpdate() override {
    if (onUpdate) onUpdate();
    log_->push_back(tag_ + ".update");
  }
  void OnDisable() override { log_->push_back(tag_ + ".disable"); }
  void OnDestroy() override { log_->push_back(tag_ + ".destroy"); }

 private:
  std::shared_ptr<std::vector<std::string>> log_;
  std::string tag_;
};

using V = std::vector<std::string>;

TEST(EngineEndTest, RunsTheDestroyPathInTreeOrderLoadedScenesBeforeThePersistentOne) {
  auto log = std::make_shared<V>();
  {
    testworld::TestWorld world;
    Node* service = Node::Create("service");
    service->AddComponent<Witness>(log, "service");
    engine::DontDestroyOnLoad(service);
    Node* root = Node::Create("root");
    root->AddComponent<Witness>(log, "root");
    Node* child = Node::Create("child", root);
    child->AddComponent<Witness>(log, "child");
    Node* off = Node::Create("off", root);
    off->AddComponent<Witness>(log, "off");  // created, then switched off: no second disable
    off->SetActive(false);
    Node* never = Node::Create("never");
    never->SetActive(false);
    never->AddComponent<Witness>(log, "never");  // never created: no hooks at all
    log->clear();
  }
  EXPECT_EQ(*log, (V{"root.disable", "child.disable", "root.destroy", "child.destroy", "off.destroy", "service.disable",
                     "service.destroy"}));
}

TEST(CurrentEngineTest, EnginesEndingOutOfOrderLeaveNoDanglingCurrentEngine) {
  engine::LogCapture capture;
  auto a = std::make_unique<engine::Engine>();
  auto b = std::make_unique<engine::Engine>();
  EXPECT_EQ(engine::Engine::CurrentOrNull(), b.get());
  a.reset();
  EXPECT_EQ(engine::Engine::CurrentOrNull(), b.get());
  b->Tick(0.1);
  EXPECT_EQ(engine::Time::FrameCount(), 1);
  {
    // A scope names another engine for a while and gives the current one back.
    engine::Engine c;
    engine::CurrentEngineScope scope(*b);
    EXPECT_EQ(engine::Time::FrameCount(), 1);
  }
  EXPECT_EQ(engine::Engine::CurrentOrNull(), b.get());
  b.reset();
  EXPECT_EQ(engine::Engine::CurrentOrNull(), nullptr);
  EXPECT_TRUE(capture.Lines().empty());

  // With no engine at all a facade logs one line and does nothing harmful.
  EXPECT_EQ(engine::Time::FrameCount(), 0);
  Node* orphan = Node::Create("orphan");
  EXPECT_NE(orphan, nullptr);
  EXPECT_EQ(capture.Count("No engine is running"), 2);
}

// Systems are remembered per thread for speed; each engine must still get its own, also an engine made where an
// ended one lived.
TEST(CurrentEngineTest, EachEngineHasItsOwnSystemsWhenAskedInTurn) {
  auto a = std::make_unique<engine::Engine>();
  auto b = std::make_unique<engine::Engine>();
  a->System<engine::ScreenSystem>().state.width = 100;
  b->System<engine::ScreenSystem>().state.width = 200;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a->System<engine::ScreenSystem>().state.width, 100);
    EXPECT_EQ(b->FindSystem<engine::ScreenSystem>()->state.width, 200);
  }
  a.reset();
  a = std::make_unique<engine::Engine>();  // the allocator may hand out the same address
  EXPECT_EQ(a->System<engine::ScreenSystem>().state.width, engine::ScreenState{}.width);
  a->System<engine::ScreenSystem>().state.width = 300;
  EXPECT_EQ(b->System<engine::ScreenSystem>().state.width, 200);
  EXPECT_EQ(a->System<engine::ScreenSystem>().state.width, 300);
}

TEST(MissingReferenceTest, ADeadRefEndsOnlyTheCallThatUsedItWithOneLogLine) {
  testworld::TestWorld world;
  auto log = std::make_shared<V>();
  Node* gone = Node::Create("gone");
  engine::Ref<Node> dead = gone;
  engine::Destroy(gone);
  world.Step();
  ASSERT_FALSE(dead);

  Node* a = Node::Create("a");
  auto* user = a->AddComponent<Witness>(log, "user");
  user->onUpdate = [dead] { dead->SetActive(false); };
  Node* b = Node::Create("b");
  b->AddComponent<Witness>(log, "next");
  world.Step();  // starts
  log->clear();
  world.Log().Clear();
  world.Step();
  world.Step();
  // The failing update stops before its own log line; the next component and the next frame run on.
  EXPECT_EQ(*log, (V{"next.update", "next.update"}));
  EXPECT_EQ(world.Log().Count("MissingReference: use of a destroyed or empty Ref<engine::Node>"), 2);
  EXPECT_EQ(world.Log().Lines().size(), 2u);
}

// Freed nodes and components hand their memory to the next ones made, as a tap's effects do many times a second.
// A reference to the dead one must stay empty even when a new object sits at its very address.
TEST(RecycledObjectTest, ARefToADeadObjectStaysEmptyWhenANewOneTakesItsMemory) {
  testworld::TestWorld world;
  auto log = std::make_shared<V>();
  Node* old = Node::Create("old");
  auto* oldWitness = old->AddComponent<Witness>(log, "old");
  engine::Ref<Node> oldNode = old;
  engine::Ref<Witness> oldRef = oldWitness;
  engine::Ref<engine::Component> oldAsComponent = oldWitness;
  std::vector<const void*> freed{old, oldWitness};
  engine::Destroy(old);
  world.Step();
  ASSERT_FALSE(oldNode);

  Node* fresh = Node::Create("fresh");
  auto* freshWitness = fresh->AddComponent<Witness>(log, "fresh");
  std::vector<const void*> reused{fresh, freshWitness};
  std::sort(freed.begin(), freed.end());
  std::sort(reused.begin(), reused.end());
  ASSERT_EQ(reused, freed) << "the new objects were expected in the freed memory";

  EXPECT_FALSE(oldNode);
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldAsComponent);
  EXPECT_EQ(oldNode.Get(), nullptr);
  EXPECT_FALSE(oldNode == fresh);
  EXPECT_TRUE(engine::Ref<Node>(fresh));
  EXPECT_TRUE(engine::Ref<Witness>(freshWitness));

  // The new object lives its own life: updates and a destroy path of its own, none of the old one's.
  log->clear();
  world.Step();
  engine::Destroy(fresh);
  world.Step();  // updates once more, then goes at the frame's end
  EXPECT_EQ(*log, (V{"fresh.update", "fresh.update", "fresh.disable", "fresh.destroy"}));
  EXPECT_FALSE(oldNode);
}

}  // namespace
