// SDL's window and mouse events as the engine sees them: notifications in order and never twice, the mouse as
// finger 0 in bottom-left screen pixels, and a press that the window loses.
#include "app/desktop/WindowEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace desktop {
namespace {

// Writes down every notification it gets.
class Listener : public engine::Component {
 public:
  // Borrowed, and used by the handlers without a null check: set it before the first notification,
  // to a vector that outlives the last one.
  std::vector<std::string>* heard = nullptr;

 protected:
  void OnAppFocus(bool f) override { heard->push_back(f ? "focus" : "unfocus"); }
  void OnAppPause(bool p) override { heard->push_back(p ? "pause" : "resume"); }
  void OnAppQuit() override { heard->push_back("quit"); }
};

// Only the type and the window event are filled in; the rest, the window's id included, stays
// zero.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// `state` is a mask of the buttons held during the move (SDL_BUTTON_LMASK), not a button number; 0
// is plain hovering.
SDL_Event Motion(int x, int y, Uint32 state) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

class WindowEventsTest : public ::testing::Test {
 protected:
  WindowEventsTest() : events_(world_.Engine()) {
    engine::Node::Create("listener")->AddComponent<Listener>()->heard = &heard_;
    events_.SetSizes(540, 960, 540, 960);
  }
  // The order matters: `events_` is built from the world's engine, so the world must come first,
  // and it is then destroyed last.
  testworld::TestWorld world_;
  std::vector<std::string> heard_;
  WindowEvents events_;
};

TEST(WindowNotificationsTest, WindowChangesBecomeNotificationsInOrderAndOnlyOnce) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    V expected;
  };
  // In the fourth case the lost focus already gave "unfocus", so minimising adds only "pause";
  // restoring then gives both "focus" and "resume", and the focus event after it adds nothing.
  const Case cases[] = {
      {"minimise", {Window(SDL_WINDOWEVENT_MINIMIZED)}, V{"unfocus", "pause"}},
      {"minimise also hides",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_HIDDEN)},
       V{"unfocus", "pause"}},
      {"minimise and restore",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_SHOWN)},
       V{"unfocus", "pause", "focus", "resume"}},
      {"focus goes first, comes back last",
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED),
        Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       V{"unfocus", "pause", "focus", "resume"}},
      {"another window takes focus",
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       V{"unfocus", "focus"}},
      {"shown at launch", {Window(SDL_WINDOWEVENT_SHOWN), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, V{}},
      {"close button", {Window(SDL_WINDOWEVENT_CLOSE), Quit()}, V{"quit"}},
      {"signal", {Quit()}, V{"quit"}},
      {"nothing after quit", {Quit(), Window(SDL_WINDOWEVENT_MINIMIZED)}, V{"quit"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testworld::TestWorld world;
    std::vector<std::string> heard;
    engine::Node::Create("listener")->AddComponent<Listener>()->heard = &heard;
    WindowEvents events(world.Engine());
    // No frame is stepped before the comparison, so a notification has to reach the listener
    // within Handle itself.
    for (const SDL_Event& e : k.events) events.Handle(e);
    EXPECT_EQ(heard, k.expected);
    // The loop's own end sends quit unless it went already: one quit, always last.
    events.Quit();
    V ended = k.expected;
    // The empty check must come first, since back() on an empty vector is undefined; "shown at
    // launch" expects nothing and gets here empty.
    if (ended.empty() || ended.back() != "quit") ended.push_back("quit");
    EXPECT_EQ(heard, ended);
  }
}

TEST_F(WindowEventsTest, MinimisedMeansHiddenUntilRestored) {
  events_.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(events_.Hidden());
  events_.Handle(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(events_.Hidden());
  EXPECT_FALSE(events_.QuitSent());
  events_.Quit();
  EXPECT_TRUE(events_.QuitSent());
  EXPECT_EQ(heard_.back(), "quit");
}

// The expected values are the centre of the point, scaled to pixels, with y counted from the
// bottom. With 270x480 points on 540x960 pixels, (10, 20) gives x = 10.5 * 2 = 21 and y = 960 -
// 20.5 * 2 = 919.
TEST(WindowPointsTest, PointsBecomeBottomLeftPixels) {
  struct Case {
    int windowW, windowH, pixelW, pixelH;
    int x, y;
    engine::Vector2 expected;
  };
  const Case cases[] = {
      {540, 960, 540, 960, 0, 0, {0.5f, 959.5f}},      // top-left point
      {540, 960, 540, 960, 539, 959, {539.5f, 0.5f}},  // bottom-right point
      {540, 960, 540, 960, 270, 480, {270.5f, 479.5f}},
      {270, 480, 540, 960, 10, 20, {21, 919}},  // two pixels a point
      {270, 480, 540, 960, 0, 479, {1, 1}},
  };
  for (const Case& k : cases) {
    testworld::TestWorld world;
    WindowEvents events(world.Engine());
    events.SetSizes(k.windowW, k.windowH, k.pixelW, k.pixelH);
    engine::Vector2 p = events.ToScreen(k.x, k.y);
    EXPECT_FLOAT_EQ(p.x, k.expected.x) << k.x << "," << k.y;
    EXPECT_FLOAT_EQ(p.y, k.expected.y) << k.x << "," << k.y;
    // The engine's screen takes the pixel size, not the window's: 540 wide even where the window
    // has 270 points.
    EXPECT_EQ(engine::Screen::Width(), k.pixelW);
    EXPECT_EQ(engine::Screen::Height(), k.pixelH);
  }
}

TEST_F(WindowEventsTest, LeftButtonIsFingerZeroThroughDownDragAndUp) {
  events_.Handle(Motion(10, 10, 0));  // hovering is no touch
  world_.Step();
  EXPECT_EQ(engine::Input::TouchCount(), 0);

  // In this fixture a point is one pixel, so (100, 900) lands at x = 100.5 and y = 960 - 900.5 =
  // 59.5.
  events_.Handle(Button(SDL_MOUSEBUTTONDOWN, 100, 900));
  world_.Step();
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 100.5f);
  EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.y, 59.5f);

  events_.Handle(Motion(120, 880, SDL_BUTTON_LMASK));
  world_.Step();
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.y, 79.5f);

  events_.Handle(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));  // other buttons are not fingers
  events_.Handle(Button(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT));
  events_.Handle(Button(SDL_MOUSEBUTTONUP, 120, 880));
  // One step takes in the right button's press and release together with the left release, and
  // still a single touch may show, ended.
  world_.Step();
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  // An ended touch is reported for one frame only, so the next step leaves none.
  world_.Step();
  EXPECT_EQ(engine::Input::TouchCount(), 0);
}

