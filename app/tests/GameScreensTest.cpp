// The game screens in the assembled scene: the real templates, HUD, popup service and tutorial, driven through the
// pointer path and read back from the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/DataManager.h"
#include "app/tests/GameWorld.h"
#include "game/Managers/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Managers/UIManager.h"
#include "framework/Popup/PopupManager.h"
#include "game/Popup/PopupNewSkin.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"
#include "app/content/GameContent.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/ui/Rect.h"
#include "app/scenes/SceneNames.h"

namespace names = app::names;
using apptest::Assets;
using apptest::Count;
using apptest::GameWorld;
using Step = TutorialManager::Step;

namespace {

// Passed to Advance before positions are compared. A panel starts at scale 0.25 and grows to 1, so
// a rect measured straight after the click would belong to a panel that is still small.
constexpr double kOpened = 0.8;  // a panel has finished growing
constexpr double kClosed = 0.8;  // and shrinking

// A failed load is recorded with the loader's message, and an empty GameContent comes back. EXPECT
// is used because the fatal ASSERT macros only work in functions that return void.
app::GameContent ShippedContent() {
  std::string error;
  auto content = app::LoadGameContent(apptest::GameAssetDir(), &error);
  EXPECT_TRUE(content) << error;
  return content ? *content : app::GameContent{};
}

// Builds the stored preferences for a player whose total and best score are equal. Because emplace
// leaves an existing key alone, a TotalScore or MaxScoreReached already in extra wins over score.
engine::PrefMap Player(std::int64_t score, engine::PrefMap extra = {}) {
  extra.emplace("TotalScore", std::to_string(score));
  extra.emplace("MaxScoreReached", std::to_string(score));
  return extra;
}

// The same player with the tutorial already finished, so no hand or input blocker gets in the way
// of the screens under test. The flag is stored as an integer, while the scores are stored as
// text.
engine::PrefMap Veteran(std::int64_t score, engine::PrefMap extra = {}) {
  extra.emplace("TUTORIAL_DONE", 1);
  return Player(score, std::move(extra));
}

engine::Node* Hud(GameWorld& w, const char* button) { return w.Find(std::string(names::kHud) + "/" + button); }

engine::Vector2 Center(const engine::Node* node) { return engine::ui::ScreenRectOf(node).Center(); }

// Where a node's pivot lands on screen (the hand's fingertip).
engine::Vector2 PivotPoint(const engine::Node* node) {
  // The pivot is a fraction of the rect: with pivot (0.25, 1) on a rect at (100, 40) sized 80 by
  // 60, the point is (120, 100). The node must carry a Rect component, since it is read without a
  // null check.
  const auto r = engine::ui::ScreenRectOf(node);
  const auto* rect = node->GetComponent<engine::ui::Rect>();
  return {r.x + rect->pivot.x * r.width, r.y + rect->pivot.y * r.height};
}

// Straight-line distance, not a limit per axis: with the default of 1, an offset of 0.8 on both
// axes is about 1.13 and does not count as near.
bool Near(engine::Vector2 a, engine::Vector2 b, float within = 1.0f) { return (a - b).Magnitude() <= within; }

bool Inside(const engine::ui::PixelRect& inner, const engine::ui::PixelRect& outer) {
  // Each edge has half a pixel of slack for rounding in the layout. Against an outer left edge of
  // 0, an inner edge at -0.4 passes and one at -0.6 does not.
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
         inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The drawn hand sprites, whatever hand they belong to.
int HandsDrawn(GameWorld& w) {
  int n = 0;
  // Counts draw commands rather than active nodes, so a hand that is active but faded to an alpha
  // of 0.5 or less is left out. Each match adds 1, the value of a true condition.
  for (const auto& c : w.Engine().System<engine::DrawSystem>().List().Commands())
    n += c.sprite == "sprites/hand.svg" && c.color.a > 0.5f;
  return n;
}

// Starts with no stored preferences and walks the steps in order: WaitEnoughMoney, ClickShop,
// BuyFirstItem, CloseShop, Done. Each part depends on the state the one before it left, so the
// blocks cannot be reordered.
TEST(GameScreensTest, TheTutorialLeadsTheFirstPurchaseThroughTheHudAndTheShop) {
  const app::GameContent content = ShippedContent();
  const std::int64_t price = content.scene.firstItemCost;
  GameWorld w;
  // Used only up to the restart. The checks after it fetch Instance again, because Restart
  // launches the game anew.
  TutorialManager& tutorial = *TutorialManager::Instance;
  ASSERT_EQ(tutorial.currentStep, Step::WaitEnoughMoney);
  EXPECT_EQ(HandsDrawn(w), 0);
  EXPECT_FALSE(w.FindDrawn(names::kInputBlocker));

  // Tapping up to the price: the frame that reaches it points at the shop button and blocks the rest.
  int taps = 0;
  // The cap of 200 ends the loop if taps stop scoring, so the test fails at the ASSERT_GE below
  // instead of hanging.
  while (GameManager::Instance->score < price && taps < 200) {
    w.TapTarget();
    ++taps;
    if (GameManager::Instance->score < price) {
      EXPECT_EQ(tutorial.currentStep, Step::WaitEnoughMoney);
    }
  }
  ASSERT_GE(GameManager::Instance->score, price);
  EXPECT_LT(taps, 60);  // well within a minute at a few taps a second
  EXPECT_EQ(tutorial.currentStep, Step::ClickShop);
  engine::Node* shopButton = Hud(w, names::kBtnShop);
  // The hand is compared by its pivot and the button by its centre, because the fingertip, not the
  // middle of the hand image, has to touch the button.
  EXPECT_TRUE(Near(PivotPoint(tutorial.hand1.Get()), Center(shopButton)));
  EXPECT_EQ(HandsDrawn(w), 1);
  EXPECT_TRUE(w.FindDrawn(names::kInputBlocker));
  EXPECT_FALSE(Hud(w, names::kBtnSkin)->GetComponent<engine::ui::Button>()->Interactable());
  // Taken from the game instead of assuming it equals price, since the last tap may overshoot. The
  // balance after the purchase is checked against this number.
  const std::int64_t atPrice = GameManager::Instance->score;
  w.TapTarget();
  EXPECT_EQ(GameManager::Instance->score, atPrice);  // the target is off while guided
  // The blocked skin button does not open the gallery.
  w.ClickButton(Hud(w, names::kBtnSkin));
  EXPECT_FALSE(PopupSkin::Instance);

  w.ClickButton(shopButton);
  ASSERT_TRUE(PopupShop::Instance);
  EXPECT_EQ(tutorial.currentStep, Step::BuyFirstItem);
  // The second hand's place is compared with a button inside the panel, so the panel has to reach
  // full size first.
  w.Advance(kOpened);
  ShopItemView* first = PopupShop::Instance->spawnedItems.front().Get();
  // The price and value checks below take the front card to be the first catalogue item, so a
  // different card here stops the test.
  ASSERT_EQ(first->data.id, 1);
  EXPECT_TRUE(Near(PivotPoint(tutorial.hand2.Get()), Center(first->btnBuy->GetNode())));
  EXPECT_EQ(HandsDrawn(w), 1);
  EXPECT_FALSE(PopupShop::Instance->btnClose->Interactable());

  // Read just before the purchase, so that only saves from here on count. The later check for more
  // than savesBefore + 1 needs at least two: from 3 saves, the count must reach 5.
  const int savesBefore = w.World().Storage().SaveCount();
  w.ClickButton(first->btnBuy->GetNode());
  EXPECT_EQ(GameManager::Instance->score, atPrice - price);
  // Click power begins at 1 and the item adds its value, so an item with value 5 would give 6.
  EXPECT_EQ(GameManager::Instance->clickPower, 1 + content.shop.items.front().value);
  EXPECT_EQ(tutorial.currentStep, Step::CloseShop);
  engine::Node* close = PopupShop::Instance->btnClose->GetNode();
  EXPECT_TRUE(Near(PivotPoint(tutorial.hand3.Get()), Center(close)));
  EXPECT_TRUE(PopupShop::Instance->btnClose->Interactable());

  w.ClickButton(close);
  EXPECT_EQ(tutorial.currentStep, Step::Done);
  EXPECT_EQ(w.World().Storage().Stored().at("TUTORIAL_DONE"), engine::PrefValue{1});
  EXPECT_GT(w.World().Storage().SaveCount(), savesBefore + 1);  // the purchase's flush, then the tutorial's
  // Checked before any Advance: the hand and the blocker must be gone while the panel is still
  // closing. Only the shop's title is given time to disappear.
  EXPECT_EQ(HandsDrawn(w), 0);
  EXPECT_FALSE(w.FindDrawn(names::kInputBlocker));
  w.Advance(kClosed);
  EXPECT_EQ(Count(w.DrawnTexts(), "SHOP"), 0);
  const std::int64_t after = GameManager::Instance->score;
  w.TapTarget();
  EXPECT_GT(GameManager::Instance->score, after);
  EXPECT_TRUE(Hud(w, names::kBtnSkin)->GetComponent<engine::ui::Button>()->Interactable());

  // Done for good.
  w.Restart();
  EXPECT_EQ(TutorialManager::Instance->currentStep, Step::Done);
  EXPECT_EQ(HandsDrawn(w), 0);
}

TEST(GameScreensTest, TheShopShowsEveryCardOnScreenInCatalogueOrderWithStoredLevels) {
  const app::GameContent content = ShippedContent();
  // A score of 0 makes every item too expensive, and a level of 1000 is the smallest that needs a
  // thousands separator, so the second card must read 1.000.
  GameWorld w(Assets::Game, {.stored = Veteran(0, {{"SHOP_ITEM_LEVEL_2", 1000}})});
  engine::Node* popups = w.Find(names::kPopups);
  ASSERT_TRUE(popups);
  // Counted before the first opening, so the test can tell that showing the shop adds exactly one
  // node under the popup group.
  const int before = popups->ChildCount();
  w.ClickButton(Hud(w, names::kBtnShop));
  ASSERT_TRUE(PopupShop::Instance);
  engine::Node* node = PopupShop::Instance->GetNode();
  // Made from its template under the service's group, drawn on top.
  EXPECT_EQ(node->Parent(), popups);
  EXPECT_EQ(popups->ChildCount(), before + 1);
  w.Advance(kOpened);

  const auto screen = engine::ui::PixelRect{0, 0, static_cast<float>(engine::Screen::Width()),
                                            static_cast<float>(engine::Screen::Height())};
  const auto& cards = PopupShop::Instance->spawnedItems;
  ASSERT_EQ(cards.size(), content.shop.items.size());
  // One snapshot serves all the cards. A count of exactly 1 also means that names and formatted
  // prices must be unique on screen; two items at the same cost would give 2 and fail.
  const auto texts = w.DrawnTexts();
  // Screen y grows upwards here, so each card's top edge must lie under the previous card's bottom
  // edge. If one card's bottom is at 600, a card from 400 to 580 passes. The huge start value lets
  // the first card through.
  float lastY = 1e9f;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& item = content.shop.items[i];
    EXPECT_EQ(cards[i]->data.id, item.id);
    const auto r = engine::ui::ScreenRectOf(cards[i]->GetNode());
    EXPECT_TRUE(Inside(r, screen));
    EXPECT_LT(r.y + r.height, lastY);  // each below the one before, without overlap
    lastY = r.y;
    EXPECT_EQ(Count(texts, item.itemname), 1);
    EXPECT_EQ(Count(texts, UIManager::FormatWithDots(item.cost)), 1);
    // Checked against the card's own rect, so a buy button that slid onto a neighbouring card
    // fails even though it is still on screen.
    EXPECT_TRUE(Inside(engine::ui::ScreenRectOf(cards[i]->btnBuy->GetNode()), r));
    // Nothing is affordable at 0: every card is shaded and its button dead.
    EXPECT_TRUE(cards[i]->shadowCard->ActiveSelf());
    EXPECT_FALSE(cards[i]->btnBuy->Interactable());
  }
  EXPECT_EQ(cards[1]->txtLevelCard->Text(), "1.000");
  EXPECT_EQ(Count(texts, "1.000"), 1);
  EXPECT_EQ(Count(texts, "SHOP"), 1);
  // The HUD under the open shop takes no press.
  w.ClickButton(Hud(w, names::kBtnSetting));
  EXPECT_FALSE(PopupSetting::Instance);
}

// The gallery and the settings are opened in turn. Closing must only deactivate a screen, so that
// the next opening finds the same node and moves it to the end of its siblings.
TEST(GameScreensTest, AScreenIsMadeOnceAndReopensOnTopWithItsPanelGrowingAgain) {
  GameWorld w(Assets::Game, {.stored = Veteran(0)});
  engine::Node* popups = w.Find(names::kPopups);
  w.ClickButton(Hud(w, names::kBtnSkin));
  ASSERT_TRUE(PopupSkin::Instance);
  // Kept across the close and the reopening, to compare node identity at the end and to show that
  // closing left the node inactive.
  engine::Ref<engine::Node> gallery = PopupSkin::Instance->GetNode();
  engine::Node* panel = PopupSkin::Instance->bgScale.Get();
  w.Advance(kOpened);
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 1);

