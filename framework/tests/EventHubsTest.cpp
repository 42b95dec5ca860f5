/*
 * Checks the event hubs and the registry that hands them out, mainly through the opacity mask hub,
 * whose bool argument shows up as ":on" or ":off" in a shared journal. Much of it pins down which
 * handlers count as equal on removal: same object and member, same free function, or same key. The
 * other cases cover one hub per class, list changes made by a handler during a dispatch, refusal
 * of empty handlers, and argument order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/server/OnOpacityMaskChanged.h"
#include "framework/server/OnVideoLoaded.h"
#include "framework/server/Server.h"

using Nubrix::Framework::BaseEvent;
using Nubrix::Framework::Callback;
using Nubrix::Framework::OnOpacityMaskChanged;
using Nubrix::Framework::OnVideoLoaded;
using Nubrix::Framework::Server;

namespace {

// Hubs of their own, so no other test can have requested them first.
class NeverRequestedHub : public BaseEvent<> {};
class FourArgumentHub : public BaseEvent<int, float, std::string, bool> {};

// Writes each call into a shared journal, so order across subscribers is visible.
struct Subscriber {
  std::string name;
  std::vector<std::string>* journal = nullptr;
  void OnMask(bool visible) { journal->push_back(name + (visible ? ":on" : ":off")); }
  void OnOther(bool) { journal->push_back(name + ":other"); }
  // A const member, so that handlers built from const members and const pointers are covered too.
  void OnPeek(bool) const { journal->push_back(name + ":peek"); }
};

// Free functions carry no object, so they reach the current case's journal through this pointer.
// SetUp sets it and TearDown resets it before that journal is destroyed.
std::vector<std::string>* freeJournal = nullptr;
void FreeHandler(bool) { freeJournal->push_back("free"); }
void OtherFreeHandler(bool) { freeJournal->push_back("other free"); }

// Hubs live for the whole run: empty the one under test around each case.
class EventHubsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mask()._callback.Clear();
    freeJournal = &journal;
  }
  void TearDown() override {
    Mask()._callback.Clear();
    freeJournal = nullptr;
  }
  static OnOpacityMaskChanged& Mask() { return Server::Get<OnOpacityMaskChanged>(); }

  std::vector<std::string> journal;
  Subscriber a{"a", &journal};
  Subscriber b{"b", &journal};
};

TEST_F(EventHubsTest, ServerMakesOneHubPerClassOnFirstRequest) {
  // Must come before any Get of this class: asking makes no hub, but once made a hub is never
  // removed.
  EXPECT_FALSE(Server::HadListener<NeverRequestedHub>());
  NeverRequestedHub& first = Server::Get<NeverRequestedHub>();
  EXPECT_TRUE(Server::HadListener<NeverRequestedHub>()) << "a hub without handlers still counts";
  EXPECT_EQ(&first, &Server::Get<NeverRequestedHub>());

  OnVideoLoaded& video = Server::Get<OnVideoLoaded>();
  EXPECT_EQ(&video, &Server::Get<OnVideoLoaded>());
  EXPECT_TRUE(Server::HadListener<OnVideoLoaded>());
  EXPECT_NE(static_cast<void*>(&video), static_cast<void*>(&Server::Get<OnOpacityMaskChanged>()))
      << "two events with the same argument types are still two hubs";
}

TEST_F(EventHubsTest, HandlerAddedTwiceRunsTwiceAndEachRemoveTakesOneOut) {
  Mask().AddListener({&a, &Subscriber::OnMask});
  Mask().AddListener({&a, &Subscriber::OnMask});
  Mask().Dispatch(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:on", "a:on"}));

  journal.clear();
  EXPECT_TRUE(Mask().RemoveListener({&a, &Subscriber::OnMask}));
  Mask().Dispatch(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:off"}));

  journal.clear();
  EXPECT_TRUE(Mask().RemoveListener({&a, &Subscriber::OnMask}));
  EXPECT_FALSE(Mask().RemoveListener({&a, &Subscriber::OnMask})) << "nothing left to remove";
  Mask().Dispatch(true);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(Mask()._callback.Empty());
}

TEST_F(EventHubsTest, RemoveTakesOutTheLastEqualHandlerAndKeepsTheOrder) {
  Mask().AddListener({&a, &Subscriber::OnMask});
  Mask().AddListener({&b, &Subscriber::OnMask});
  Mask().AddListener({&a, &Subscriber::OnMask});
  Mask().AddListener(&FreeHandler);

  // The list is a, b, a, free. The search runs from the back and takes the second a, leaving a, b,
  // free; taking the first would leave b, a, free.
  Mask().RemoveListener({&a, &Subscriber::OnMask});
  Mask().Dispatch(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:on", "b:on", "free"}));
}

// Each row: a handler that was never added; removing it must leave the list as it was.
TEST_F(EventHubsTest, RemovingAHandlerThatWasNeverAddedChangesNothing) {
  Mask().AddListener({&a, &Subscriber::OnMask});
  Mask().AddListener({&a, &Subscriber::OnPeek});
  Mask().AddListener(&FreeHandler);
  Mask().AddListener(Callback<bool>::Keyed(&a, [this](bool) { journal.push_back("keyed"); }));

  // The first four rows differ from an added handler in the part that decides equality: object,
  // member, function or key. The last one checks that an empty handler matches nothing.
  const std::vector<std::pair<const char*, Callback<bool>>> strangers = {
      {"same member, other object", {&b, &Subscriber::OnMask}},
      {"same object, other member", {&a, &Subscriber::OnOther}},
      {"other free function", &OtherFreeHandler},
      {"other key", Callback<bool>::Keyed(&b, [](bool) {})},
      {"empty handler", Callback<bool>()},
  };
  for (const auto& [what, stranger] : strangers) {
    EXPECT_FALSE(Mask().RemoveListener(stranger)) << what;
  }
  Mask().Dispatch(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:on", "a:peek", "free", "keyed"}));
}

// Removal uses newly built handlers throughout, so a subscriber need not keep the one it added.
TEST_F(EventHubsTest, EqualHandlersAreTakenOutByAFreshlyMadeCopy) {
  Mask().AddListener({&a, &Subscriber::OnPeek});
  Mask().AddListener(&FreeHandler);
  Mask().AddListener(Callback<bool>::Keyed(&b, [this](bool) { journal.push_back("keyed"); }));

  const Subscriber& constA = a;
  EXPECT_TRUE(Mask().RemoveListener({&constA, &Subscriber::OnPeek})) << "const and non-const pointer, same object";
  EXPECT_TRUE(Mask().RemoveListener(&FreeHandler));
  EXPECT_TRUE(Mask().RemoveListener(Callback<bool>::Keyed(&b, [](bool) {}))) << "keyed handlers match by key alone";
  EXPECT_TRUE(Mask()._callback.Empty());
}

struct BaseListener {
  int calls = 0;
  void OnMask(bool) { ++calls; }
};
struct Padding {
  long long pad[4] = {};
};
struct DerivedListener : Padding, BaseListener {};  // BaseListener sits at an offset inside

TEST_F(EventHubsTest, AMemberOfABaseClassMatchesThroughEitherPointer) {
  DerivedListener listener;
  Mask().AddListener({&listener, &BaseListener::OnMask});
  Mask().Dispatch(true);
  EXPECT_EQ(listener.calls, 1);
  // Points to the same object but holds a different address, since the four long longs of Padding
  // normally come first (32 bytes at 8 bytes each). Equality has to compare addresses after
  // conversion to the class that declares the member, or the removal below would find nothing.
  BaseListener* asBase = &listener;
  EXPECT_TRUE(Mask().RemoveListener({asBase, &BaseListener::OnMask}));
  EXPECT_TRUE(Mask()._callback.Empty());
}

// A subscriber that unsubscribes itself and a neighbour in the middle of a dispatch.
struct SelfRemover {
  OnOpacityMaskChanged* hub = nullptr;
  Subscriber* neighbour = nullptr;
  Subscriber* latecomer = nullptr;
  int calls = 0;
  void OnMask(bool) {
    ++calls;
    hub->RemoveListener({this, &SelfRemover::OnMask});
    hub->RemoveListener({neighbour, &Subscriber::OnMask});
    hub->AddListener({latecomer, &Subscriber::OnMask});
  }
};

TEST_F(EventHubsTest, HandlersMayChangeTheListWhileItIsDispatched) {
  // In field order: b is the neighbour to be removed, a the latecomer to be added.
  SelfRemover remover{&Mask(), &b, &a};
  Mask().AddListener({&remover, &SelfRemover::OnMask});
  Mask().AddListener({&b, &Subscriber::OnMask});

  // The list starts as remover, b and holds only a once the remover has run. This dispatch works
  // on its snapshot, so b is still called and a is not; the second dispatch calls a alone.
  Mask().Dispatch(true);
  EXPECT_EQ(remover.calls, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:on"})) << "the dispatch in progress keeps its handlers";

  journal.clear();
  Mask().Dispatch(false);
  EXPECT_EQ(remover.calls, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:off"})) << "the next dispatch sees the changes";
}

TEST_F(EventHubsTest, EmptyHandlerIsRefusedWithAnErrorLine) {
  engine::LogCapture log;
  // A member handler with a null object and a null function pointer both count as empty. Each
  // refused add writes one error line, hence the two expected below.
  Subscriber* nobody = nullptr;
  void (*noFunction)(bool) = nullptr;
  EXPECT_FALSE(Mask().AddListener({nobody, &Subscriber::OnMask}));
  EXPECT_FALSE(Mask().AddListener(noFunction));
  EXPECT_TRUE(Mask()._callback.Empty());
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
  Mask().Dispatch(true);  // nothing to call, nothing to crash on
}

TEST_F(EventHubsTest, ArgumentsReachTheHandlerInOrder) {
  struct Receiver {
    std::string seen;
    void On(int i, float f, std::string s, bool b) {
      // std::to_string prints a float with six decimals, so 0.5f reads "0.500000".
      seen = std::to_string(i) + "|" + std::to_string(f) + "|" + s + "|" + (b ? "true" : "false");
    }
  } receiver;
  FourArgumentHub& hub = Server::Get<FourArgumentHub>();
  hub.AddListener({&receiver, &Receiver::On});
  hub.Dispatch(7, 0.5f, "seven", true);
  // The receiver is neither a node nor a component, so its end would go unnoticed by the list. The
  // hub outlives this case and the fixture clears only the mask hub, so the handler must come out
  // here.
  hub.RemoveListener({&receiver, &Receiver::On});
  EXPECT_EQ(receiver.seen, "7|0.500000|seven|true");
}

}  // namespace
