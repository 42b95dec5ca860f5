#include <gtest/gtest.h>

#include <limits>

#include "app/tests/SceneFixture.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Data/ShopListItem.h"
#include "game/Managers/GameManager.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/ShopItemView.h"

using scenetest::Content;
using scenetest::GameScene;
using scenetest::Item;
using scenetest::Stored;

namespace {

int BuySounds(GameScene& s) {
  int n = 0;
  for (const std::string& clip : s.EffectsPlayed()) n += clip == s.buyClip;
  return n;
}

struct Shop {
  testworld::TestWorld w;
  GameScene s;
  explicit Shop(engine::PrefMap stored, Content o = scenetest::SmallShop())
      : w({.stored = std::move(stored)}), s(w, std::move(o)) {
    w.Step();
    PopupShop::Show();
    s.Settle();
  }
  ShopItemView* Card(std::size_t i) { return s.Cards().at(i); }
  GameManager& Game() { return *s.game; }
};

TEST(ShopTest, BuyingAtExactlyThePriceSpendsItAllAndFlushesOnlyTheLevel) {
  Shop t(Stored(50));
  const int savesBefore = t.w.Storage().SaveCount();
  t.s.Click(t.Card(0)->btnBuy.Get());
  EXPECT_EQ(t.Game().score, 0);
  EXPECT_EQ(t.Game().clickPower, 2);
  EXPECT_EQ(t.s.perClickText->Text(), "  SPC: + 2");
  EXPECT_EQ(BuySounds(t.s), 1);
  EXPECT_EQ(t.Card(0)->txtLevelCard->Text(), "1");
  // The level is flushed at once, and the flush carries the score spent just before it.
  EXPECT_EQ(t.w.Storage().SaveCount(), savesBefore + 1);
  EXPECT_EQ(t.w.Storage().Stored().at("SHOP_ITEM_LEVEL_1"), engine::PrefValue{1});
  EXPECT_EQ(t.w.Storage().Stored().at("TotalScore"), engine::PrefValue{std::string("0")});

  // Now below the price: a click buys nothing and sounds nothing.
  t.Card(0)->btnBuy->SetInteractable(true);  // even a button left pressable by mistake
  t.s.Click(t.Card(0)->btnBuy.Get());
  EXPECT_EQ(t.Game().score, 0);
  EXPECT_EQ(t.Game().clickPower, 2);
  EXPECT_EQ(BuySounds(t.s), 1);
  EXPECT_EQ(engine::Prefs::GetInt("SHOP_ITEM_LEVEL_1", 0), 1);
}

TEST(ShopTest, APerSecondItemRaisesTheIncomeAndItsPriceDoesNotGrow) {
  Shop t(Stored(450));
  t.s.Click(t.Card(1)->btnBuy.Get());
  t.s.Click(t.Card(1)->btnBuy.Get());
  EXPECT_EQ(t.Game().score, 50);
  EXPECT_EQ(t.Game().scorePerSecond, 10);
  EXPECT_EQ(t.Game().clickPower, 1);
  EXPECT_EQ(t.Card(1)->txtCost->Text(), "200");
  EXPECT_EQ(t.Card(1)->txtLevelCard->Text(), "2");
}

// A purchase redraws every card at once: the one that became unaffordable shows its shade and a dead button.
TEST(ShopTest, APurchaseRefreshesEveryCardInTheSameFrame) {
  Shop t(Stored(250));
  ASSERT_TRUE(t.Card(1)->btnBuy->Interactable());
  ASSERT_FALSE(t.Card(1)->shadowCard->ActiveSelf());
  t.Card(0)->btnBuy->onClick.Invoke();  // no frame between the purchase and the look
  EXPECT_EQ(t.Game().score, 200);
  EXPECT_TRUE(t.Card(1)->btnBuy->Interactable());
  t.Card(0)->btnBuy->onClick.Invoke();
  EXPECT_EQ(t.Game().score, 150);
  EXPECT_FALSE(t.Card(1)->btnBuy->Interactable());
  EXPECT_TRUE(t.Card(1)->shadowCard->ActiveSelf());
  EXPECT_FALSE(t.Card(0)->shadowCard->ActiveSelf());
  // A price written over meanwhile is drawn again by the next purchase.
  t.Card(1)->txtCost->SetText("x");
  t.Card(0)->btnBuy->onClick.Invoke();
  EXPECT_EQ(t.Card(1)->txtCost->Text(), "200");
}

// Income while the shop is open wakes the buy buttons in the next frame; the shades wait for a purchase.
TEST(ShopTest, IncomeMakesBuyButtonsPressableNextFrameWhileShadesStay) {
  Shop t(Stored(190, {{"ScorePerSecond", std::string("20")}}));
  ASSERT_FALSE(t.Card(1)->btnBuy->Interactable());
  t.w.Advance(1.0);
  ASSERT_GE(t.Game().score, 200);
  EXPECT_TRUE(t.Card(1)->btnBuy->Interactable());
  EXPECT_TRUE(t.Card(1)->shadowCard->ActiveSelf());
  t.s.Click(t.Card(0)->btnBuy.Get());
  EXPECT_FALSE(t.Card(1)->btnBuy->Interactable());  // 200 - 50 is below 200 again
  EXPECT_TRUE(t.Card(1)->shadowCard->ActiveSelf());
}

TEST(ShopTest, LevelsAreReadFromTheStoreByIdAndShownWithDots) {
  // Content refuses two items with one id; the shop itself must still cope with them.
  Content o = scenetest::SmallShop();
  o.catalogue = {scenetest::ItemData(7, 10, 1), scenetest::ItemData(3, 10, 1), scenetest::ItemData(7, 20, 2)};
  Shop t(Stored(1000, {{"SHOP_ITEM_LEVEL_7", 1000}}), o);
  EXPECT_EQ(t.Card(0)->txtLevelCard->Text(), "1.000");
  EXPECT_EQ(t.Card(1)->txtLevelCard->Text(), "0");
  EXPECT_EQ(t.Card(2)->txtLevelCard->Text(), "1.000");

  // The two items with id 7 share one counter: a purchase of either counts for both.
  t.s.Click(t.Card(2)->btnBuy.Get());
  t.s.Click(t.Card(0)->btnBuy.Get());
  EXPECT_EQ(engine::Prefs::GetInt("SHOP_ITEM_LEVEL_7", 0), 1002);
  EXPECT_EQ(t.Card(0)->txtLevelCard->Text(), "1.002");

  // Reopened: new cards, in catalogue order, showing the stored levels.
  PopupShop::Instance->btnClose->onClick.Invoke();
  t.w.Advance(1.0);
  PopupShop::Show();
  t.s.Settle();
  ASSERT_EQ(t.s.Cards().size(), 3u);
  const char* ids[] = {"Item 7", "Item 3", "Item 7"};
  const char* levels[] = {"1.002", "0", "1.002"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t.Card(i)->txtName->Text(), ids[i]);
    EXPECT_EQ(t.Card(i)->txtLevelCard->Text(), levels[i]);
    EXPECT_EQ(t.Card(i)->GetNode()->SiblingIndex(), static_cast<int>(i));
  }
}