  // Show while open: no new node, the panel starts again from its small scale.
  PopupSkin::Show();
  // Read before any frame passes, because the small scale has to be set by Show itself and the
  // next Advance would grow the panel again.
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.25f);
  w.Advance(kOpened);
  w.ClickButton(PopupSkin::Instance->btnClose->GetNode());
  w.Advance(kClosed);
  EXPECT_FALSE(gallery->ActiveSelf());

  // Opening the settings puts another screen after the gallery. Without this step the gallery
  // would already be last and the sibling check at the end would prove nothing.
  w.ClickButton(Hud(w, names::kBtnSetting));
  w.Advance(kOpened);
  w.ClickButton(PopupSetting::Instance->btnClose->GetNode());
  w.Advance(kClosed);
  // Counted once both screens exist, so reopening the gallery must leave the number unchanged.
  const int children = popups->ChildCount();
  w.ClickButton(Hud(w, names::kBtnSkin));
  EXPECT_EQ(PopupSkin::Instance->GetNode(), gallery.Get());
  EXPECT_EQ(popups->ChildCount(), children);
  EXPECT_EQ(gallery->SiblingIndex(), popups->ChildCount() - 1);
}

TEST(GameScreensTest, TheGalleryPagesThroughTheRealLevelsAndDressesTheTarget) {
  const app::GameContent content = ShippedContent();
  const auto& levels = content.levels.levels;
  // The score sits exactly on the second level's threshold, so index 1 is in use and index 2 is
  // still locked. The test therefore needs at least three levels in the content.
  GameWorld w(Assets::Game, {.stored = Veteran(levels[1].unlockScore)});
  w.ClickButton(Hud(w, names::kBtnSkin));
  w.Advance(kOpened);
  PopupSkin& gallery = *PopupSkin::Instance;
  EXPECT_EQ(Count(w.DrawnTexts(), "Level " + std::to_string(levels[1].level)), 1);
  EXPECT_EQ(Count(w.DrawnTexts(), "IN USE"), 1);
  w.ClickButton(gallery.btnRight->GetNode());
  EXPECT_EQ(Count(w.DrawnTexts(), "LOCKED"), 1);
  EXPECT_FALSE(w.FindDrawn("BtnSelect"));
  w.ClickButton(gallery.btnLeft->GetNode());
  // The gallery opened at index 1 and went right to 2, so two steps left reach 0. The next step
  // left wraps to the last level, and one step right wraps back to 0.
  w.ClickButton(gallery.btnLeft->GetNode());
  EXPECT_EQ(gallery.currentIndex, 0);
  w.ClickButton(gallery.btnLeft->GetNode());
  EXPECT_EQ(gallery.currentIndex, static_cast<int>(levels.size()) - 1);
  EXPECT_EQ(w.FindDrawn("Skin")->sprite, levels.back().artX1);
  w.ClickButton(gallery.btnRight->GetNode());
  // Selects index 0 while the score still qualifies for index 1, so the game must follow the
  // player's choice and not the highest level reached.
  w.ClickButton(gallery.btnSelect->GetNode());
  EXPECT_EQ(GameManager::Instance->GetCurrentTargetLevelIndex(), 0);
  EXPECT_EQ(Count(w.DrawnTexts(), "IN USE"), 1);
  EXPECT_EQ(w.FindDrawn(names::kTarget)->sprite, levels[0].clickSprites[0]);
}

