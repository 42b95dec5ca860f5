#pragma once
// A full-screen test ad, drawn above everything: a clearly labelled card naming its network, a countdown, then a
// close button. While it is up it takes every finger, and the game gets the notices a real full-screen ad causes
// (focus lost and paused when it appears, resumed and focused when it goes). Rewarded ads, app-open ads and
// interstitials all use it. Headless runs switch on auto-close: the ad closes itself once it may be closed.
//
// | state     | entered by                          | leaves to                                            |
// |-----------|-------------------------------------|------------------------------------------------------|
// | Idle      | start, or the closed callback ran   | Opening (Show)                                       |
// | Opening   | Show                                | Visible, in the next frame's routine step (notices,  |
// |           |                                     | then onDisplayed)                                    |
// | Visible   | display                             | Closing (close button after the countdown, Close(),  |
// |           |                                     | or auto-close)                                       |
// | Closing   | close                               | Idle, in a later frame's routine step (notices, then |
// |           |                                     | onClosed)                                            |
#include <functional>
#include <string>

#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace sdk {

struct FullScreenAd {
  std::string format;                 // what kind of ad, shown on the card ("Rewarded video", "App open" ...)
  std::string network;                // the network that served it, shown on the card
  float closeAfterSeconds = 5;        // real seconds before the close button appears
  std::function<void()> onDisplayed;  // the ad is on screen
  std::function<void()> onClosed;     // the player closed it
  std::function<void()> onClicked;    // a tap on the ad itself (not on its close button)
};

class FullScreenOverlay : public engine::EngineSystem, public engine::DrawContributor {
 public:
  enum class State { Idle, Opening, Visible, Closing };
  static constexpr int kDrawOrder = 1 << 20;  // above every canvas

  static FullScreenOverlay& Current();

  // False, and nothing happens, when another ad is up or on its way.
  bool Show(FullScreenAd ad);
  State GetState() const { return state_; }
  bool IsBusy() const { return state_ != State::Idle; }
  bool IsVisible() const { return state_ == State::Visible; }
  // Whether the close button is there.
  bool CanClose() const;
  // Real seconds until the close button appears (0 once it is there or no ad is up).
  float SecondsLeft() const;
  // What the close button does; false when there is no button yet.
  bool Close();
  void SetAutoClose(bool on) { autoClose_ = on; }
  bool AutoClose() const { return autoClose_; }
  // The close button in screen pixels (origin bottom-left), e.g. for a test's finger.
  engine::Vector2 CloseButtonCenter() const;
  float CloseButtonSize() const;
  // The ad on screen (empty when idle).
  const FullScreenAd& Ad() const { return ad_; }

  void Input() override;
  int Order() const override { return -75; }  // after the touches are made (-100), before UI events (-50)
  void Routines() override;
  void AddCommands(engine::DrawList& list) override;
  int DrawOrder() const override { return kDrawOrder; }

 private:
  void EnsureRegistered();
  void Display();
  void Finish();

  State state_ = State::Idle;
  FullScreenAd ad_;
  double shownSeconds_ = 0;
  bool autoClose_ = false;
  bool registered_ = false;
  char countdown_[48] = {};
};

}  // namespace sdk
