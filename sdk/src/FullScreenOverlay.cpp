/*
 * Shows one full-screen test ad at a time over the game and reports display, clicks and closing to
 * whoever asked for it. The state runs Idle, Opening, Visible, Closing and back to Idle; Show()
 * and Close() only start a step, and the callback queue completes it in a later frame. The game
 * loses focus and is paused while the ad is visible, and gets both back before the closed handler
 * runs. Touches are swallowed and the ad is drawn in all states but Idle.
 */
#include "sdk/FullScreenOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Input.h"
#include "sdk/CallbackQueue.h"
#include "OverlayDraw.h"

namespace sdk {
namespace {
constexpr engine::Color kBackdrop{0.06f, 0.07f, 0.10f, 1.0f};
constexpr engine::Color kCard{0.16f, 0.20f, 0.32f, 1.0f};
constexpr engine::Color kAccent{1.0f, 0.80f, 0.20f, 1.0f};
constexpr engine::Color kText{0.95f, 0.96f, 1.0f, 1.0f};
constexpr engine::Color kCloseButton{0.85f, 0.25f, 0.25f, 1.0f};

constexpr const char* kOverlaySource = "SdkFullScreenAd";
}  // namespace

FullScreenOverlay& FullScreenOverlay::Current() { return engine::Engine::Current().System<FullScreenOverlay>(); }

void FullScreenOverlay::EnsureRegistered() {
  if (registered_) return;
  engine::Engine::Current().System<engine::DrawSystem>().AddContributor(this);
  registered_ = true;
}

bool FullScreenOverlay::Show(FullScreenAd ad) {
  // False means another ad holds the screen; the new one is not queued and none of its callbacks
  // will run.
  if (state_ != State::Idle) return false;
  EnsureRegistered();
  ad_ = std::move(ad);
  state_ = State::Opening;
  shownSeconds_ = 0;
  CallbackQueue::Current().Post(0, [this] { Display(); });
  return true;
}

void FullScreenOverlay::Display() {
  if (state_ != State::Opening) return;
  state_ = State::Visible;
  auto& engine = engine::Engine::Current();
  // Focus goes first and then pause; Finish() undoes them in the opposite order.
  engine.SendAppFocus(false);
  engine.SendAppPause(true);
  // Calls a copy, so the handler stays alive even if ad_ changes while it runs.
  if (auto displayed = ad_.onDisplayed) displayed();
}

bool FullScreenOverlay::CanClose() const {
  // A little slack: a sum of frame times may fall just short of the whole seconds it stands for.
  return state_ == State::Visible && shownSeconds_ + 1e-6 >= ad_.closeAfterSeconds;
}

float FullScreenOverlay::SecondsLeft() const {
  if (state_ != State::Visible) return 0;
  return static_cast<float>(std::max(0.0, ad_.closeAfterSeconds - shownSeconds_));
}

bool FullScreenOverlay::Close() {
  // Refuses while the countdown runs, and also on a second call, since Closing is no longer
  // Visible.
  if (!CanClose()) return false;
  state_ = State::Closing;
  CallbackQueue::Current().Post(0, [this] { Finish(); });
  return true;
}

void FullScreenOverlay::Finish() {
  if (state_ != State::Closing) return;
  // Idle before the callbacks: a closed handler may show the next ad at once.
  FullScreenAd done = std::move(ad_);
  // The moved-from ad is reset so that no old text or handler remains for the next one.
  ad_ = {};
  state_ = State::Idle;
  auto& engine = engine::Engine::Current();
  engine.SendAppPause(false);
  engine.SendAppFocus(true);
  if (done.onClosed) done.onClosed();
}

// Grows with the shorter side of the screen: 1080x1920 gives 0.09 * 1080 + 24 = 121.2.
float FullScreenOverlay::CloseButtonSize() const {
  return 0.09f * static_cast<float>(std::min(engine::Screen::Width(), engine::Screen::Height())) + 24.0f;
}

// One full button size in from the top right corner, which leaves half a button of margin on both
// sides. At 1080x1920 the centre is (958.8, 1798.8).
engine::Vector2 FullScreenOverlay::CloseButtonCenter() const {
  const float size = CloseButtonSize();
  return {static_cast<float>(engine::Screen::Width()) - size, static_cast<float>(engine::Screen::Height()) - size};
}

void FullScreenOverlay::Input() {
  if (state_ == State::Idle) return;
  auto& input = engine::Input::System();
  if (input.Touches().empty()) return;
  if (state_ == State::Visible) {
    const engine::Vector2 c = CloseButtonCenter();
    const float half = CloseButtonSize() * 0.5f;
    for (const auto& t : input.Touches()) {
      if (t.phase != engine::TouchPhase::Began) continue;
      const bool onClose = std::abs(t.position.x - c.x) <= half && std::abs(t.position.y - c.y) <= half;
      // A tap on the button before the countdown ends does nothing: it neither closes the ad nor
      // counts as a click.
      if (onClose && CanClose()) {
        Close();
        break;
      }
      if (!onClose && ad_.onClicked)
        CallbackQueue::Current().Post(0, [this] {
          // Checked again because the ad may have started closing between the tap and this call.
          if (state_ == State::Visible && ad_.onClicked) ad_.onClicked();
        });
    }
  }
  // The ad covers the game: no finger reaches it.
  input.CancelTouches();
}

void FullScreenOverlay::Routines() {
  if (state_ != State::Visible) return;
  // Time counts from Display(), not from Show(), and in unscaled time, so a changed game speed
  // does not alter the wait.
  shownSeconds_ += engine::Engine::Current().Time().unscaledDeltaTime;
  if (autoClose_ && CanClose()) Close();
}

void FullScreenOverlay::AddCommands(engine::DrawList& list) {
  if (state_ == State::Idle) return;
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  const float unit = std::min(w, h / 1.6f);
  overlay::AddRect(list, kOverlaySource, {w * 0.5f, h * 0.5f}, {w, h}, kBackdrop);
  overlay::AddRect(list, kOverlaySource, {w * 0.5f, h * 0.5f}, {unit * 0.86f, unit * 1.0f}, kCard);
  overlay::AddText(list, kOverlaySource, {w * 0.5f, h * 0.5f + unit * 0.36f}, unit * 0.8f, unit * 0.11f, "TEST AD", kAccent);
  overlay::AddText(list, kOverlaySource, {w * 0.5f, h * 0.5f + unit * 0.20f}, unit * 0.8f, unit * 0.06f, ad_.format.c_str(), kText);
  std::snprintf(countdown_, sizeof countdown_, "by %s", ad_.network.c_str());
  overlay::AddText(list, kOverlaySource, {w * 0.5f, h * 0.5f + unit * 0.08f}, unit * 0.8f, unit * 0.05f, countdown_, kText);
  if (state_ == State::Visible && !CanClose()) {
    // Rounded up, so 4.2 seconds left reads 5 and the text does not show 0 while the ad still
    // cannot be closed.
    std::snprintf(countdown_, sizeof countdown_, "Close in %d s", static_cast<int>(std::ceil(SecondsLeft())));
  } else {
    // Opening and Closing leave this line blank, as the button does not work then.
    std::snprintf(countdown_, sizeof countdown_, "%s", state_ == State::Visible ? "Tap X to close" : "");
  }
  overlay::AddText(list, kOverlaySource, {w * 0.5f, h * 0.5f - unit * 0.20f}, unit * 0.8f, unit * 0.06f, countdown_, kAccent);
  if (CanClose()) {
    const engine::Vector2 c = CloseButtonCenter();
    const float size = CloseButtonSize();
    overlay::AddRect(list, kOverlaySource, c, {size, size}, kCloseButton);
    overlay::AddText(list, kOverlaySource, c, size, size * 0.6f, "X", kText);
  }
}

}  // namespace sdk