// The sliders pass every change on while the finger moves, and keep their places between openings.
TEST(GameScreensTest, SettingsSlidersMoveTheVolumesWhileDraggedAndStayWhereTheyWereLeft) {
  GameWorld w(Assets::Game, {.stored = Veteran(0)});
  w.ClickButton(Hud(w, names::kBtnSetting));
  w.Advance(kOpened);
  engine::ui::Slider* music = PopupSetting::Instance->sliderBgm.Get();
  EXPECT_FLOAT_EQ(music->Value(), AudioManager::kDefaultVolume);
  const auto r = engine::ui::ScreenRectOf(music->GetNode());
  auto& input = w.Engine().System<engine::InputSystem>();
  const float y = r.Center().y;
  // Pressing at 90% of the width must move the value there at once, without a drag from the old
  // handle position.
  input.FingerDown(0, {r.x + r.width * 0.9f, y});
  w.Step();
  EXPECT_NEAR(AudioManager::Instance->BgmVolume(), 0.9f, 0.01f);
  // Every move gets its own frame and its own check, so a slider that reported its value only on
  // release would fail at 0.7. The audio source is read too, to show the volume gets past the
  // manager.
  for (float t : {0.7f, 0.5f, 0.3f}) {
    input.FingerMove(0, {r.x + r.width * t, y});
    w.Step();
    EXPECT_NEAR(AudioManager::Instance->BgmVolume(), t, 0.01f);
    EXPECT_NEAR(AudioManager::Instance->backgroundSource->Volume(), t, 0.01f);
  }
  input.FingerMove(0, {r.x - 100, y});  // past the left end: silence, not below it
  w.Step();
  // Released where the last move ended, so lifting the finger brings no new position.
  input.FingerUp(0, {r.x - 100, y});
  w.Step();
  EXPECT_FLOAT_EQ(AudioManager::Instance->BgmVolume(), 0);
  EXPECT_FLOAT_EQ(AudioManager::Instance->SfxVolume(), AudioManager::kDefaultVolume);
  EXPECT_FLOAT_EQ(w.FindDrawn("Fill")->fill, 0);

  w.ClickButton(PopupSetting::Instance->btnClose->GetNode());
  w.Advance(kClosed);
  w.ClickButton(Hud(w, names::kBtnSetting));
  EXPECT_FLOAT_EQ(PopupSetting::Instance->sliderBgm->Value(), 0);
  EXPECT_FLOAT_EQ(PopupSetting::Instance->sliderSfx->Value(), AudioManager::kDefaultVolume);
}

