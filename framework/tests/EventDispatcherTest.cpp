/*
 * Drives the global event dispatcher with its two kinds of handlers, those taking the event record
 * and those without argument. Handlers append words to one journal owned by the fixture, so a
 * single comparison checks which ran, with what value and in what order. The cases cover dispatch
 * with and without a record, repeated registration, removal down to the last handler, mixing the
 * two kinds, and handlers that change the dispatcher during a dispatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EventDefine.h"
#include "framework/EventDispatcher.h"
#include "engine/Log.h"

namespace {

using Journal = std::vector<std::string>;

// The journal is not owned, so several listeners can write into the same one.
struct Listener {
  Journal* journal = nullptr;
  void OnPause(EventDefine::OnPause e) { journal->push_back(e.IsPause ? "pause:true" : "pause:false"); }
  void OnWinRecord(EventDefine::OnWin) { journal->push_back("win record"); }
  void OnAnything() { journal->push_back("plain"); }
  void OnOther() { journal->push_back("other plain"); }
};

// The dispatcher is global: every case starts and ends with it empty.
class EventDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { EventDispatcher::ClearAll(); }
  // Runs before the fixture's members are destroyed, so no handler bound to `listener` outlives it
  // in the global dispatcher.
  void TearDown() override { EventDispatcher::ClearAll(); }

  Journal journal;
  Listener listener{&journal};
};

TEST_F(EventDispatcherTest, RecordHandlersGetTheParamOrTheDefaultRecord) {
  EventDispatcher::AddListener<EventDefine::OnPause>({&listener, &Listener::OnPause});

  EventDispatcher::Dispatch(EventDefine::OnPause{true});
  // Without a record the handler gets a default-made one, whose IsPause reads false.
  EventDispatcher::Dispatch<EventDefine::OnPause>();
  EXPECT_EQ(journal, (Journal{"pause:true", "pause:false"}));
}

// One event type is dispatched in both forms. The journal is still empty after the form with a
// record, so "plain" can only come from the second one.
TEST_F(EventDispatcherTest, PlainHandlersRunOnlyForTheArgumentlessDispatch) {
  EventDispatcher::AddListener(EventType::Of<EventDefine::OnWin>(), {&listener, &Listener::OnAnything});

  EventDispatcher::Dispatch(EventDefine::OnWin{});
  EXPECT_TRUE(journal.empty()) << "a dispatch with a record does not reach handlers without argument";
  EventDispatcher::Dispatch<EventDefine::OnWin>();
  EXPECT_EQ(journal, (Journal{"plain"}));
}

TEST_F(EventDispatcherTest, DispatchWithoutEntryOrForAnotherTypeCallsNothing) {
  EventDispatcher::AddListener<EventDefine::OnPause>({&listener, &Listener::OnPause});
  EventDispatcher::Dispatch<EventDefine::OnLose>();
  EventDispatcher::Dispatch(EventDefine::OnLose{});
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventDispatcherTest, HandlerAddedTwiceRunsTwiceAndRemoveTakesTheLastOne) {
  const EventType& win = EventType::Of<EventDefine::OnWin>();
  EventDispatcher::AddListener(win, {&listener, &Listener::OnAnything});
  EventDispatcher::AddListener(win, {&listener, &Listener::OnOther});
  EventDispatcher::AddListener(win, {&listener, &Listener::OnAnything});
  EventDispatcher::Dispatch<EventDefine::OnWin>();
  EXPECT_EQ(journal, (Journal{"plain", "other plain", "plain"}));

  journal.clear();
  // The list is anything, other, anything. Taking out the last equal handler leaves "plain",
  // "other plain"; taking out the first would leave "other plain", "plain", so the order below
  // tells the two apart.
  EXPECT_TRUE(EventDispatcher::RemoveListener(win, {&listener, &Listener::OnAnything}));
  EventDispatcher::Dispatch<EventDefine::OnWin>();
  EXPECT_EQ(journal, (Journal{"plain", "other plain"}));
}

TEST_F(EventDispatcherTest, LastRemoveDeletesTheEntryAndClearAllDeletesEverything) {
  const EventType& pause = EventType::Of<EventDefine::OnPause>();
  const EventType& lose = EventType::Of<EventDefine::OnLose>();

  EXPECT_FALSE(EventDispatcher::RemoveListener<EventDefine::OnPause>({&listener, &Listener::OnPause}))
      << "no entry: nothing to do";
  // A removal that finds nothing must not leave an empty entry behind.
  EXPECT_FALSE(EventDispatcher::HasEntry(pause));

  EventDispatcher::AddListener<EventDefine::OnPause>({&listener, &Listener::OnPause});
  EventDispatcher::AddListener<EventDefine::OnPause>({&listener, &Listener::OnPause});
  EventDispatcher::RemoveListener<EventDefine::OnPause>({&listener, &Listener::OnPause});
  EXPECT_TRUE(EventDispatcher::HasEntry(pause)) << "one handler left";
  // Same member but another object, so it equals no stored handler; the entry and its one handler
  // must stay.
  Listener stranger{&journal};
  EXPECT_FALSE(EventDispatcher::RemoveListener<EventDefine::OnPause>({&stranger, &Listener::OnPause}));
  EXPECT_TRUE(EventDispatcher::HasEntry(pause));
  EventDispatcher::RemoveListener<EventDefine::OnPause>({&listener, &Listener::OnPause});
  EXPECT_FALSE(EventDispatcher::HasEntry(pause));

  EventDispatcher::AddListener<EventDefine::OnPause>({&listener, &Listener::OnPause});
  EventDispatcher::AddListener(lose, {&listener, &Listener::OnAnything});
  EXPECT_EQ(EventDispatcher::EntryCount(), 2u);
  EventDispatcher::ClearAll();
  EXPECT_EQ(EventDispatcher::EntryCount(), 0u);
  EventDispatcher::Dispatch<EventDefine::OnPause>();
  EventDispatcher::Dispatch<EventDefine::OnLose>();
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventDispatcherTest, ByTypeRegistrationWarnsOnlyForTypesThatAreNotRecords) {
  engine::LogCapture log;
  EXPECT_EQ(EventType::Of<EventDefine::OnWin>().FullName(), "EventDefine::OnWin");

  EventDispatcher::AddListener(EventType::Of<EventDefine::OnWin>(), {&listener, &Listener::OnAnything});
  EXPECT_TRUE(log.Lines().empty());

  // Being no event record only brings a warning for int: the handler is added, the call returns
  // true and Dispatch<int>() reaches it.
  EXPECT_TRUE(EventDispatcher::AddListener(EventType::Of<int>(), {&listener, &Listener::OnOther}));
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning), (std::vector<std::string>{"Type int must implement IEventParam."}));
  EventDispatcher::Dispatch<int>();
  EXPECT_EQ(journal, (Journal{"other plain"})) << "registered all the same";
}

// The first handler added fixes the kind of an entry: OnWin starts with a record handler, OnPause
// with a plain one, and both then refuse the other kind. Two refused adds and one refused removal
// give the three error lines, in call order.
TEST_F(EventDispatcherTest, HandlerOfTheOtherKindIsRefusedAndTheEntryStaysAsItWas) {
  engine::LogCapture log;
  const EventType& win = EventType::Of<EventDefine::OnWin>();
  const EventType& pause = EventType::Of<EventDefine::OnPause>();

  EventDispatcher::AddListener<EventDefine::OnWin>({&listener, &Listener::OnWinRecord});
  EXPECT_FALSE(EventDispatcher::AddListener(win, {&listener, &Listener::OnAnything}));
  EXPECT_FALSE(EventDispatcher::RemoveListener(win, {&listener, &Listener::OnAnything}));

  EventDispatcher::AddListener(pause, {&listener, &Listener::OnAnything});
  EXPECT_FALSE(EventDispatcher::AddListener<EventDefine::OnPause>({&listener, &Listener::OnPause}));

  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{
                "EventDispatcher: EventDefine::OnWin has handlers taking the record; a handler without argument was "
                "not added.",
                "EventDispatcher: EventDefine::OnWin has handlers taking the record; a handler without argument was "
                "not removed.",
                "EventDispatcher: EventDefine::OnPause has handlers without argument; a handler taking the record was "
                "not added.",
            }));

  // The argumentless dispatch reaches both kinds, so one call per event shows that the refused
  // handlers left nothing behind.
  EventDispatcher::Dispatch<EventDefine::OnWin>();
  EventDispatcher::Dispatch<EventDefine::OnPause>();
  EXPECT_EQ(journal, (Journal{"win record", "plain"}));
}

// Handlers that tear the dispatcher down while it is calling them.
struct Wrecker {
  Journal* journal = nullptr;
  void RemoveSelf() {
    journal->push_back("remove self");
    // Equality goes by object and member, so a newly built handler finds the registered one.
    EventDispatcher::RemoveListener(EventType::Of<EventDefine::OnLose>(), {this, &Wrecker::RemoveSelf});
  }
  void ClearEverything(EventDefine::OnPause) {
    journal->push_back("clear");
    // Deletes the very entry whose handlers are being called; the dispatch has to go on from the
    // handlers it started with.
    EventDispatcher::ClearAll();
  }
};

TEST_F(EventDispatcherTest, HandlersMayRemoveOrClearDuringDispatch) {
  Wrecker wrecker{&journal};
  EventDispatcher::AddListener(EventType::Of<EventDefine::OnLose>(), {&wrecker, &Wrecker::RemoveSelf});
  EventDispatcher::AddListener(EventType::Of<EventDefine::OnLose>(), {&listener, &Listener::OnAnything});
  EventDispatcher::AddListener<EventDefine::OnPause>({&wrecker, &Wrecker::ClearEverything});
  EventDispatcher::AddListener<EventDefine::OnPause>({&listener, &Listener::OnPause});

  EventDispatcher::Dispatch<EventDefine::OnLose>();
  EventDispatcher::Dispatch(EventDefine::OnPause{true});
  // The listener still runs after its neighbour removed itself, and "pause:true" still appears
  // after "clear", because a dispatch in progress keeps its handlers. The OnLose entry still held
  // the listener until ClearAll dropped it, so the count ends at 0.
  EXPECT_EQ(journal, (Journal{"remove self", "plain", "clear", "pause:true"}));
  EXPECT_EQ(EventDispatcher::EntryCount(), 0u);
}

}  // namespace
