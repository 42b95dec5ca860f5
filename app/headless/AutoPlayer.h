#pragma once
// The automatic player of a headless run. It plays only through the real input path, as a finger would: a tap is
// finger 0 down on the target's screen point in one frame and up in the next, and a button is clicked the same
// way at the centre of its rectangle. It never calls the game's actions itself; it only reads the game's state to
// decide, as a player looking at the screen would (which screens are open, where the tutorial's hand points, which
// buttons take the pointer, whether the score covers a price).
//
// The finger presses at the tap rate, taps and clicks alike: no person clicks a buy button faster than it taps.
// What it does when the finger is free (the last press is lifted and its next turn has come), first match wins:
//
// | situation                                     | action                                                   |
// |-----------------------------------------------|----------------------------------------------------------|
// | --open given, its last second has come        | close whatever screen is open, then open the one asked   |
// |                                               | for through its HUD button, then stop (it stays up)      |
// | a new skin is announced                       | close the announcement                                   |
// | a full-screen ad is up                        | nothing (it closes itself once it may)                   |
// | --rewards on, the special-skin offer is open  | claim (every 2 s until an ad shows; closed after 20 s)   |
// | --rewards on, the reward button shows, no     | press it (at most every 2 s)                             |
// | screen open and the tutorial not guiding      |                                                          |
// | buy rule none                                 | taps only (the tutorial's hand, once shown, stops them)  |
// | the tutorial's hand shows                     | click the button the hand points at                      |
// | --open given, two seconds before its second   | no new shop visits, no taps; an open shop is closed      |
// | the shop is open                              | buy the card the buy rule chooses, else close the shop   |
// | the buy rule wants to buy (and, for a rule    | open the shop through its HUD button                     |
// | that batches, the score covers a visit)       |                                                          |
// | taps score (no screen open) and one is due    | tap the target                                           |
//
// The buy rules are in PlayerStrategy.h. The tap rate is fixed, or drawn for each simulated second from a range
// with the run's seed.
//
// A button is clicked only once it takes the pointer at its centre and has not moved since the last frame (so a
// popup that is still opening is waited for). A planned click that cannot land within kGiveUpSeconds is dropped.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/headless/HeadlessOptions.h"
#include "app/headless/PlayerStrategy.h"
#include "app/headless/PurchaseLog.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/ui/Rect.h"

class ShopItemView;
namespace Nubrix::Framework {
class BasePopup;
}

namespace engine {
class InputSystem;
}
namespace engine::ui {
class Button;
}

namespace headless {

// A catalogue item as the player sees it on its card.
struct CatalogueItem {
  std::int32_t id = 0;
  std::string name;
  Offer offer;
};

class AutoPlayer {
 public:
  static constexpr double kGiveUpSeconds = 3;
  // How long before opening the --open screen the player stops tapping and starting shop visits, so that a
  // screen it is in (open animation, buy, close animation) is closed in time and no new level's popup comes up.
  static constexpr double kPrepareSeconds = 2;

  // Before the first visit has been timed, a visit is taken to last this long.
  static constexpr double kFirstVisitGuess = 1;

  struct Settings {
    double tapsPerSecond = 5;
    double tapsPerSecondMax = -1;  // above tapsPerSecond: each second's rate is drawn from the range
    std::uint32_t seed = 1;        // of the tap rates
    BuyRule buy = BuyRule::BestValue;
    OpenScreen open = OpenScreen::None;
    double openAt = 0;                       // simulated second from which the player turns to opening `open`
    std::vector<CatalogueItem> catalogue;    // in card order
    std::vector<std::int64_t> unlockScores;  // of the level list (for the saver)
    bool rewards = true;                     // uses the reward button and claims the special-skin offer
  };
  static constexpr double kRewardPressSeconds = 2;
  static constexpr double kOfferPatienceSeconds = 20;

  explicit AutoPlayer(Settings settings);

  // Before each frame: queues this frame's finger events. `now` is the simulated time at the frame's start and
  // `dt` its length.
  void BeforeFrame(engine::Engine& engine, double now, double dt);
  // After each frame: sees what the last click did. `now` is the simulated time at the frame's end.
  void AfterFrame(double now);
  // After the last frame: notes why the screen asked for did not open, if it did not.
  void Finish();
  // The game was closed and opened again: nothing on the old screen is there any more.
  void NewSession();

