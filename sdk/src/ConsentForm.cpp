/*
 * Draws the consent question over the game and turns a tap on one of its two buttons into an
 * answer for the consent platform. The platform opens the form and closes it again from within its
 * own Answer(), so the form decides nothing by itself. A non-null platform_ means the form is
 * open; input and drawing do nothing without it. Drawing and hit tests share the same geometry
 * helpers, which keeps the buttons where the taps are tested.
 */
#include "sdk/ConsentForm.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "sdk/ConsentPlatform.h"
#include "OverlayDraw.h"

namespace sdk {
namespace {
constexpr engine::Color kFormShade{0.0f, 0.0f, 0.0f, 0.62f};
constexpr engine::Color kFormCard{0.97f, 0.97f, 0.98f, 1.0f};
constexpr engine::Color kFormTitleColor{0.10f, 0.11f, 0.15f, 1.0f};
constexpr engine::Color kFormBodyColor{0.22f, 0.24f, 0.30f, 1.0f};
constexpr engine::Color kFormPrimary{0.10f, 0.45f, 0.91f, 1.0f};
constexpr engine::Color kFormPrimaryText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kFormSecondary{0.88f, 0.90f, 0.94f, 1.0f};
constexpr engine::Color kFormSecondaryText{0.10f, 0.30f, 0.75f, 1.0f};
constexpr const char* kFormSource = "SdkConsentForm";

}  // namespace

ConsentForm& ConsentForm::Current() { return engine::Engine::Current().System<ConsentForm>(); }

void ConsentForm::Open(ConsentPlatform& platform) {
  // The draw system gets this object once; registration outlasts Close(), and AddCommands() draws
  // nothing while closed.
  if (!registered_) {
    engine::Engine::Current().System<engine::DrawSystem>().AddContributor(this);
    registered_ = true;
  }
  // A second Open() keeps the first platform and sends no second loss of focus, so each loss is
  // matched by one return in Close().
  if (platform_) return;
  platform_ = &platform;
  engine::Engine::Current().SendAppFocus(false);
}

void ConsentForm::Close() {
  if (!platform_) return;
  platform_ = nullptr;
  engine::Engine::Current().SendAppFocus(true);
}

// The length the whole layout is scaled by. The height limit keeps the 1.16 unit tall card on wide
// screens: 1080x1920 gives 1080, 1920x1080 gives 675 and so a card of 783.
float ConsentForm::Unit() const {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  return std::min(w, h / 1.6f);
}

engine::Vector2 ConsentForm::ButtonSize() const { return {Unit() * 0.74f, Unit() * 0.12f}; }

engine::Vector2 ConsentForm::ConsentButtonCenter() const {
  const float u = Unit();
  return {static_cast<float>(engine::Screen::Width()) * 0.5f,
          static_cast<float>(engine::Screen::Height()) * 0.5f - u * 0.30f};
}

// The centres are 0.15 units apart and the buttons 0.12 high, which leaves a gap of 0.03 units
// between them.
engine::Vector2 ConsentForm::DoNotConsentButtonCenter() const {
  const float u = Unit();
  return {static_cast<float>(engine::Screen::Width()) * 0.5f,
          static_cast<float>(engine::Screen::Height()) * 0.5f - u * 0.45f};
}

bool ConsentForm::Inside(engine::Vector2 point, engine::Vector2 center) const {
  const engine::Vector2 size = ButtonSize();
  return std::abs(point.x - center.x) <= size.x * 0.5f && std::abs(point.y - center.y) <= size.y * 0.5f;
}

void ConsentForm::Input() {
  if (!platform_) return;
  auto& input = engine::Input::System();
  if (input.Touches().empty()) return;
  // Answer() calls back into Close(), which clears platform_; the loop works from this copy and
  // stops after one answer.
  ConsentPlatform* platform = platform_;
  for (const auto& t : input.Touches()) {
    // A finger that was already down when the form opened cannot answer it.
    if (t.phase != engine::TouchPhase::Began) continue;
    if (Inside(t.position, ConsentButtonCenter())) {
      platform->Answer(ConsentAnswer::Consent);
      break;
    }
    if (Inside(t.position, DoNotConsentButtonCenter())) {
      platform->Answer(ConsentAnswer::DoNotConsent);
      break;
    }
  }
  // The form covers the game: no finger reaches what is under it.
  input.CancelTouches();
}

void ConsentForm::AddCommands(engine::DrawList& list) {
  if (!platform_) return;
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  const float u = Unit();
  const engine::Vector2 mid{w * 0.5f, h * 0.5f};
  overlay::AddRect(list, kFormSource, mid, {w, h}, kFormShade);
  overlay::AddRect(list, kFormSource, {mid.x, mid.y - u * 0.02f}, {u * 0.90f, u * 1.16f}, kFormCard);
  overlay::AddText(list, kFormSource, {mid.x, mid.y + u * 0.45f}, u * 0.80f, u * 0.075f, kTitle, kFormTitleColor);
  const float left = mid.x - u * 0.38f;
  for (std::size_t i = 0; i < kBody.size(); ++i) {
    // The first line sits 0.31 units above the middle and the others follow in steps of 0.075, so
    // the fifth is at 0.01. The upper edge of the consent button is at -0.24, which limits how
    // many lines fit.
    const float y = mid.y + u * (0.31f - 0.075f * static_cast<float>(i));
    overlay::AddText(list, kFormSource, {left + u * 0.38f, y}, u * 0.76f, u * 0.036f, kBody[i], kFormBodyColor, engine::TextAlign::Left);
  }
  const engine::Vector2 size = ButtonSize();
  overlay::AddRect(list, kFormSource, ConsentButtonCenter(), size, kFormPrimary);
  overlay::AddText(list, kFormSource, ConsentButtonCenter(), size.x, u * 0.05f, kConsentLabel, kFormPrimaryText);
  overlay::AddRect(list, kFormSource, DoNotConsentButtonCenter(), size, kFormSecondary);
  overlay::AddText(list, kFormSource, DoNotConsentButtonCenter(), size.x, u * 0.05f, kDoNotConsentLabel, kFormSecondaryText);
}

}  // namespace sdk
