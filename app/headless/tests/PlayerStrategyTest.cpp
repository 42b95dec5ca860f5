// The buy rules on small hand-made catalogues: which item pays back soonest, when saving up beats buying now,
// that nothing unaffordable is ever chosen, the saver's goal, and when a batching player opens the shop.
#include "app/headless/PlayerStrategy.h"

#include <gtest/gtest.h>

#include <vector>

namespace headless {
namespace {

// +1 per click for 100, +5 per click for 300, +10 per second for 1000.
const std::vector<Offer> kThree = {{100, 1, false}, {300, 5, false}, {1000, 10, true}};

PlayerView View(std::int64_t score, double taps = 2, std::int32_t multiplier = 1) {
  PlayerView v;
  v.score = score;
  v.highestScore = score;
  v.tapsPerSecond = taps;
  v.multiplier = multiplier;
  return v;
}

TEST(PlayerStrategyTest, GainsFollowTheTapRateAndTheMultiplier) {
  EXPECT_DOUBLE_EQ(Gain(kThree[0], View(0, 2, 1)), 2);   // +1 per click at 2 clicks per second
  EXPECT_DOUBLE_EQ(Gain(kThree[1], View(0, 2, 4)), 40);  // +5 x4 at 2 per second
  EXPECT_DOUBLE_EQ(Gain(kThree[2], View(0, 2, 4)), 40);  // per second: x4, whatever the tap rate
  EXPECT_DOUBLE_EQ(Gain(kThree[0], View(0, 0, 1)), 0);   // a player who does not tap gains nothing per click
  PlayerView v = View(0, 3, 2);
  v.scorePerClick = 10;
  v.scorePerSecond = 7;
  EXPECT_DOUBLE_EQ(Income(v), 3 * 10 * 2 + 7 * 2);
}

TEST(PlayerStrategyTest, ChoosesByRule) {
  struct Case {
    const char* what;
    BuyRule rule;
    std::vector<Offer> offers;
    PlayerView view;
    int expected;
  };
  PlayerView saving = View(1000);
  saving.highestScore = 1200;
  saving.savingFor = 1500;
  PlayerView reached = saving;
  reached.highestScore = 1500;
  PlayerView lastLevel = View(1000);
  lastLevel.savingFor = -1;
  const Case cases[] = {
      // Paybacks at 2 taps per second: 50 s, 30 s, 100 s: the second item, though it is not the cheapest.
      {"best-value takes the soonest payback", BuyRule::BestValue, kThree, View(1000), 1},
      {"cheapest takes the cheapest", BuyRule::Cheapest, kThree, View(1000), 0},
      {"without taps only income per second pays back", BuyRule::BestValue, kThree, View(1000, 0), 2},
      {"at x4 per click still wins", BuyRule::BestValue, kThree, View(1000, 2, 4), 1},
      // Short of the best item (300) by 150 at 2 per second: 75 s by saving, 62.5 s after buying the first.
      {"buys a lesser item that brings the best one sooner", BuyRule::BestValue, kThree, View(150), 0},
      // Short by 10: 5 s by saving, 27.5 s after buying the first: it waits.
      {"waits when saving up pays off sooner", BuyRule::BestValue, kThree, View(290), -1},
      {"never what it cannot afford: best-value", BuyRule::BestValue, kThree, View(99), -1},
      {"never what it cannot afford: cheapest", BuyRule::Cheapest, kThree, View(99), -1},
      {"a price equal to the score is affordable", BuyRule::Cheapest, kThree, View(100), 0},
      {"saver before its level", BuyRule::Saver, kThree, saving, -1},
      {"saver once its level is reached: the soonest payback it can afford", BuyRule::Saver, kThree, reached, 1},
      {"saver after the last level plays as best-value", BuyRule::Saver, kThree, lastLevel, 1},
      {"none buys nothing", BuyRule::None, kThree, View(100000), -1},
      {"an empty catalogue", BuyRule::BestValue, {}, View(1000), -1},
      {"an item that adds nothing is never worth it", BuyRule::BestValue, {{10, 0, false}}, View(1000), -1},
  };
  for (const Case& k : cases) EXPECT_EQ(ChooseOffer(k.rule, k.offers, k.view), k.expected) << k.what;
}

TEST(PlayerStrategyTest, TheClicksOfAPurchaseCountOnceTapsAreWorthALot) {
  // +1 per click for 10 against +1000 per click for 100000: at 1 per click the cheap one pays back 10x sooner;
  // once a tap is worth a million, the clicks spent buying cost more than either price and the big one wins.
  const std::vector<Offer> offers = {{10, 1, false}, {100000, 1000, false}};
  PlayerView poor = View(1'000'000, 5);
  EXPECT_EQ(ChooseOffer(BuyRule::BestValue, offers, poor), 0);
  PlayerView rich = poor;
  rich.scorePerClick = 1'000'000;
  EXPECT_EQ(ChooseOffer(BuyRule::BestValue, offers, rich), 1);

  // A purchase's click takes the finger's turn, so it costs one tap's score. At 2 taps a second and 300 a tap,
  // +1 per click for 100 pays back in (100 + 300) / 2 = 200 s and +15 per second for 1000 in 1300 / 15 = 87 s.
  const std::vector<Offer> pair = {{100, 1, false}, {1000, 15, true}};
  PlayerView v = View(5000, 2);
  v.scorePerClick = 300;
  EXPECT_EQ(ChooseOffer(BuyRule::BestValue, pair, v), 1);
  v.scorePerClick = 1;  // a cheap tap: 101 / 2 = 50.5 s against 1001 / 15 = 66.7 s
  EXPECT_EQ(ChooseOffer(BuyRule::BestValue, pair, v), 0);
}

TEST(PlayerStrategyTest, AVisitWaitsForEnoughToSpend) {
  PlayerView v = View(0, 5);
  v.scorePerClick = 100;
  EXPECT_EQ(VisitThreshold(kThree, v), 0);  // no visit measured yet: nothing to share
  v.visitSeconds = 1;
  const double oneSecond = VisitThreshold(kThree, v);
  EXPECT_GT(oneSecond, 0);
  v.visitSeconds = 4;
  EXPECT_GT(VisitThreshold(kThree, v), oneSecond);  // a slower visit is worth fewer trips
  PlayerView idle = v;
  idle.tapsPerSecond = 0;
  EXPECT_EQ(VisitThreshold(kThree, idle), 0);  // no taps stop: nothing is lost by going at once
}

}  // namespace
}  // namespace headless