// A restart makes the settings anew from what the store holds, so the sliders tell the truth.
TEST(GameScreensTest, AfterARestartTheSlidersStandAtTheStoredVolumes) {
  GameWorld w(Assets::Game, {.stored = Veteran(0, {{"BGM_VOLUME", 0.25f}, {"SFX_VOLUME", 0.9f}})});
  w.ClickButton(Hud(w, names::kBtnSetting));
  EXPECT_FLOAT_EQ(PopupSetting::Instance->sliderBgm->Value(), 0.25f);
  EXPECT_FLOAT_EQ(PopupSetting::Instance->sliderSfx->Value(), 0.9f);
  // The value checks above need no layout, but the press below is placed from the slider's rect on
  // screen, which is only final once the panel has grown.
  w.Advance(kOpened);
  const auto r = engine::ui::ScreenRectOf(PopupSetting::Instance->sliderSfx->GetNode());
  w.World().Engine().System<engine::InputSystem>().FingerDown(0, {r.x + r.width * 0.4f, r.Center().y});
  w.Step();
  w.World().Engine().System<engine::InputSystem>().FingerUp(0, {r.x + r.width * 0.4f, r.Center().y});
  w.Step();
  w.Engine().SendAppPause(true);  // the save that reaches storage
  w.Restart();
  w.ClickButton(Hud(w, names::kBtnSetting));
  EXPECT_FLOAT_EQ(PopupSetting::Instance->sliderBgm->Value(), 0.25f);
  // A tolerance is used because this value came from a finger position in pixels. The music volume
  // was only stored and loaded, so it is compared as an exact float.
  EXPECT_NEAR(PopupSetting::Instance->sliderSfx->Value(), 0.4f, 0.01f);
  EXPECT_NEAR(AudioManager::Instance->SfxVolume(), 0.4f, 0.01f);
}

