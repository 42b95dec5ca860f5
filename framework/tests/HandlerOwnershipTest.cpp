// Handlers in the process-wide hubs and the dispatcher die with the node or component they belong to.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Node.h"
#include "framework/EventDefine.h"
#include "framework/EventDispatcher.h"
#include "framework/server/BaseEvent.h"
#include "framework/server/Server.h"
#include "tests/support/TestWorld.h"

using Nubrix::Framework::BaseEvent;
using Nubrix::Framework::Callback;
using Nubrix::Framework::Server;

namespace {

class OwnedHub : public BaseEvent<bool> {};

int g_calls = 0;
void CountCall(bool) { ++g_calls; }

// Subscribes everywhere when enabled and never unsubscribes.
class Forgetful : public engine::Component {
 public:
  void OnFlag(bool) { ++calls; }
  void OnPause(EventDefine::OnPause) { ++calls; }
  void OnWin() { ++calls; }
  int calls = 0;

 protected:
  void OnEnable() override {
    Server::Get<OwnedHub>().AddListener({this, &Forgetful::OnFlag});
    Server::Get<OwnedHub>().AddListener(Callback<bool>::Keyed(this, [this](bool) { ++calls; }));
    EventDispatcher::AddListener<EventDefine::OnPause>({this, &Forgetful::OnPause});
    EventDispatcher::AddListener(EventType::Of<EventDefine::OnWin>(), {this, &Forgetful::OnWin});
  }
};

// The usual subscriber: in when enabled, out when disabled, with a handler that has no owner of its own.
class Polite : public engine::Component {
 protected:
  void OnEnable() override { Server::Get<OwnedHub>().AddListener(&CountCall); }
  void OnDisable() override { Server::Get<OwnedHub>().RemoveListener(&CountCall); }
};

class HandlerOwnershipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server::Get<OwnedHub>()._callback.Clear();
    EventDispatcher::ClearAll();
    g_calls = 0;
  }
  void TearDown() override {
    Server::Get<OwnedHub>()._callback.Clear();
    EventDispatcher::ClearAll();
  }
};

TEST_F(HandlerOwnershipTest, AHandlerBoundToAComponentDiesWithIt) {
  testworld::TestWorld world;
  engine::Node* node = engine::Node::Create("forgetful");
  auto* forgetful = node->AddComponent<Forgetful>();
  Server::Get<OwnedHub>().Dispatch(true);
  EventDispatcher::Dispatch<EventDefine::OnPause>();
  EventDispatcher::Dispatch<EventDefine::OnWin>();
  EXPECT_EQ(forgetful->calls, 4);

  engine::Destroy(node);
  world.Step();
  // Dispatching now must not call into the freed component.
  Server::Get<OwnedHub>().Dispatch(true);
  EventDispatcher::Dispatch<EventDefine::OnPause>();
  EventDispatcher::Dispatch<EventDefine::OnWin>();
  EXPECT_EQ(Server::Get<OwnedHub>()._callback.Count(), 0u);
  EXPECT_FALSE(EventDispatcher::HasEntry(EventType::Of<EventDefine::OnPause>()));
  EXPECT_EQ(EventDispatcher::EntryCount(), 0u);
  // A dead entry does not fix the kind of the next one.
  EXPECT_TRUE(EventDispatcher::AddListener(EventType::Of<EventDefine::OnPause>(), Callback<>(+[] {})));
}

TEST_F(HandlerOwnershipTest, AnEngineEndingDisablesItsComponentsSoTheyUnsubscribe) {
  {
    testworld::TestWorld world;
    engine::Node::Create("polite")->AddComponent<Polite>();
    engine::Node* persistent = engine::Node::Create("service");
    persistent->AddComponent<Polite>();
    engine::DontDestroyOnLoad(persistent);
    EXPECT_EQ(Server::Get<OwnedHub>()._callback.Count(), 2u);
  }
  EXPECT_EQ(Server::Get<OwnedHub>()._callback.Count(), 0u);
  Server::Get<OwnedHub>().Dispatch(true);
  EXPECT_EQ(g_calls, 0);
}

}  // namespace