TEST_F(WindowEventsTest, APressTheWindowLosesEndsWhereItWasLastSeen) {
  for (Uint8 away : {Uint8{SDL_WINDOWEVENT_MINIMIZED}, Uint8{SDL_WINDOWEVENT_FOCUS_LOST}}) {
    // Uint8 is a character type and would print as a character; as an int the trace shows the
    // event's number.
    SCOPED_TRACE(int{away});
    // Both passes share one world, so these two events undo the minimising of the pass before;
    // otherwise the second press would start in a hidden window.
    events_.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    events_.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    events_.Handle(Button(SDL_MOUSEBUTTONDOWN, 200, 400));
    events_.Handle(Motion(210, 410, SDL_BUTTON_LMASK));
    world_.Step();
    // No button release is sent here: the window event alone has to end the touch, and the finger
    // is already free before the next step.
    events_.Handle(Window(away));
    EXPECT_FALSE(events_.FingerHeld());
    world_.Step();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    // The end comes at the last motion, x = 210 + 0.5, not at the press, which was at 200.
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 210.5f);
    // The button's own release later is not a second end.
    events_.Handle(Button(SDL_MOUSEBUTTONUP, 210, 410));
    world_.Step();
    world_.Step();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
  }
}

}  // namespace
}  // namespace desktop