TEST(GameScreensTest, ANewLevelOpensTheNewSkinPopupAndTapsWaitForItsClose) {
  const app::GameContent content = ShippedContent();
  const auto& levels = content.levels.levels;
  // One point short of the second level, so a single tap crosses the threshold: with an unlock
  // score of 100 the player starts at 99.
  GameWorld w(Assets::Game, {.stored = Veteran(levels[1].unlockScore - 1)});
  w.TapTarget();
  ASSERT_TRUE(PopupNewSkin::Instance);
  EXPECT_EQ(PopupNewSkin::Instance->unlockedIndex, 1);
  const auto& unlocked = Nubrix::Framework::DataManager::Instance()->GetGamePlayPref().unlockedSkins;
  EXPECT_EQ(unlocked, std::vector<std::int32_t>{1});
  w.Advance(kOpened);
  EXPECT_EQ(Count(w.DrawnTexts(), "NEW SKIN!"), 1);
  const engine::DrawCommand* skin = w.FindDrawn("Skin");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->sprite, levels[1].artX1);
  // Read after the unlocking tap, so the next tap, made with the popup open, must leave it
  // unchanged. The same number is the baseline for the tap after closing.
  const std::int64_t score = GameManager::Instance->score;
  w.TapTarget();
  EXPECT_EQ(GameManager::Instance->score, score);

  w.ClickButton(PopupNewSkin::Instance->btnClose->GetNode());
  // While it closes the mask lies over it and takes the pointer.
  engine::Node* mask = Nubrix::Framework::PopupManager::Instance->maskCloseRef.Get();
  ASSERT_TRUE(mask);
  EXPECT_TRUE(mask->ActiveInHierarchy());
  EXPECT_TRUE(w.FindDrawn("MaskClose"));
  w.Advance(kClosed);
  EXPECT_FALSE(mask->ActiveInHierarchy());
  EXPECT_EQ(Count(w.DrawnTexts(), "NEW SKIN!"), 0);
  w.TapTarget();
  EXPECT_GT(GameManager::Instance->score, score);
  // The record goes to storage with the game data.
  w.Engine().SendAppPause(true);
  // The game data is stored as one JSON string under this key, so the record is searched for as
  // text. The match is exact, and a space after the colon would break it.
  EXPECT_NE(std::get<std::string>(w.World().Storage().Stored().at("dataKey")).find("\"unlockedSkins\":[1]"),
            std::string::npos);
}

// Each anchor sits exactly on the button its hand points at, as laid out on screen.
TEST(GameScreensTest, TheHandAnchorsLieOnTheButtonsTheyPointAt) {
  GameWorld w(Assets::Game, {.stored = Veteran(0)});
  TutorialManager& t = *TutorialManager::Instance;
  // This anchor can be measured right away because its button is on the HUD. The other two point
  // into the shop, which has to be open and fully grown before its buttons have their final
  // places.
  EXPECT_TRUE(Near(Center(t.handPos1.Get()), Center(Hud(w, names::kBtnShop))));
  PopupShop::Show();
  w.Advance(kOpened);
  EXPECT_TRUE(Near(Center(t.handPos2.Get()), Center(PopupShop::Instance->spawnedItems.front()->btnBuy->GetNode())));
  EXPECT_TRUE(Near(Center(t.handPos3.Get()), Center(PopupShop::Instance->btnClose->GetNode())));
  EXPECT_TRUE(t.shopButton);
  EXPECT_EQ(t.shopButton->GetNode(), Hud(w, names::kBtnShop));
}

}  // namespace
