#pragma once
// The consent form on screen: a card above everything (above full-screen ads too) with the platform's text and
// its two answers. While it is up it takes every finger, and the game loses focus as it does under a dialog.
#include <array>

#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace sdk {

class ConsentPlatform;

class ConsentForm : public engine::EngineSystem, public engine::DrawContributor {
 public:
  static constexpr int kDrawOrder = (1 << 20) + 1;  // above the full-screen ad overlay
  static constexpr const char* kTitle = "Your privacy";
  static constexpr const char* kConsentLabel = "Consent";
  static constexpr const char* kDoNotConsentLabel = "Do not consent";
  static constexpr std::array<const char*, 6> kBody = {
      "Tap Game asks for your consent to",
      "use your personal data to:",
      "- show you personalised ads,",
      "- measure how ads perform,",
      "- improve our services.",
      "You can play the game either way.",
  };

  static ConsentForm& Current();

  void Open(ConsentPlatform& platform);
  void Close();
  bool IsOpen() const { return platform_ != nullptr; }

  // The two answers in screen pixels (origin bottom-left), e.g. for a test's finger.
  engine::Vector2 ConsentButtonCenter() const;
  engine::Vector2 DoNotConsentButtonCenter() const;
  engine::Vector2 ButtonSize() const;

  void Input() override;
  int Order() const override { return -80; }  // before the ad overlay's input (-75) and the UI's (-50)
  void AddCommands(engine::DrawList& list) override;
  int DrawOrder() const override { return kDrawOrder; }

 private:
  float Unit() const;
  bool Inside(engine::Vector2 point, engine::Vector2 center) const;

  ConsentPlatform* platform_ = nullptr;
  bool registered_ = false;
};

}  // namespace sdk
