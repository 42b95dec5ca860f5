#pragma once
// Touches in screen pixels (origin bottom-left, y up) and the screen's size. The front end feeds raw
// finger events; the input step of each frame turns them into touches with phases.
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{};
  Vector2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

class InputSystem : public EngineSystem {
 public:
  // Raw events from the front end (or tests); applied at the next input step.
  void FingerDown(int fingerId, Vector2 screenPos);
  void FingerMove(int fingerId, Vector2 screenPos);
  void FingerUp(int fingerId, Vector2 screenPos);

  const std::vector<Touch>& Touches() const { return touches_; }
  // Turns every touch of this frame into a cancelled one, so later input steps and the game see no press
  // (a full-screen overlay that takes the fingers). The fingers are forgotten from the next frame on.
  void CancelTouches();
  void Input() override;
  int Order() const override { return -100; }  // before UI events

 private:
  struct Event {
    enum Kind { Down, Move, Up } kind;
    int finger;
    Vector2 pos;
  };
  std::vector<Event> pending_;
  std::vector<Event> later_;  // kept with its room, as pending_ is: a tap allocates nothing
  std::vector<Touch> touches_;
};

class Input {
 public:
  static int TouchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static InputSystem& System();
};

struct ScreenState {
  int width = 540;
  int height = 960;
  float dpi = 160;
};

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
};

class ScreenSystem : public EngineSystem {
 public:
  ScreenState state;
};

}  // namespace engine
