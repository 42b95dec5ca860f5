#include "app/headless/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/Gameplay/PowerSliderController.h"
#include "game/Gameplay/TargetController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Managers/UIManager.h"
#include "framework/Popup/BasePopup.h"
#include "game/Popup/PopupNative.h"
#include "game/Popup/PopupNewSkin.h"
#include "game/Popup/PopupRewardSkin.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"
#include "game/Popup/ShopItemView.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "sdk/FullScreenOverlay.h"

namespace headless {

using engine::ui::Button;

AutoPlayer::AutoPlayer(Settings settings) : settings_(std::move(settings)), rates_(settings_.seed) {
  offers_ = Offers();
}

void AutoPlayer::NewSession() {
  fingerDown_ = false;
  released_ = false;
  tapCredit_ = 0;
  planned_.Reset();
  plannedRectKnown_ = false;
  cover_.Reset();
  plannedPopup_.Reset();
  restUntil_ = -1;
  candidateBuy_.active = false;
  pendingBuy_.active = false;
  visitStart_ = -1;
  lastMultiplier_ = 1;  // the slider starts empty in a new session
}

double AutoPlayer::TapRate(double now) {
  if (settings_.tapsPerSecondMax <= settings_.tapsPerSecond) return settings_.tapsPerSecond;
  const auto second = static_cast<std::int64_t>(std::floor(now + 1e-9));
  if (second != rateSecond_) {
    rateSecond_ = second;
    // 24 random bits to a fraction in [0, 1): the same on every standard library, unlike its distributions.
    const double u = static_cast<double>(rates_() >> 8) / 16777216.0;
    rate_ = settings_.tapsPerSecond + u * (settings_.tapsPerSecondMax - settings_.tapsPerSecond);
  }
  return rate_;
}

PlayerView AutoPlayer::View() const {
  PlayerView v;
  if (GameManager* game = GameManager::Instance.Get()) {
    v.score = game->score;
    v.highestScore = game->maxScoreReached;
    v.scorePerClick = game->clickPower;
    v.scorePerSecond = game->scorePerSecond;
  }
  v.multiplier = lastMultiplier_;
  v.tapsPerSecond = settings_.tapsPerSecondMax > settings_.tapsPerSecond
                        ? (settings_.tapsPerSecond + settings_.tapsPerSecondMax) / 2
                        : settings_.tapsPerSecond;
  v.savingFor = savingFor_;
  v.visitSeconds = visitSeconds_;
  return v;
}

std::vector<Offer> AutoPlayer::Offers() const {
  std::vector<Offer> offers;
  offers.reserve(settings_.catalogue.size());
  for (const auto& item : settings_.catalogue) offers.push_back(item.offer);
  return offers;
}

void AutoPlayer::UpdateSavingGoal() {
  GameManager* game = GameManager::Instance.Get();
  if (settings_.buy != BuyRule::Saver || !game) return;
  savingFor_ = -1;
  for (std::int64_t unlock : settings_.unlockScores)
    if (unlock > game->maxScoreReached && (savingFor_ < 0 || unlock < savingFor_)) savingFor_ = unlock;
  savingKnown_ = true;
}

bool AutoPlayer::WantsVisit() const {
  const PlayerView v = View();
  if (ChooseOffer(settings_.buy, offers_, v) < 0) return false;
  // A person who thinks does not open the shop for every single purchase.
  const bool batches = settings_.buy == BuyRule::BestValue || (settings_.buy == BuyRule::Saver && v.savingFor < 0);
  return !batches || static_cast<double>(v.score) >= VisitThreshold(offers_, v);
}

void AutoPlayer::BeforeFrame(engine::Engine& engine, double now, double dt) {
  auto& input = engine.System<engine::InputSystem>();
  released_ = false;
  if (!savingKnown_) UpdateSavingGoal();
  // Taps not made while the finger is busy are not made up later: the credit holds at most one tap.
  tapCredit_ = std::min(1.0, tapCredit_ + TapRate(now) * dt);
  const bool shopOpen = static_cast<bool>(PopupShop::Instance);
  if (visitStart_ >= 0 && shopOpen) visitSawShop_ = true;
  // The shop opens a frame after the click on its button; a click that never opened it ends the visit too.
  if (visitStart_ >= 0 && !shopOpen && GameManager::Instance && GameManager::Instance->CanPlay() &&
      (visitSawShop_ || now - visitStart_ > kGiveUpSeconds + 1)) {
    // Back at the target: the visit is over. Its length without the buy clicks is what the next one will cost.
    visitSeconds_ = std::max(0.0, now - visitStart_ - visitBuys_ * PressSeconds(View()));
    visitStart_ = -1;
    UpdateSavingGoal();
  }
  if (!shopOpen && GameManager::Instance && GameManager::Instance->CanPlay())
    if (PowerSliderController* slider = PowerSliderController::Instance.Get())
      lastMultiplier_ = slider->CurrentMultiplier();
  if (fingerDown_) {
    input.FingerUp(0, fingerAt_);
    fingerDown_ = false;
    released_ = true;
    return;
  }
  // A full-screen ad takes the screen: nothing to press until it has closed itself.
  if (sdk::FullScreenOverlay::Current().IsBusy()) return;
  if (stopped_ || now < restUntil_) {
    if (!stopped_) Tap(input, now);
    return;
  }

  // The open-game ad counts down before its exit button shows: nothing to press, and taps would not count.
  if (PopupNative* ad = PopupNative::Instance.Get(); ad && !(ad->buttonExit && ad->buttonExit->IsActiveAndEnabled()))
    return;
  // Taps and clicks are presses of one finger at the tap rate: nothing is decided before its next turn.
  if (!FingerTurn()) {
    if (planned_) plannedSince_ = now;  // waiting for the finger is not failing to click
    return;
  }
  candidateBuy_.active = false;
  candidateReward_ = false;
  Button* button = ChooseClick(now);
  if (!button) {
    planned_.Reset();
    Tap(input, now);
    return;
  }
  if (planned_.Get() != button) {
    planned_ = button;
    plannedSince_ = now;
    plannedRectKnown_ = false;
    cover_.Reset();
    plannedPopup_.Reset();
    for (engine::Node* n = button->GetNode(); n && !plannedPopup_; n = n->Parent())
      plannedPopup_ = n->GetComponent<Nubrix::Framework::BasePopup>();
  }
  engine::Vector2 at;
  if (ReadyToClick(button, at)) {
    input.FingerDown(0, at);
    fingerDown_ = true;
    fingerAt_ = at;
    tapCredit_ -= 1;
    ++clicks_;
    if (candidateReward_) {
      ++rewardRequests_;
      lastRewardPress_ = now;
    }
    pendingBuy_ = candidateBuy_;
    if (pendingBuy_.active) ++visitBuys_;
    if (UIManager* hud = UIManager::Instance.Get(); hud && button == hud->btnShop.Get() && visitStart_ < 0) {
      visitStart_ = now;
      visitSawShop_ = false;
      visitBuys_ = 0;
      ++visits_;
    }
    // The plan stays: a buy button clicked again (the next purchase of the same card) is where it was, so the
    // next click needs no new frame of looking. Anything else is a new plan.
    plannedSince_ = now;
    return;
  }
  if (now - plannedSince_ >= kGiveUpSeconds) {
    // Said once per button: a state the player cannot get out of would otherwise fill the output.
    if (gaveUpOn_.insert(button->GetNode()->GetName()).second)
      engine::Log::Warning("Headless player: gave up clicking '" + button->GetNode()->GetName() + "' (" + whyNot_ +
                           ") after " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s; trying again later");
    planned_.Reset();
    restUntil_ = now + 1;
  }
}

void AutoPlayer::AfterFrame(double now) {
  if (!released_ || !pendingBuy_.active) return;
  // The click landed in this frame; the stored purchase counter tells whether it bought.
  const std::int32_t level = engine::Prefs::GetInt(LevelKey(pendingBuy_.id), 0);
  if (level > pendingBuy_.levelBefore) purchases_.Add({now, pendingBuy_.id, pendingBuy_.name, pendingBuy_.price});
  pendingBuy_.active = false;
}

const engine::PrefKey& AutoPlayer::LevelKey(std::int32_t id) {
  auto it = levelKeys_.find(id);
  if (it == levelKeys_.end()) it = levelKeys_.emplace(id, engine::PrefKey(ShopItemView::LevelKey(id))).first;
  return it->second;
}

void AutoPlayer::Finish() {
  if (settings_.open == OpenScreen::None || opened_) return;
  openProblem_ = std::string("the ") + OpenScreenName(settings_.open) + " screen did not open in the last second";
  if (!whyNot_.empty()) openProblem_ += " (its button: " + whyNot_ + ")";
}

bool AutoPlayer::FingerTurn() const {
  // The credit is a sum of frame shares (1/12 of a press at 5 per second ...) that may land a hair below 1.
  return tapCredit_ >= 1 - 1e-9;
}

void AutoPlayer::Tap(engine::InputSystem& input, double now) {
  // Before opening a screen at the end, no taps either: a tap that reaches a level opens a popup in the way.
  if (settings_.open != OpenScreen::None && now >= settings_.openAt - kPrepareSeconds) return;
  if (!FingerTurn() || !GameManager::Instance || !GameManager::Instance->CanPlay()) return;
  engine::Vector2 at;
  if (!TargetPoint(at)) return;
  input.FingerDown(0, at);
  fingerDown_ = true;
  fingerAt_ = at;
  tapCredit_ -= 1;
  ++taps_;
}

Button* AutoPlayer::ChooseClick(double now) {
  const bool opening = settings_.open != OpenScreen::None && now >= settings_.openAt;
  const bool preparing = settings_.open != OpenScreen::None && now >= settings_.openAt - kPrepareSeconds;
  if (PopupNative* ad = PopupNative::Instance.Get()) return ad->buttonExit.Get();  // closes the ad as a player does
  if (opening) return OpenStep(now);
  if (PopupNewSkin* popup = PopupNewSkin::Instance.Get()) return popup->btnClose.Get();
  if (Button* reward = RewardStep(now)) return reward;
  if (settings_.buy == BuyRule::None || !GameManager::Instance) return nullptr;

  if (TutorialManager* tutorial = TutorialManager::Instance.Get(); tutorial && tutorial->IsGuiding()) {
    switch (tutorial->currentStep) {
      case TutorialManager::Step::ClickShop:
        return tutorial->shopButton.Get();
      case TutorialManager::Step::BuyFirstItem: {
        Button* buy = tutorial->firstBuyButton.Get();
        if (PopupShop* shop = PopupShop::Instance.Get())
          for (const auto& ref : shop->spawnedItems)
            if (ShopItemView* card = ref.Get(); card && card->GetBuyButton() == buy) NoteBuy(*card);
        return buy;
      }
      case TutorialManager::Step::CloseShop:
        return tutorial->closeShopButton.Get();
      default:
        return nullptr;
    }
  }
  // Before opening a screen at the end, no new shopping: whatever is open closes in time.
  if (preparing) return PopupShop::Instance ? PopupShop::Instance->btnClose.Get() : nullptr;
  if (PopupShop::Instance) return ShopStep();
  if (WantsVisit()) return HudButton(OpenScreen::Shop);
  return nullptr;
}

Button* AutoPlayer::OpenStep(double now) {
  if (ScreenOpen(settings_.open)) {
    opened_ = true;
    openedAt_ = now;
    stopped_ = true;  // the screen stays up for the picture
    return nullptr;
  }
  if (PopupNewSkin* popup = PopupNewSkin::Instance.Get()) return popup->btnClose.Get();
  for (OpenScreen other : {OpenScreen::Shop, OpenScreen::Skins, OpenScreen::Settings}) {
    if (other == settings_.open || !ScreenOpen(other)) continue;
    switch (other) {
      case OpenScreen::Shop:
        return PopupShop::Instance->btnClose.Get();
      case OpenScreen::Skins:
        return PopupSkin::Instance->btnClose.Get();
      case OpenScreen::Settings:
        return PopupSetting::Instance->btnClose.Get();
      case OpenScreen::None:
        break;
    }
  }
  return HudButton(settings_.open);
}

Button* AutoPlayer::RewardStep(double now) {
  PopupRewardSkin* offer = PopupRewardSkin::Instance.Get();
  if (!offer) offerSince_ = -1;
  if (!settings_.rewards) return nullptr;
  if (TutorialManager* tutorial = TutorialManager::Instance.Get(); tutorial && tutorial->IsGuiding()) return nullptr;
  if (offer) {
    if (offerSince_ < 0) offerSince_ = now;
    // No ad in all that time: the player gives up on the skin for this launch.
    if (now - offerSince_ >= kOfferPatienceSeconds && offer->btnClose &&
        offer->btnClose->GetNode()->ActiveInHierarchy())
      return offer->btnClose.Get();
    if (now - lastRewardPress_ < kRewardPressSeconds) return nullptr;
    candidateReward_ = true;
    return offer->btnClaim.Get();
  }
  UIManager* hud = UIManager::Instance.Get();
  Button* button = hud ? hud->btnAutoClick.Get() : nullptr;
  if (!button || !button->GetNode()->ActiveInHierarchy() || !button->IsInteractable()) return nullptr;
  if (!GameManager::Instance || !GameManager::Instance->CanPlay() || now - lastRewardPress_ < kRewardPressSeconds)
    return nullptr;
  candidateReward_ = true;
  return button;
}

Button* AutoPlayer::ShopStep() {
  PopupShop* shop = PopupShop::Instance.Get();
  const int choice = ChooseOffer(settings_.buy, offers_, View());
  // The cards are built in catalogue order, one per item.
  if (choice >= 0 && static_cast<std::size_t>(choice) < shop->spawnedItems.size())
    if (ShopItemView* card = shop->spawnedItems[static_cast<std::size_t>(choice)].Get();
        card && card->data.id == settings_.catalogue[static_cast<std::size_t>(choice)].id &&
        GameManager::Instance->CanAfford(card->data.cost)) {
      NoteBuy(*card);
      return card->GetBuyButton();
    }
  return shop->btnClose.Get();
}

void AutoPlayer::NoteBuy(const ShopItemView& card) {
  candidateBuy_.active = true;
  candidateBuy_.id = card.data.id;
  candidateBuy_.name = card.data.itemname;
  candidateBuy_.price = card.data.cost;
  candidateBuy_.levelBefore = card.Level();
}

Button* AutoPlayer::HudButton(OpenScreen screen) const {
  UIManager* hud = UIManager::Instance.Get();
  if (!hud) return nullptr;
  switch (screen) {
    case OpenScreen::Shop:
      return hud->btnShop.Get();
    case OpenScreen::Skins:
      return hud->btnSkin.Get();
    case OpenScreen::Settings:
      return hud->btnSetting.Get();
    case OpenScreen::None:
      break;
  }
  return nullptr;
}

bool AutoPlayer::ScreenOpen(OpenScreen screen) const {
  switch (screen) {
    case OpenScreen::Shop:
      return static_cast<bool>(PopupShop::Instance);
    case OpenScreen::Skins:
      return static_cast<bool>(PopupSkin::Instance);
    case OpenScreen::Settings:
      return static_cast<bool>(PopupSetting::Instance);
    case OpenScreen::None:
      break;
  }
  return false;
}

bool AutoPlayer::ReadyToClick(Button* button, engine::Vector2& at) {
  engine::Node* node = button->GetNode();
  if (!node->ActiveInHierarchy() || !button->IsActiveAndEnabled()) {
    whyNot_ = "not shown";
    plannedRectKnown_ = false;
    return false;
  }
  if (!button->IsInteractable()) {
    whyNot_ = "not interactable";
    plannedRectKnown_ = false;
    return false;
  }
  // A popup whose panel still scales (opening, or closing) moves its buttons: no need to measure them meanwhile.
  if (Nubrix::Framework::BasePopup* popup = plannedPopup_.Get();
      popup && ((popup->tween && popup->tween->IsActive()) || popup->IsClosing())) {
    whyNot_ = "its screen is still opening or closing";
    plannedRectKnown_ = false;
    return false;
  }
  const engine::ui::PixelRect rect = engine::ui::ScreenRectOf(node);
  // A button that pulses in place (the offer's claim) keeps its centre: a finger lands on it all the same.
  const engine::Vector2 centre = rect.Center(), before = plannedRect_.Center();
  const bool still = plannedRectKnown_ && std::abs(centre.x - before.x) < 0.5f && std::abs(centre.y - before.y) < 0.5f;
  plannedRect_ = rect;
  plannedRectKnown_ = true;
  if (!still) {
    whyNot_ = "still moving";
    return false;
  }
  // A button covered by something (the close mask while a popup shrinks away) stays covered until that goes: the
  // hit test is not repeated every frame meanwhile.
  if (engine::Node* cover = cover_.Get(); cover && cover->ActiveInHierarchy()) return false;
  cover_.Reset();
  at = rect.Center();
  // The press of the next frame takes this answer rather than walking the screen again.
  engine::Node* hit = engine::ui::EventSystem::Current().RaycastBeforePress(at);
  if (!hit || !hit->IsChildOf(node)) {
    whyNot_ = hit ? "covered by '" + hit->GetName() + "'" : "takes no pointer";
    cover_ = hit;
    return false;
  }
  whyNot_.clear();
  return true;
}

bool AutoPlayer::TargetPoint(engine::Vector2& at) {
  TargetController* target = TargetController::Instance.Get();
  engine::Camera* camera = engine::Camera::Main();
  if (!target || !camera) return false;
  at = camera->WorldToScreenPoint(target->GetNode()->Position()).XY();
  return true;
}

}  // namespace headless
