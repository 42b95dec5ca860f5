#pragma once
// The HUD: score labels, the main screen's buttons and the reward button's show / hide hooks. Also the
// game's one number format.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

class TextAutoClick;
class ButtonAutoClick;

class UIManager : public engine::Component {
 public:
  static inline engine::Ref<UIManager> Instance;

  engine::Ref<engine::ui::Label> scoreText;
  engine::Ref<engine::ui::Label> scorePerClickText;
  engine::Ref<engine::ui::Label> scorePerSecondText;
  std::int32_t timeAutoClick = 0;  // seconds of the auto-click reward; set by the scene
  engine::Ref<TextAutoClick> textAutoClick;
  engine::Ref<engine::ui::Button> btnShop;
  engine::Ref<engine::ui::Button> btnSetting;
  engine::Ref<engine::ui::Button> btnSkin;
  engine::Ref<engine::ui::Button> btnAutoClick;
  engine::Ref<ButtonAutoClick> buttonAutoClick;

  void Init(std::int64_t score, std::int64_t scorePerClick, std::int64_t scorePerSecond);
  void UpdateScore(std::int64_t score);
  void UpdateScorePerClick(std::int64_t value);
  void UpdateScorePerSecond(std::int64_t value);

  void ButtonShop();
  void ButtonSetting();
  void ButtonSkin();
  void ButtonReward();

  void SetRewardButtonVisible(bool visible);
  void HideButtonAutoClick();
  void SetAnimButtonAutoClick(const std::string& str);

  // Digits grouped in threes from the right with "." between groups; "0" for zero; "-" for negatives.
  static std::string FormatWithDots(std::int64_t value);
  // The same text appended to `out`: a caller that keeps its string formats without allocating.
  static void AppendWithDots(std::string& out, std::int64_t value);

 protected:
  void OnCreate() override;

 private:
  // `prefix` and `value` with dots, written to `label` (if it is still there).
  void ShowLine(engine::ui::Label* label, const char* prefix, std::int64_t value);
  std::string line_;  // the HUD line being formatted; its buffer is kept (the score changes on every tap)
};
