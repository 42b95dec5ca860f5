/*
 * Connects the HUD to the game: button presses open popups or ask GameManager for the reward, and
 * GameManager pushes new numbers back into the labels. Each label goes through ShowLine, which
 * formats into one reused string. The formatter builds its text backwards in a fixed buffer, so
 * grouping needs no second pass.
 */
#include "game/Managers/UIManager.h"

#include "framework/singleton/KeepFirstInstance.h"
#include "game/Managers/GameManager.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"
#include "game/UIGame/ButtonAutoClick.h"
#include "game/UIGame/TextAutoClick.h"
#include "engine/Engine.h"
#include "engine/Node.h"

void UIManager::OnCreate() {
  // Only the kept instance connects its buttons.
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
  if (btnSetting) btnSetting->onClick.AddListener(this, [this] { ButtonSetting(); });
  if (btnShop) btnShop->onClick.AddListener(this, [this] { ButtonShop(); });
  if (btnSkin) btnSkin->onClick.AddListener(this, [this] { ButtonSkin(); });
  if (btnAutoClick) {
    btnAutoClick->onClick.AddListener(this, [this] { ButtonReward(); });
    // Looked up once here; the animation calls below test it, since it stays null without a reward
    // button.
    buttonAutoClick = btnAutoClick->GetComponent<ButtonAutoClick>();
  }
}

void UIManager::Init(std::int64_t score, std::int64_t scorePerClick, std::int64_t scorePerSecond) {
  UpdateScore(score);
  UpdateScorePerClick(scorePerClick);
  UpdateScorePerSecond(scorePerSecond);
}

void UIManager::UpdateScore(std::int64_t score) { ShowLine(scoreText.Get(), "", score); }

void UIManager::UpdateScorePerClick(std::int64_t value) { ShowLine(scorePerClickText.Get(), "  SPC: + ", value); }

void UIManager::UpdateScorePerSecond(std::int64_t value) { ShowLine(scorePerSecondText.Get(), "  SPS: + ", value); }

void UIManager::ShowLine(engine::ui::Label* label, const char* prefix, std::int64_t value) {
  if (!label) return;
  // Replaces the previous text, so nothing of the last label's line remains before the number is
  // appended.
  line_.assign(prefix);
  AppendWithDots(line_, value);
  label->SetText(line_);
}

void UIManager::ButtonShop() { PopupShop::Show(nullptr); }
void UIManager::ButtonSetting() { PopupSetting::Show(nullptr); }
void UIManager::ButtonSkin() { PopupSkin::Show(nullptr); }
void UIManager::ButtonReward() {
  if (GameManager::Instance) GameManager::Instance->OnRewardAutoClick();
}

void UIManager::SetRewardButtonVisible(bool visible) {
  if (!btnAutoClick) return;
  btnAutoClick->GetNode()->SetActive(visible);
  // The animation is reset only after the node is active again, and not when hiding.
  if (visible && buttonAutoClick) buttonAutoClick->DisableAnim();
}

void UIManager::HideButtonAutoClick() {
  // The button is hidden here but not brought back; GameManager does that when its watcher sees
  // the automatic taps end.
  SetRewardButtonVisible(false);
  if (textAutoClick) textAutoClick->Show(-1);
}

void UIManager::SetAnimButtonAutoClick(const std::string& str) {
  if (buttonAutoClick) buttonAutoClick->SetTriggerAnim(str);
}

std::string UIManager::FormatWithDots(std::int64_t value) {
  std::string out;
  // Shares the appending version, so both forms give the same text.
  AppendWithDots(out, value);
  return out;
}

void UIManager::AppendWithDots(std::string& out, std::int64_t value) {
  // The magnitude as unsigned, so the most negative value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Laid out from the right (a group of three digits, then a dot) and appended at once: the score's text is
  // made on every tap.
  char text[28];
  // Points just past the buffer; characters are placed in front of it. The longest text is 19
  // digits, 6 dots and a minus sign, 26 characters, which fits in 28.
  char* const last = text + sizeof text;
  char* p = last;
  int inGroup = 0;
  // The body runs before the test, so zero still yields one digit.
  do {
    // The dot is written only when another digit follows, so 123 has none, while 1234567 becomes
    // 1.234.567.
    if (inGroup == 3) {
      *--p = '.';
      inGroup = 0;
    }
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++inGroup;
  } while (magnitude > 0);
  // Added after the digits because the text grows to the left.
  if (value < 0) *--p = '-';
  // The length is the distance to the end, so no terminator is needed.
  out.append(p, static_cast<std::size_t>(last - p));
}