  std::int64_t Taps() const { return taps_; }
  std::int64_t Clicks() const { return clicks_; }
  const PurchaseLog& Purchases() const { return purchases_; }
  std::int64_t ShopVisits() const { return visits_; }
  // Presses of the reward button and of the offer's claim button.
  int RewardRequests() const { return rewardRequests_; }
  // Whether the screen asked for with --open was open at the end, and when it opened (simulated seconds).
  bool OpenedScreen() const { return opened_; }
  double OpenedAt() const { return openedAt_; }
  // Why the screen could not be opened (empty when it was, or when none was asked for).
  const std::string& OpenProblem() const { return openProblem_; }

 private:
  struct PendingBuy {
    bool active = false;
    std::int32_t id = 0;
    std::string name;
    std::int64_t price = 0;
    std::int32_t levelBefore = 0;
  };

  // What the player knows when it decides (the multiplier is the one it last tapped at).
  PlayerView View() const;
  bool WantsVisit() const;
  std::vector<Offer> Offers() const;
  void UpdateSavingGoal();
  double TapRate(double now);

  // Whether the finger's next press is due: presses, taps and clicks together, come at the tap rate.
  bool FingerTurn() const;
  void Tap(engine::InputSystem& input, double now);
  engine::ui::Button* ChooseClick(double now);
  engine::ui::Button* OpenStep(double now);
  engine::ui::Button* ShopStep();
  engine::ui::Button* RewardStep(double now);
  // Remembers the card about to be clicked, to see afterwards whether the click bought it.
  void NoteBuy(const ShopItemView& card);
  engine::ui::Button* HudButton(OpenScreen screen) const;
  bool ScreenOpen(OpenScreen screen) const;
  // Whether a click at the button's centre would land now; tracks its rectangle from frame to frame.
  bool ReadyToClick(engine::ui::Button* button, engine::Vector2& at);
  bool TargetPoint(engine::Vector2& at);
  // The store key of an item's purchase count, made once per item: it is read after every buy click.
  const engine::PrefKey& LevelKey(std::int32_t id);

  Settings settings_;
  bool fingerDown_ = false;
  bool released_ = false;  // the finger went up in this frame
  engine::Vector2 fingerAt_{};
  double tapCredit_ = 0;  // presses due, at most one: a turn the finger was busy for is not made up
  std::int64_t taps_ = 0;
  std::int64_t clicks_ = 0;

  std::mt19937 rates_;
  std::int64_t rateSecond_ = -1;  // the simulated second the current rate was drawn for
  double rate_ = 0;
  std::int32_t lastMultiplier_ = 1;

  // Shop visits: when the one under way began and how many buy clicks it made; the last one's length.
  std::int64_t visits_ = 0;
  double visitStart_ = -1;
  int visitBuys_ = 0;
  bool visitSawShop_ = false;
  double visitSeconds_ = kFirstVisitGuess;
  std::int64_t savingFor_ = -1;
  bool savingKnown_ = false;
  int rewardRequests_ = 0;
  bool candidateReward_ = false;  // the click being chosen asks for a rewarded ad
  double lastRewardPress_ = -1e9;
  double offerSince_ = -1;

  // The button the player means to click, how long it has waited for it, and where it was last frame.
  engine::Ref<engine::ui::Button> planned_;
  double plannedSince_ = 0;
  engine::ui::PixelRect plannedRect_{};
  bool plannedRectKnown_ = false;
  std::string whyNot_;                                      // why the planned click could not land yet
  engine::Ref<engine::Node> cover_;                         // what the last hit test found over the planned button
  engine::Ref<Nubrix::Framework::BasePopup> plannedPopup_;  // the screen the planned button is on, if any
  double restUntil_ = -1;                                   // after giving up on a click: only taps until then
  std::set<std::string> gaveUpOn_;                          // buttons already named in a warning

  PendingBuy candidateBuy_;  // the card of the click being chosen
  PendingBuy pendingBuy_;    // the card of the click in flight
  PurchaseLog purchases_;
  std::map<std::int32_t, engine::PrefKey> levelKeys_;
  std::vector<Offer> offers_;

  bool opened_ = false;
  bool stopped_ = false;
  double openedAt_ = -1;
  std::string openProblem_;
};

}  // namespace headless
