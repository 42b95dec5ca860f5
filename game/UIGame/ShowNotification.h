#pragma once
// The notification banner: fades a one-line message in, keeps it 3 s, fades it out (on scaled game time).
#include <string>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

class ShowNotification : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kHoldSeconds = 3.0f;

  // The first banner made; a later one keeps running but is not the instance.
  static inline engine::Ref<ShowNotification> Instance;

  engine::Ref<engine::ui::Label> text_content;
  engine::Ref<engine::ui::CanvasGroup> canvasGroupContent;

  void SetTextNotification(const std::string& str);
  void ClaimSkin();
  void Ads_fail();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void FadeTo(float alpha);

  std::shared_ptr<engine::tween::Sequence> sequence;
};