TEST(ShopTest, EveryOpeningBuildsFreshCardsAndTheOldOnesGo) {
  Shop t(Stored(0));
  std::vector<engine::Ref<ShopItemView>> first;
  for (auto* c : t.s.Cards()) first.emplace_back(c);
  ASSERT_EQ(first.size(), 2u);
  // Opened again while open: the old cards leave the frame at once and are gone at its end.
  PopupShop::Show();
  EXPECT_FALSE(first[0]->GetNode()->ActiveSelf());
  t.w.Step();
  EXPECT_FALSE(first[0]);
  EXPECT_FALSE(first[1]);
  EXPECT_EQ(PopupShop::Instance->contentRoot->ChildCount(), 2);
}

TEST(ShopTest, CardsShowNameDescriptionPriceAndIconOnlyWhenThereIsOne) {
  // Content names an icon for every item; a catalogue entry without one must still draw.
  Content o = scenetest::SmallShop();
  o.catalogue = {scenetest::ItemData(1, 1234567, 1), scenetest::ItemData(2, 5, 1)};
  o.catalogue[1].icon = {};
  Shop t(Stored(0), o);
  EXPECT_EQ(t.Card(0)->txtName->Text(), "Item 1");
  EXPECT_EQ(t.Card(0)->txtDesc->Text(), "+1");
  EXPECT_EQ(t.Card(0)->txtCost->Text(), "1.234.567");
  EXPECT_TRUE(t.Card(0)->imgIcon->Enabled());
  EXPECT_EQ(t.Card(0)->imgIcon->sprite.Path(), "sprites/item_1.svg");
  EXPECT_FALSE(t.Card(1)->imgIcon->Enabled());
}

// A level counter at its limit stays there instead of wrapping negative.
TEST(ShopTest, ALevelAtItsLimitStaysThere) {
  Shop t(Stored(100, {{"SHOP_ITEM_LEVEL_1", std::numeric_limits<std::int32_t>::max()}}));
  t.s.Click(t.Card(0)->btnBuy.Get());
  EXPECT_EQ(engine::Prefs::GetInt("SHOP_ITEM_LEVEL_1", 0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(t.Game().score, 50);
}

}  // namespace
