#include "app/scenes/SaveNotice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/tests/GameWorld.h"
#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace {

// Storage that fails while `failing` holds.
class FailingStorage : public engine::MemoryPrefsBackend {
 public:
  explicit FailingStorage(bool* failing) : failing_(failing) {}
  bool Save(const engine::PrefMap& values) override { return !*failing_ && MemoryPrefsBackend::Save(values); }
  std::string SaveProblem() const override {
    return *failing_ ? "create /data/prefs.txt.tmp failed: Read-only file system" : "";
  }

 private:
  bool* failing_;
};

bool Shows(engine::Engine& e, const std::string& text) {
  const auto texts = e.System<engine::DrawSystem>().List().Texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The player is told once, in the window, that progress is not being saved and why.
TEST(SaveNoticeTest, AFailingSaveShowsTheNoticeOnceWithTheCause) {
  engine::LogCapture log;
  bool failing = false;
  engine::EngineOptions options;
  options.prefsBackend = std::make_unique<FailingStorage>(&failing);
  engine::Engine e(std::move(options));
  engine::Screen::SetSize(540, 960);
  app::AddSaveNotice();
  e.Tick(1.0 / 60);
  EXPECT_FALSE(Shows(e, app::SaveNotice::kTitle));

  failing = true;
  e.GetPrefs().SetInt("SHOP_ITEM_LEVEL_1", 1);
  EXPECT_FALSE(e.GetPrefs().Save());
  e.Tick(1.0 / 60);
  e.Tick(1.0 / 60);
  EXPECT_TRUE(Shows(e, app::SaveNotice::kTitle));
  EXPECT_TRUE(Shows(e, "create /data/prefs.txt.tmp failed: Read-only file system"));
  for (int f = 0; f < 60 * 9; ++f) e.Tick(1.0 / 60);
  EXPECT_FALSE(Shows(e, app::SaveNotice::kTitle));
  // Later failures (the store retries) do not bring it back.
  for (int f = 0; f < 60 * 120; ++f) e.Tick(1.0 / 60);
  EXPECT_FALSE(Shows(e, app::SaveNotice::kTitle));
}

TEST(SaveNoticeTest, ARunThatCannotSaveFromTheStartSaysSoAtOnce) {
  engine::LogCapture log;
  engine::Engine e;
  engine::Screen::SetSize(540, 960);
  app::AddSaveNotice("another copy of the game is using /data\nfolder");
  e.Tick(1.0 / 60);
  e.Tick(1.0 / 60);
  EXPECT_TRUE(Shows(e, app::SaveNotice::kTitle));
  EXPECT_TRUE(Shows(e, "another copy of the game is using /data\\x0afolder"));
}

// The notice sits over the top of the HUD, where the settings button is: it hides what is under it rather than
// letting it show through.
TEST(SaveNoticeTest, TheNoticeHidesTheHudButtonsUnderIt) {
  apptest::GameWorld game;
  app::AddSaveNotice("another copy of the game has this save open");
  game.Step();
  game.Step();
  const auto& commands = game.Engine().System<engine::DrawSystem>().List().Commands();
  const auto panel = std::find_if(commands.begin(), commands.end(),
                                  [](const engine::DrawCommand& c) { return c.source == "SaveNoticePanel"; });
  ASSERT_NE(panel, commands.end());
  EXPECT_EQ(panel->color.a, 1.0f);
  auto under = [&](const engine::DrawCommand& c) {
    return c.space == engine::DrawSpace::Canvas && std::abs(c.center.x - panel->center.x) < panel->size.x / 2 &&
           std::abs(c.center.y - panel->center.y) < panel->size.y / 2;
  };
  bool gearCovered = false;
  for (auto it = commands.begin(); it != panel; ++it)
    gearCovered = gearCovered || (it->source == "BtnSetting" && under(*it));
  EXPECT_TRUE(gearCovered) << "the settings button is expected under the notice";
  // After the panel come only the notice's own texts.
  for (auto it = panel + 1; it != commands.end(); ++it) {
    if (!under(*it)) continue;
    EXPECT_TRUE(it->source == "Title" || it->source == "Detail") << it->source;
  }
}

}  // namespace
