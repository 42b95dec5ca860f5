/*
 * Queues finger events as they arrive and turns them into a list of touches with phases once per
 * Input() call. The finger functions only append to pending_; Input() drops finished touches,
 * resets the rest and then replays the queue in order, so readers see one steady state between
 * calls. The static Input and Screen functions read and set the state of the systems held by the
 * current engine.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

void InputSystem::FingerDown(int id, Vector2 p) { pending_.push_back({Event::Down, id, p}); }
void InputSystem::FingerMove(int id, Vector2 p) { pending_.push_back({Event::Move, id, p}); }
void InputSystem::FingerUp(int id, Vector2 p) { pending_.push_back({Event::Up, id, p}); }

// | last frame   | event this frame | phase now  |
// |--------------|------------------|------------|
// | —            | down             | Began      |
// | any held     | move             | Moved      |
// | any held     | —                | Stationary |
// | any held     | up               | Ended      |
// | Ended        | —                | (removed)  |
// A finger that goes down and up within one frame shows as Began this frame and Ended the next.
void InputSystem::Input() {
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<Event>& later = later_;
  // later_ is a member so that it and pending_ trade buffers at the swap and keep their capacity
  // from frame to frame.
  later.clear();
  for (auto& e : pending_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    switch (e.kind) {
      case Event::Down:
        // A Down for a finger still in the list adds nothing, so each id appears at most once.
        if (it == touches_.end()) touches_.push_back({e.finger, e.pos, {}, TouchPhase::Began});
        break;
      case Event::Move:
        if (it != touches_.end() && it->phase != TouchPhase::Ended) {
          // Deltas add up over the frame: moves from x 10 to 14 and then to 20 leave a delta of
          // 10.
          it->deltaPosition = it->deltaPosition + (e.pos - it->position);
          it->position = e.pos;
          // A new touch that also moves stays Began, or readers would miss the press.
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        break;
      case Event::Up:
        if (it == touches_.end()) break;
        if (it->phase == TouchPhase::Began) {
          later.push_back(e);  // let this frame see the press
        } else {
          it->position = e.pos;
          it->phase = TouchPhase::Ended;
        }
        break;
    }
  }
  // The held-back Up events become the head of the queue, ahead of what arrives before the next
  // call.
  pending_.swap(later);
}

void InputSystem::CancelTouches() {
  // The touches stay visible as Canceled until the next Input() erases them; a queued Up for such
  // a finger then finds no touch and is ignored.
  for (auto& t : touches_) t.phase = TouchPhase::Canceled;
}

int Input::TouchCount() { return static_cast<int>(System().Touches().size()); }
Touch Input::GetTouch(int index) {
  auto& t = System().Touches();
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return System().Touches(); }
InputSystem& Input::System() { return Engine::Current().System<InputSystem>(); }

int Screen::Width() { return Engine::Current().System<ScreenSystem>().state.width; }
int Screen::Height() { return Engine::Current().System<ScreenSystem>().state.height; }
float Screen::Dpi() { return Engine::Current().System<ScreenSystem>().state.dpi; }
void Screen::SetSize(int w, int h) {
  auto& s = Engine::Current().System<ScreenSystem>().state;
  // Sizes below 1 are raised to 1, so SetSize(0, -5) stores 1 by 1.
  s.width = w > 0 ? w : 1;
  s.height = h > 0 ? h : 1;
}
void Screen::SetDpi(float dpi) { Engine::Current().System<ScreenSystem>().state.dpi = dpi; }

}  // namespace engine
