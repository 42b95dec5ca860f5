#pragma once
// What the headless player buys, decided from what a player sees on the screen: the score, the score per click
// and per second, the multiplier, how fast it taps, and the catalogue's prices and amounts. Pure: no engine, so
// the rules can be checked on small hand-made catalogues.
//
// | rule       | buys                                                                                      |
// |------------|-------------------------------------------------------------------------------------------|
// | cheapest   | the cheapest item, whenever it is affordable                                              |
// | best-value | the item that pays its price back soonest at the current income; while it is not          |
// |            | affordable, an affordable one only if buying it does not delay the best one, else waits   |
// | saver      | nothing until the level it saves for is reached; then the soonest payback it can afford,  |
// |            | as long as it can afford one (after the last level: as best-value)                        |
// | none       | nothing                                                                                   |
#include <cstdint>
#include <vector>

#include "app/headless/HeadlessOptions.h"

namespace headless {

// One item as the player reads it off the catalogue.
struct Offer {
  std::int64_t cost = 0;
  std::int64_t value = 0;
  bool perSecond = false;
};

// What the player knows at the moment it decides.
struct PlayerView {
  std::int64_t score = 0;
  std::int64_t highestScore = 0;
  std::int64_t scorePerClick = 1;
  std::int64_t scorePerSecond = 0;
  std::int32_t multiplier = 1;
  double tapsPerSecond = 0;
  // saver: the unlock score of the level it saves for; negative when every level is reached.
  std::int64_t savingFor = -1;
  // How long a shop visit keeps the finger off the target (opening, closing; measured by the player).
  double visitSeconds = 0;
};

// A buy click takes the finger's turn: one press at the tap rate in which the target is not tapped (0 when the
// player does not press at all).
inline double PressSeconds(const PlayerView& view) { return view.tapsPerSecond > 0 ? 1 / view.tapsPerSecond : 0; }

// Score per second the item adds at the view's tap rate and multiplier (0 when it adds nothing).
double Gain(const Offer& offer, const PlayerView& view);
// Score per second the player earns now.
double Income(const PlayerView& view);

// The position in `offers` of the item to buy now, or -1 to buy nothing now.
int ChooseOffer(BuyRule rule, const std::vector<Offer>& offers, const PlayerView& view);

// The score at which best-value (and the saver after the last level) opens the shop: a visit costs the taps it
// stops, so buying a few at once pays off sooner than a visit for each (the clicks of the purchases count too).
double VisitThreshold(const std::vector<Offer>& offers, const PlayerView& view);

}  // namespace headless
