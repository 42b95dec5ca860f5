#include "app/headless/PlayerStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace headless {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

double TapIncome(const PlayerView& v) {
  return v.tapsPerSecond * static_cast<double>(v.scorePerClick) * static_cast<double>(v.multiplier);
}

// Score lost to the clicks of one purchase: the finger that clicks a buy button is not tapping the target.
double ClickCost(const PlayerView& v) { return PressSeconds(v) * TapIncome(v); }

double Payback(const Offer& o, const PlayerView& v) {
  const double gain = Gain(o, v);
  return gain > 0 ? (static_cast<double>(o.cost) + ClickCost(v)) / gain : kNever;
}

// The affordable offer with the soonest payback (cheaper first on a tie, then list order), or -1.
int SoonestAffordable(const std::vector<Offer>& offers, const PlayerView& v) {
  int best = -1;
  double bestPayback = kNever;
  for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
    const Offer& o = offers[static_cast<std::size_t>(i)];
    if (o.cost > v.score) continue;
    const double p = Payback(o, v);
    if (p == kNever) continue;
    if (best < 0 || p < bestPayback || (p == bestPayback && o.cost < offers[static_cast<std::size_t>(best)].cost)) {
      best = i;
      bestPayback = p;
    }
  }
  return best;
}

int BestValue(const std::vector<Offer>& offers, const PlayerView& v) {
  int best = -1;
  double bestPayback = kNever;
  for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
    const Offer& o = offers[static_cast<std::size_t>(i)];
    const double p = Payback(o, v);
    if (p == kNever) continue;
    if (best < 0 || p < bestPayback || (p == bestPayback && o.cost < offers[static_cast<std::size_t>(best)].cost)) {
      best = i;
      bestPayback = p;
    }
  }
  if (best < 0) return -1;
  const Offer& target = offers[static_cast<std::size_t>(best)];
  if (target.cost <= v.score) return best;
  // Saving for the best item. Something affordable now is bought only if the best item, bought with what is left
  // and the higher income, comes no later than by saving alone.
  const double income = Income(v);
  const double need = static_cast<double>(target.cost - v.score);
  const double byWaiting = income > 0 ? need / income : kNever;
  int choice = -1;
  double choicePayback = kNever;
  for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
    const Offer& o = offers[static_cast<std::size_t>(i)];
    if (o.cost > v.score) continue;
    const double gain = Gain(o, v);
    if (gain <= 0) continue;
    const double afterBuying = (need + static_cast<double>(o.cost) + ClickCost(v)) / (income + gain);
    const double p = Payback(o, v);
    if (afterBuying <= byWaiting && (choice < 0 || p < choicePayback)) {
      choice = i;
      choicePayback = p;
    }
  }
  return choice;
}

}  // namespace

double Gain(const Offer& o, const PlayerView& v) {
  const double amount = static_cast<double>(o.value) * static_cast<double>(v.multiplier);
  const double gain = o.perSecond ? amount : amount * v.tapsPerSecond;
  return gain > 0 ? gain : 0;
}

double Income(const PlayerView& v) {
  return TapIncome(v) + static_cast<double>(v.scorePerSecond) * static_cast<double>(v.multiplier);
}

int ChooseOffer(BuyRule rule, const std::vector<Offer>& offers, const PlayerView& v) {
  switch (rule) {
    case BuyRule::None:
      return -1;
    case BuyRule::Cheapest: {
      int cheapest = -1;
      for (int i = 0; i < static_cast<int>(offers.size()); ++i)
        if (cheapest < 0 || offers[static_cast<std::size_t>(i)].cost < offers[static_cast<std::size_t>(cheapest)].cost)
          cheapest = i;
      return cheapest >= 0 && offers[static_cast<std::size_t>(cheapest)].cost <= v.score ? cheapest : -1;
    }
    case BuyRule::Saver:
      if (v.savingFor >= 0) return v.highestScore >= v.savingFor ? SoonestAffordable(offers, v) : -1;
      return BestValue(offers, v);
    case BuyRule::BestValue:
      return BestValue(offers, v);
  }
  return -1;
}

double VisitThreshold(const std::vector<Offer>& offers, const PlayerView& v) {
  // A cycle: save for T seconds, then visit the shop: its opening and closing stop the taps for V, and each
  // purchase's click stops them a little longer. Spending more per visit shares V among more purchases, but what
  // is saved meanwhile earns nothing. Growth per second, ln(1 + T/p) / ((1 + k) T + V), is largest for the T with
  // (1 + k) T^2 / 2 + V T = V p, where p is the item's price over its gain, k the seconds of clicking per second
  // of saving, and V and k are counted in seconds of the whole income (the per-second income goes on meanwhile).
  const double income = Income(v);
  const double tap = TapIncome(v);
  if (income <= 0 || v.visitSeconds <= 0) return 0;
  int best = -1;
  double bestPayback = kNever;
  for (int i = 0; i < static_cast<int>(offers.size()); ++i)
    if (const double q = Payback(offers[static_cast<std::size_t>(i)], v); q < bestPayback) {
      bestPayback = q;
      best = i;
    }
  if (best < 0) return 0;
  const Offer& o = offers[static_cast<std::size_t>(best)];
  const double cost = static_cast<double>(std::max<std::int64_t>(1, o.cost));
  const double p = cost / Gain(o, v);
  const double visit = v.visitSeconds * tap / income;
  const double k = PressSeconds(v) * tap / cost;
  const double spacing = (-visit + std::sqrt(visit * visit + 2 * (1 + k) * visit * p)) / (1 + k);
  return spacing * income;
}

}  // namespace headless
