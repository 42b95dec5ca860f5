#include <gtest/gtest.h>

#include "framework/DataManager.h"
#include "app/tests/SceneFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Managers/GameManager.h"
#include "game/Popup/PopupSkin.h"

using scenetest::Content;
using scenetest::GameScene;

namespace {

// Four levels at 0, 100, 1000 and 5000; the third record is numbered 5 so the caption shows the field, not the place.
Content FourLevels() {
  Content o;
  o.levels = {0, 100, 1000, 5000};
  o.edit = [](engine::Json& levels, engine::Json&, engine::Json&) { levels["levels"][2]["level"] = 5; };
  return o;
}

struct Gallery {
  testworld::TestWorld w;
  GameScene s;
  explicit Gallery(std::int64_t maxScore)
      : w({.stored = {{"TotalScore", std::to_string(maxScore)}, {"MaxScoreReached", std::to_string(maxScore)}}}),
        s(w, FourLevels()) {
    w.Step();
  }
  PopupSkin& P() { return *PopupSkin::Instance; }
  void Open() {
    PopupSkin::Show();
    s.Settle();
  }
  // What the gallery shows: page, caption and which of its three parts are visible.
  struct View {
    std::int32_t index;
    std::string caption;
    bool locked, selected, selectButton;
    bool operator==(const View&) const = default;
  };
  View Seen() {
    return {P().currentIndex, P().txtName->Text(), P().lockedGroup->ActiveSelf(), P().unlockedGroup->ActiveSelf(),
            P().btnSelect->GetNode()->ActiveSelf()};
  }
  int Clicks() {
    int n = 0;
    for (const std::string& clip : s.EffectsPlayed()) n += clip == s.clickClip;
    return n;
  }
};

std::ostream& operator<<(std::ostream& out, const Gallery::View& v) {
  return out << "{" << v.index << " \"" << v.caption << "\" locked=" << v.locked << " selected=" << v.selected
             << " select=" << v.selectButton << "}";
}

TEST(SkinGalleryTest, PagesWrapBothWaysAndShowEachSkinsState) {
  Gallery g(100);
  g.Open();
  using V = Gallery::View;
  // It opens on the selected skin (the last unlocked, as nothing was chosen yet).
  EXPECT_EQ(g.Seen(), (V{1, "Level 2", false, true, true}));
  EXPECT_EQ(g.P().skinImage->sprite.Path(), "sprites/lvl1_x1.svg");
  g.s.Click(g.P().btnLeft.Get());
  EXPECT_EQ(g.Seen(), (V{0, "Level 1", false, false, true}));
  g.s.Click(g.P().btnLeft.Get());
  EXPECT_EQ(g.Seen(), (V{3, "Level 4", true, false, false}));
  g.s.Click(g.P().btnLeft.Get());
  EXPECT_EQ(g.Seen(), (V{2, "Level 5", true, false, false}));  // the record's level field
  g.s.Click(g.P().btnRight.Get());
  g.s.Click(g.P().btnRight.Get());
  EXPECT_EQ(g.Seen().index, 0);  // right from the last is the first
  EXPECT_EQ(g.Clicks(), 5);
}

TEST(SkinGalleryTest, ASkinInTheUnlockedListIsUnlockedBelowItsScore) {
  Gallery g(0);
  Nubrix::Framework::DataManager::Instance()->GetGamePlayPref().SetUnlockSkinIntoList(3);
  g.Open();
  g.s.Click(g.P().btnLeft.Get());
  ASSERT_EQ(g.P().currentIndex, 3);
  EXPECT_FALSE(g.P().lockedGroup->ActiveSelf());
  EXPECT_TRUE(g.P().btnSelect->GetNode()->ActiveSelf());
  g.s.Click(g.P().btnSelect.Get());
  EXPECT_EQ(g.s.game->GetCurrentTargetLevelIndex(), 3);
  EXPECT_TRUE(g.P().unlockedGroup->ActiveSelf());
  EXPECT_EQ(g.s.targetRenderer->GetSprite().Path(), "sprites/lvl3_x1.svg");
}

TEST(SkinGalleryTest, SelectingMovesTheSelectedMarkAndTheTargetFollows) {
  Gallery g(1000);
  g.Open();
  ASSERT_EQ(g.P().currentIndex, 2);
  g.s.Click(g.P().btnLeft.Get());
  EXPECT_FALSE(g.P().unlockedGroup->ActiveSelf());
  g.s.Click(g.P().btnSelect.Get());
  EXPECT_EQ(g.s.game->GetCurrentTargetLevelIndex(), 1);
  EXPECT_EQ(g.w.Storage().Stored().at("SELECTED_TARGET_INDEX"), engine::PrefValue{1});
  EXPECT_TRUE(g.P().unlockedGroup->ActiveSelf());
  EXPECT_EQ(g.s.targetRenderer->GetSprite().Path(), "sprites/lvl1_x1.svg");
  EXPECT_EQ(g.w.Log().Texts(engine::LogLevel::Error), std::vector<std::string>{"******Show id skin*****1"});
  g.s.Click(g.P().btnRight.Get());
  EXPECT_FALSE(g.P().unlockedGroup->ActiveSelf());  // the skin worn before is no longer marked

  // Closing keeps the choice; the next opening starts on it.
  g.P().btnClose->onClick.Invoke();
  g.w.Advance(1);
  g.Open();
  EXPECT_EQ(g.P().currentIndex, 1);
  EXPECT_TRUE(g.P().unlockedGroup->ActiveSelf());
}

// The select button carries the page it was drawn for, whatever the page field says by the time it is pressed.
TEST(SkinGalleryTest, TheSelectButtonUsesThePageItWasDrawnFor) {
  Gallery g(1000);
  g.Open();
  g.s.Click(g.P().btnLeft.Get());  // page 1, drawn
  g.P().currentIndex = 0;          // moved without a redraw
  g.s.Click(g.P().btnSelect.Get());
  EXPECT_EQ(g.s.game->GetCurrentTargetLevelIndex(), 1);
  EXPECT_EQ(g.w.Log().Count("******Show id skin*****1"), 1);
}

TEST(SkinGalleryTest, SelectingALockedSkinChangesNothingButStillClicksAndRedraws) {
  Gallery g(100);
  g.Open();
  const int clicks = g.Clicks();
  g.P().ButtonSelectSkin(3);
  EXPECT_EQ(g.s.game->GetCurrentTargetLevelIndex(), 1);
  EXPECT_EQ(g.Clicks(), clicks + 1);
  EXPECT_EQ(g.w.Log().Count("******Show id skin*****3"), 1);
  EXPECT_TRUE(g.P().unlockedGroup->ActiveSelf());
}

TEST(SkinGalleryTest, TapsDoNotScoreWhileTheGalleryIsOpen) {
  Gallery g(0);
  g.Open();
  g.s.Tap();
  EXPECT_EQ(g.s.game->score, 0);
  g.s.Click(g.P().btnClose.Get());
  g.s.Tap();
  EXPECT_EQ(g.s.game->score, 1);
}

}  // namespace
