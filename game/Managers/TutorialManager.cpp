/*
 * Guides the first purchase as a chain of steps, moved on by the score check in OnUpdate and then
 * by the shop's calls. Each guided step sets currentStep, limits input to one button and shows one
 * hand, in that order. Finish undoes the blocking and stores completion.
 */
#include "game/Managers/TutorialManager.h"

#include <vector>

#include "framework/singleton/KeepFirstInstance.h"
#include "game/Managers/GameManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"

void TutorialManager::OnCreate() {
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
}

void TutorialManager::OnStart() {
  if (Instance.Get() != this) return;
  MakeHands();
  // Any stored value other than 1 starts the wait for money again.
  currentStep = engine::Prefs::GetInt(TUTORIAL_DONE_KEY, 0) == 1 ? Step::Done : Step::WaitEnoughMoney;
  HideAllHands();
  if (inputBlocker) inputBlocker->GetNode()->SetActive(false);
}

void TutorialManager::OnUpdate() {
  if (Instance.Get() != this || currentStep != Step::WaitEnoughMoney) return;
  // Compares the score in hand, not the highest score, because the player must be able to pay for
  // the item now.
  if (!GameManager::Instance || GameManager::Instance->score < firstItemCost) return;
  currentStep = Step::ClickShop;
  BlockAllButtonsBut(shopButton.Get());
  ShowHand(hand1.Get());
}

void TutorialManager::MakeHands() {
  // Pairs each hand with its anchor by position, so both arrays must keep the same order.
  engine::Ref<engine::Node>* hands[] = {&hand1, &hand2, &hand3};
  engine::Node* anchors[] = {handPos1.Get(), handPos2.Get(), handPos3.Get()};
  for (int i = 0; i < 3; ++i) {
    // A missing anchor leaves that hand null, which HideAllHands and ShowHand both accept.
    if (!anchors[i]) continue;
    engine::Node* hand = engine::Resources::Instantiate(handPrefab, anchors[i], anchors[i]->Position());
    if (!hand) continue;  // the engine has named the missing template
    hand->SetLocalRotation(0);
    *hands[i] = hand;
  }
  HideAllHands();
}

void TutorialManager::HideAllHands() {
  for (engine::Node* hand : {hand1.Get(), hand2.Get(), hand3.Get()})
    if (hand) hand->SetActive(false);
}

void TutorialManager::ShowHand(engine::Node* hand) {
  // Hiding all hands first keeps at most one visible.
  HideAllHands();
  if (hand) {
    hand->SetLocalScale({kHandScale, kHandScale, kHandScale});
    hand->SetActive(true);
  }
  // Callers change currentStep before ShowHand, so IsGuiding already answers for the new step and
  // taps go off.
  if (GameManager::Instance) GameManager::Instance->RefreshCanPlay();
}

// Buttons of every loaded scene whose node is active and which are enabled now; later ones are not touched.
template <class F>
void TutorialManager::ForEachActiveButton(F&& f) {
  // Buttons are gathered before f runs on them, so the callback cannot disturb the walk through
  // the scenes.
  std::vector<engine::ui::Button*> buttons;
  for (auto& scene : engine::Engine::Current().Scenes())
    for (auto& root : scene->Roots()) {
      if (root->IsDestroying()) continue;
      for (engine::ui::Button* b : root->GetComponentsInChildren<engine::ui::Button>(false))
        if (b->IsActiveAndEnabled()) buttons.push_back(b);
    }
  for (engine::ui::Button* b : buttons) f(b);
}

void TutorialManager::BlockAllButtonsBut(const engine::ui::Button* allowed) {
  if (inputBlocker) {
    inputBlocker->GetNode()->SetActive(true);
    inputBlocker->SetBlocksRaycasts(true);
    inputBlocker->SetInteractable(true);
  }
  // Also switches the allowed button on, which matters because the previous step had switched it
  // off.
  ForEachActiveButton([allowed](engine::ui::Button* b) { b->SetInteractable(b == allowed); });
}

void TutorialManager::RegisterCloseShopButton(engine::ui::Button* btn) {
  if (btn) closeShopButton = btn;
}

void TutorialManager::RegisterFirstBuyButton(engine::ui::Button* btn) {
  if (btn) firstBuyButton = btn;
}

void TutorialManager::OnShopOpened() {
  // The step test makes repeated shop openings harmless: after the first, the step is no longer
  // ClickShop.
  if (currentStep != Step::ClickShop || !firstBuyButton) return;
  currentStep = Step::BuyFirstItem;
  BlockAllButtonsBut(firstBuyButton.Get());
  ShowHand(hand2.Get());
}

void TutorialManager::OnFirstItemBought() {
  if (currentStep != Step::BuyFirstItem || !closeShopButton) return;
  currentStep = Step::CloseShop;
  BlockAllButtonsBut(closeShopButton.Get());
  ShowHand(hand3.Get());
}

void TutorialManager::OnShopClosed() {
  if (currentStep != Step::CloseShop) return;
  Finish();
}

void TutorialManager::Finish() {
  // Must come before RefreshCanPlay below, which asks IsGuiding and would otherwise keep taps off.
  currentStep = Step::Done;
  HideAllHands();
  if (inputBlocker) inputBlocker->GetNode()->SetActive(false);
  if (GameManager::Instance) GameManager::Instance->RefreshCanPlay();
  // Enables every active button without regard to its state before the tutorial.
  ForEachActiveButton([](engine::ui::Button* b) { b->SetInteractable(true); });
  engine::Prefs::SetInt(TUTORIAL_DONE_KEY, 1);
  engine::Prefs::Save();
}

bool TutorialManager::IsGuiding() const {
  return currentStep == Step::ClickShop || currentStep == Step::BuyFirstItem || currentStep == Step::CloseShop;
}
