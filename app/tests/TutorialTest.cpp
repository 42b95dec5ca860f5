#include <gtest/gtest.h>

#include "app/tests/SceneFixture.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/ShopItemView.h"

using scenetest::Content;
using scenetest::GameScene;
using scenetest::Item;
using scenetest::Stored;
using Step = TutorialManager::Step;

namespace {

Content WithTutorial(std::int64_t firstItemCost = 50) {
  Content o = scenetest::SmallShop();
  o.tutorial = true;
  o.firstItemCost = firstItemCost;
  o.items[0].cost = firstItemCost;  // content keeps item 1 at the tutorial's price
  return o;
}

struct Guided {
  testworld::TestWorld w;
  GameScene s;
  explicit Guided(engine::PrefMap stored, Content o = WithTutorial()) : w({.stored = std::move(stored)}), s(w, o) {
    w.Step();
  }
  TutorialManager& T() { return *s.tutorial; }
  bool HandShown(int n) {
    engine::Node* hands[] = {T().hand1.Get(), T().hand2.Get(), T().hand3.Get()};
    return hands[n - 1] && hands[n - 1]->ActiveSelf();
  }
};

// Only a stored 1 counts as done; anything else starts over at WaitEnoughMoney.
TEST(TutorialTest, OnlyAStoredOneSkipsTheTutorial) {
  struct Case {
    const char* name;
    engine::PrefMap stored;
    Step expected;
  };
  const std::vector<Case> cases = {
      {"nothing stored", {}, Step::WaitEnoughMoney},
      {"done", {{"TUTORIAL_DONE", 1}}, Step::Done},
      {"two", {{"TUTORIAL_DONE", 2}}, Step::WaitEnoughMoney},
      {"zero", {{"TUTORIAL_DONE", 0}}, Step::WaitEnoughMoney},
      {"stored as text", {{"TUTORIAL_DONE", std::string("1")}}, Step::WaitEnoughMoney},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Guided r(Stored(0, c.stored));
    EXPECT_EQ(r.T().currentStep, c.expected);
    EXPECT_FALSE(r.HandShown(1) || r.HandShown(2) || r.HandShown(3));
    EXPECT_FALSE(r.s.blocker->GetNode()->ActiveSelf());
    // The hands were made under their anchors.
    EXPECT_EQ(r.T().hand2->Parent(), r.T().handPos2.Get());
  }
  // A finished tutorial stays away even with the score far past the price.
  Guided done(Stored(500, {{"TUTORIAL_DONE", 1}}));
  done.w.Advance(0.5);
  EXPECT_EQ(done.T().currentStep, Step::Done);
  EXPECT_TRUE(done.s.game->CanPlay());
}

TEST(TutorialTest, TheTapThatReachesThePriceStartsItInThatFrameAndBlocksTheOtherButtons) {
  Guided r(Stored(49));
  ASSERT_EQ(r.T().currentStep, Step::WaitEnoughMoney);
  engine::Input::System().FingerDown(0, r.s.TargetScreenPoint());
  r.w.Step();
  EXPECT_EQ(r.s.game->score, 50);
  EXPECT_EQ(r.T().currentStep, Step::ClickShop);
  EXPECT_TRUE(r.HandShown(1));
  EXPECT_FLOAT_EQ(r.T().hand1->LocalScale().x, 0.5f);
  EXPECT_TRUE(r.s.blocker->GetNode()->ActiveSelf());
  EXPECT_TRUE(r.s.blocker->BlocksRaycasts());
  EXPECT_TRUE(r.s.blocker->Interactable());
  EXPECT_TRUE(r.s.hudShop->Interactable());
  EXPECT_FALSE(r.s.hudOther->Interactable());
  EXPECT_FALSE(r.s.game->CanPlay());
  engine::Input::System().FingerUp(0, r.s.TargetScreenPoint());
  r.s.Tap();
  EXPECT_EQ(r.s.game->score, 50);
}

// Blocking looks at the buttons that are active at that moment; one that shows up later is left alone.
TEST(TutorialTest, BlockingTouchesOnlyButtonsActiveAtThatMoment) {
  Guided r(Stored(0));
  r.s.hudOther->GetNode()->SetActive(false);
  r.s.game->AddScore(50);
  r.w.Step();
  ASSERT_EQ(r.T().currentStep, Step::ClickShop);
  r.s.hudOther->GetNode()->SetActive(true);
  EXPECT_TRUE(r.s.hudOther->Interactable());
  int presses = 0;
  r.s.hudOther->onClick.AddListener([&presses] { ++presses; });
  r.s.Click(r.s.hudOther);
  EXPECT_EQ(presses, 1);
}

TEST(TutorialTest, TheGuidedStepsFollowTheShopAndOnlyItemOneAdvances) {
  Content o = WithTutorial();
  o.items = {Item(2, 10, 1), Item(1, 50, 1)};
  Guided r(Stored(100), o);
  ASSERT_EQ(r.T().currentStep, Step::ClickShop);
  r.s.Click(r.s.hudShop);
  ASSERT_EQ(r.T().currentStep, Step::BuyFirstItem);
  r.s.Settle();
  EXPECT_TRUE(r.HandShown(2));
  EXPECT_FALSE(r.HandShown(1));
  auto cards = r.s.Cards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(r.T().firstBuyButton.Get(), cards[1]->btnBuy.Get());
  EXPECT_EQ(r.T().closeShopButton.Get(), PopupShop::Instance->btnClose.Get());
  EXPECT_FALSE(PopupShop::Instance->btnClose->Interactable());
  EXPECT_FALSE(r.s.hudShop->Interactable());
  // The cards keep their own buy buttons live from the score, so item 2 can still be bought: it does not advance.
  EXPECT_TRUE(cards[0]->btnBuy->Interactable());
  r.s.Click(cards[0]->btnBuy.Get());
  EXPECT_EQ(r.s.game->score, 90);
  EXPECT_EQ(r.T().currentStep, Step::BuyFirstItem);

  r.s.Click(cards[1]->btnBuy.Get());
  ASSERT_EQ(r.T().currentStep, Step::CloseShop);
  EXPECT_TRUE(r.HandShown(3));
  EXPECT_TRUE(PopupShop::Instance->btnClose->Interactable());
  EXPECT_FALSE(r.s.game->CanPlay());

  r.s.Click(PopupShop::Instance->btnClose.Get());
  EXPECT_EQ(r.T().currentStep, Step::Done);
  EXPECT_FALSE(r.HandShown(3));
  EXPECT_FALSE(r.s.blocker->GetNode()->ActiveSelf());
  EXPECT_TRUE(r.s.hudOther->Interactable());
  EXPECT_TRUE(r.s.game->CanPlay());
  EXPECT_EQ(r.w.Storage().Stored().at("TUTORIAL_DONE"), engine::PrefValue{1});
}

TEST(TutorialTest, BuyingItemOneBeforeThePriceIsReachedDoesNotAdvance) {
  // Content keeps item 1 at the tutorial's price; a catalogue with it cheaper shows the tutorial waits for its own.
  Content o = WithTutorial(100);
  o.catalogue = {scenetest::ItemData(1, 50, 1), scenetest::ItemData(2, 200, 5, true)};
  Guided r(Stored(60), o);
  r.s.Click(r.s.hudShop);
  r.s.Settle();
  r.s.Click(r.s.Cards().at(0)->btnBuy.Get());
  EXPECT_EQ(r.s.game->score, 10);
  EXPECT_EQ(r.T().currentStep, Step::WaitEnoughMoney);
  r.s.Click(PopupShop::Instance->btnClose.Get());
  EXPECT_EQ(r.T().currentStep, Step::WaitEnoughMoney);
  r.w.Advance(1);
  r.s.game->AddScore(90);
  r.w.Step();
  EXPECT_EQ(r.T().currentStep, Step::ClickShop);
}

// Without an item 1 the shop registers no buy button: the tutorial keeps pointing at the shop button.
TEST(TutorialTest, AShopWithoutItemOneLeavesTheTutorialAtTheShopButton) {
  Content o = WithTutorial();
  o.catalogue = {scenetest::ItemData(2, 10, 1)};  // content always has an item 1
  Guided r(Stored(50), o);
  r.s.Click(r.s.hudShop);
  r.s.Settle();
  EXPECT_EQ(r.T().currentStep, Step::ClickShop);
  EXPECT_TRUE(r.HandShown(1));
  EXPECT_FALSE(r.s.hudOther->Interactable());
  // The shop's own close button appeared after the blocking and still closes it.
  r.s.Click(PopupShop::Instance->btnClose.Get());
  EXPECT_FALSE(PopupShop::Instance);
  EXPECT_FALSE(r.s.game->CanPlay());  // still guided
}

TEST(TutorialTest, RegisteringNothingKeepsTheEarlierButton) {
  Guided r(Stored(0));
  r.T().RegisterCloseShopButton(r.s.hudOther);
  r.T().RegisterCloseShopButton(nullptr);
  r.T().RegisterFirstBuyButton(r.s.hudShop);
  r.T().RegisterFirstBuyButton(nullptr);
  EXPECT_EQ(r.T().closeShopButton.Get(), r.s.hudOther);
  EXPECT_EQ(r.T().firstBuyButton.Get(), r.s.hudShop);
}

// Only Done is stored: a run left in a guided step starts over, at once when the score still covers the price.
TEST(TutorialTest, AnUnfinishedRunStartsOverAfterARestart) {
  testworld::TestWorld w({.stored = Stored(80)});
  {
    GameScene s(w, WithTutorial());
    w.Step();
    ASSERT_EQ(s.tutorial->currentStep, Step::ClickShop);
    s.Click(s.hudShop);
    ASSERT_EQ(s.tutorial->currentStep, Step::BuyFirstItem);
    engine::Prefs::Save();
  }
  EXPECT_EQ(w.Storage().Stored().count("TUTORIAL_DONE"), 0u);
  w.Restart();
  GameScene s(w, WithTutorial());
  w.Step();
  EXPECT_EQ(s.tutorial->currentStep, Step::ClickShop);
  EXPECT_TRUE(s.tutorial->hand1->ActiveSelf());
}

}  // namespace
