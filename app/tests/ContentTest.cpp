/*
 * Checks how the game's JSON files become content, and that a faulty file leaves nothing
 * registered. The first test works through a table of faults: each row damages one file in a
 * temporary copy of the game data, and registration must fail with a single line naming the file
 * and the fault. The later tests use good data and look at level order, the animated first level
 * and the presence of the named assets. Where an engine takes part, the asset folder is set before
 * RegisterGame, and StartGame comes last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/tests/GameWorld.h"
#include "game/Managers/GameManager.h"
#include "app/content/GameContent.h"
#include "engine/Json.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/SceneNames.h"
#include "app/templates/EffectTemplates.h"

namespace {

using apptest::GameJson;
using apptest::TempDir;

// One way to damage a data file. The loop looks at remove first, then text, then edit; a row with
// none of them gets the repeated-field damage, which is made on the raw text.
struct Broken {
  const char* name;
  const char* file;                         // "levels.json", "scene.json", "sdk_simulation.json" ...
  std::function<void(engine::Json&)> edit;  // applied to the game's own file
  const char* text = nullptr;               // or the file's whole text (nullptr: use edit; "" with remove: no file)
  bool remove = false;
  // Compared as a prefix, so a row may stop early and leave out the end of the message.
  std::string expected;  // what follows "<full path>: "
};

// Changes the first match only and returns the text as it was when there is none, so a caller that
// relies on the change has to check for it.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Every fault gives one line that starts with the file and names the field, and nothing of the game is registered.
TEST(ContentTest, AFaultyFileStopsRegistrationWithOneLineNamingFileAndField) {
  using J = engine::Json;
  // Rows are filled by position: name, file, edit, text, remove, expected. Since expected comes
  // last, each row also spells out text and remove. Most edits break a single rule and leave the
  // rest of the file valid, so the message can only come from the rule under test.
  const std::vector<Broken> cases = {
      {"missing file", "levels.json", nullptr, "", true, "file is missing"},
      {"not JSON", "levels.json", nullptr, "{ \"levels\": [", false, "not valid JSON"},
      {"not an object", "levels.json", nullptr, "[]", false, "must be an object"},
      {"empty list", "levels.json", [](J& j) { j["levels"] = J::array(); }, nullptr, false,
       "levels: must hold at least 1 entry"},
      {"text for a number", "levels.json", [](J& j) { j["levels"][3]["unlockScore"] = "abc"; }, nullptr, false,
       "levels[3].unlockScore: must be a number"},
      {"negative threshold", "levels.json", [](J& j) { j["levels"][3]["unlockScore"] = -5; }, nullptr, false,
       "levels[3].unlockScore: must be a whole number at least 0"},
      {"fraction", "levels.json", [](J& j) { j["levels"][3]["unlockScore"] = 1.5; }, nullptr, false,
       "levels[3].unlockScore: must be a whole number"},
      {"beyond 64 bits", "levels.json", [](J& j) { j["levels"][3]["unlockScore"] = 18446744073709551615ull; }, nullptr,
       false, "levels[3].unlockScore: must be a whole number at least 0"},
      {"beyond 64 bits as exponent", "levels.json", [](J& j) { j["levels"][3]["unlockScore"] = 1e19; }, nullptr, false,
       "levels[3].unlockScore: must be a whole number at least 0"},
      {"missing field", "levels.json", [](J& j) { j["levels"][2].erase("artX2"); }, nullptr, false,
       "levels[2].artX2: is missing"},
      {"misspelt field", "levels.json",
       [](J& j) {
         // This leaves two faults, a missing unlockScore and an unknown unlockscore. The expected
         // message shows that the unknown name is reported first, which points the reader at the
         // misspelling.
         j["levels"][2].erase("unlockScore");
         j["levels"][2]["unlockscore"] = 5;
       },
       nullptr, false, "levels[2].unlockscore: unknown field"},
      {"repeated field", "levels.json", nullptr, nullptr, false, "levels[1].unlockScore: is given more than once"},
      {"frame not a path", "levels.json", [](J& j) { j["levels"][0]["clickSprites"][3] = 7; }, nullptr, false,
       "levels[0].clickSprites[3]: must be a file under sprites/ ending in .svg"},
      {"path leaving the assets", "levels.json", [](J& j) { j["levels"][1]["artX1"] = "sprites/../../secret.svg"; },
       nullptr, false, "levels[1].artX1: must be a file under sprites/"},
      {"absolute path", "levels.json", [](J& j) { j["levels"][1]["artX1"] = "/tmp/x.svg"; }, nullptr, false,
       "levels[1].artX1: must be a file under sprites/"},
      {"level number 0", "levels.json", [](J& j) { j["levels"][0]["level"] = 0; }, nullptr, false,
       "levels[0].level: must be a whole number at least 1"},
      {"nothing unlocked at the start", "levels.json",
       [](J& j) {
         // Every threshold stays a valid whole number, 0 becoming 1 and 500 becoming 501, so only
         // the rule over the whole list fails: some level must be open at score 0.
         for (auto& l : j["levels"]) l["unlockScore"] = l["unlockScore"].get<std::int64_t>() + 1;
       },
       nullptr, false, "levels: no level has unlockScore 0"},
      {"reward of no length", "scene.json", [](J& j) { j["timeAutoClick"] = 0; }, nullptr, false,
       "timeAutoClick: must be a whole number at least 1"},
      {"taps that never fill", "scene.json", [](J& j) { j["slider"]["increasePerClick"] = 0; }, nullptr, false,
       "slider.increasePerClick: must be above 0"},
      {"negative drain", "scene.json", [](J& j) { j["slider"]["decreaseSpeed"] = -0.1; }, nullptr, false,
       "slider.decreaseSpeed: must be at least 0"},
      {"layer 32", "scene.json", [](J& j) { j["target"]["layer"] = 32; }, nullptr, false,
       "target.layer: must be a whole number at least 0 and at most 31"},
      {"another rest scale", "scene.json", [](J& j) { j["target"]["restScale"] = 0.5; }, nullptr, false,
       "target.restScale: must be 0.35"},
      {"music not a WAV", "scene.json", [](J& j) { j["music"]["idle"] = "sounds/idle.mp3"; }, nullptr, false,
       "music.idle: must be a file under sounds/ ending in .wav"},
      {"button without icon", "scene.json", [](J& j) { j["hud"]["shop"].erase("icon"); }, nullptr, false,
       "hud.shop.icon: is missing"},
      {"anchor of one number", "scene.json", [](J& j) { j["hud"]["score"]["anchor"] = J::array({0.5}); }, nullptr,
       false, "hud.score.anchor: must be a list of two numbers"},
      {"reversed range", "scene.json",
       [](J& j) {
         // Both numbers are fine alone; the fault is that the lowest, 0.6, is above the highest,
         // 0.3.
         j["tapEffect"]["lifetime"] = J::array({0.6, 0.3});
       },
       nullptr, false, "tapEffect.lifetime: must be [lowest, highest]"},
      {"fade after the text is gone", "scene.json", [](J& j) { j["floatingText"]["fadeAfter"] = 0.7; }, nullptr, false,
       "floatingText.fadeAfter: must be below 0.7"},
      {"unknown top-level field", "scene.json", [](J& j) { j["timeAutoclick"] = 30; }, nullptr, false,
       "timeAutoclick: unknown field"},
      {"no simulation file", "sdk_simulation.json", nullptr, "", true, "file is missing"},
      {"simulation not an object", "sdk_simulation.json", nullptr, "[1]", false, "must be an object"},
      {"unknown simulation section", "sdk_simulation.json", [](J& j) { j["medaition"] = J::object(); }, nullptr, false,
       "medaition: is not a section of the simulation"},
      {"missing simulation section", "sdk_simulation.json", [](J& j) { j.erase("social"); }, nullptr, false,
       "social: is missing"},
      {"fill above 1", "sdk_simulation.json", [](J& j) { j["mediation"]["rewarded"]["fillRate"] = 1.5; }, nullptr,
       false, "mediation.rewarded.fillRate: must be"},
      {"reversed latency", "sdk_simulation.json",
       [](J& j) {
         // The same order rule in another file: a lowest of 3 against a highest of 1.
         j["mediation"]["rewarded"]["loadLatencySeconds"] = J::array({3, 1});
       },
       nullptr, false, "mediation.rewarded.loadLatencySeconds: must be [lowest, highest]"},
      {"no network to serve", "sdk_simulation.json",
       [](J& j) {
         // The message names the list and not a single weight: one network at 0 is no fault, but
         // all of them at 0 leave none to choose.
         for (auto& n : j["mediation"]["networks"]) n["weight"] = 0;
       },
       nullptr, false, "mediation.networks: must give at least one network a weight above 0"},
      {"network named twice", "sdk_simulation.json",
       [](J& j) { j["mediation"]["networks"][1]["name"] = j["mediation"]["networks"][0]["name"]; }, nullptr, false,
       "mediation.networks[1].name: names a network given before"},
      {"no ad units file", "ad_units.json", nullptr, "", true, "file is missing"},
      {"unknown ad service", "ad_units.json", [](J& j) { j["maxx"] = J::object(); }, nullptr, false,
       "maxx: is not an ad service of the game"},
      {"unit in capitals", "ad_units.json", [](J& j) { j["max"]["rewardedID"] = "EB8450AE2A1C5ED5"; }, nullptr, false,
       "max.rewardedID: must be 16 lowercase hexadecimal characters, got 16 characters 'EB84**********D5'"},
      {"unit too short", "ad_units.json", [](J& j) { j["max"]["mRecID"] = "571342c3967d286"; }, nullptr, false,
       "max.mRecID: must be 16 lowercase hexadecimal characters, got 15 characters '5713*********86'"},
      {"sdk key with a blank", "ad_units.json",
       [](J& j) {
         std::string key = j["max"]["sdkKey"];
         // Overwriting one character keeps the length at 86, so it is the check on the characters
         // that fails and not the one on the length.
         key[10] = ' ';
         j["max"]["sdkKey"] = key;
       },
       nullptr, false, "max.sdkKey: must be 86 letters, digits, '_' or '-', got 86 characters 'JRfz"},
      {"unit not a text", "ad_units.json", [](J& j) { j["max"]["rewardedID"] = 5; }, nullptr, false,
       "max.rewardedID: must be a text"},
      {"text for a switch", "sdk_simulation.json", [](J& j) { j["social"]["initSucceeds"] = "yes"; }, nullptr, false,
       "social.initSucceeds: must be true or false"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row keeps the damage of one case out of the next.
    TempDir dir;
    apptest::CopyGameData(dir);
    const std::string relative = std::string("data/") + c.file;
    // Must be joined just as the loader joins it, since the error is compared with this text
    // character by character.
    const std::string full = dir.Path() + "/" + relative;
    // Has to come before the text branch: the rows that remove a file also carry an empty text,
    // which would otherwise be written as an empty file and give a different error.
    if (c.remove) {
      std::filesystem::remove(full);
    } else if (c.text) {
      dir.Write(relative, c.text);
    } else if (c.edit) {
      // Starts from the game's own file, which is what the folder holds at this point, and writes
      // the edited version over the copy.
      engine::Json j = GameJson(c.file);
      c.edit(j);
      dir.Write(relative, j.dump(2));
    } else {
      // A field written twice, which a plain parse would silently collapse into one.
      const std::string text = apptest::ReadGameAsset(relative);
      // The edit is made on the text because a parsed object holds one value per key. The 500
      // belongs to the second level, hence levels[1] in the expected message.
      const std::string edited =
          ReplaceOnce(text, "\"unlockScore\": 500,", "\"unlockScore\": 500, \"unlockScore\": 5,");
      // If the data file no longer had this exact text, the case would quietly test a good file. A
      // failed ASSERT leaves the whole test, so the rows after it would not run.
      ASSERT_NE(edited, text);
      dir.Write(relative, edited);
    }

    // A new world as well, so a scene or template registered by one row could not show up in the
    // checks of another.
    testworld::TestWorld w;
    w.Engine().SetAssetDir(dir.Path());
    std::string error;
    EXPECT_FALSE(app::RegisterGame(w.Engine(), &error));
    // rfind with position 0 can match only at the very start, so this is a starts-with test that
    // does not search the rest of the message.
    EXPECT_EQ(error.rfind(full + ": " + c.expected, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The scene and the template stand for everything registered: a fault in any file must be
    // found before the first registration, or a half-registered game would remain.
    EXPECT_FALSE(w.Engine().HasScene(app::names::kGameScene));
    EXPECT_FALSE(w.Engine().HasTemplate(app::kClickCfxTemplate));
    // Starting must fail too, as there is no registered scene to start.
    EXPECT_FALSE(app::StartGame(w.Engine()));
  }
}

// Positions in the file are the level indices, sorted or not; big thresholds may be written as exponents.
TEST(ContentTest, AnUnsortedLevelListKeepsItsFileOrder) {
  TempDir dir;
  apptest::CopyGameData(dir);
  engine::Json j = GameJson("levels.json");
  // The JSON library holds 1e6 as a floating-point number and writes it as one, so the loader has
  // to accept a floating value that is whole and turn it into 1000000.
  j["levels"][1]["unlockScore"] = 1e6;
  j["levels"][2]["unlockScore"] = 700;
  dir.Write("data/levels.json", j.dump());

  // 800 reaches the 700 at position 2 but not the 1000000 at position 1. With no stored selection
  // the last position reached wins, so the index is 2; sorting the list on load would change that.
  testworld::TestWorld w({.stored = {{"TotalScore", std::string("800")}, {"MaxScoreReached", std::string("800")}}});
  w.Engine().SetAssetDir(dir.Path());
  std::string error;
  ASSERT_TRUE(app::RegisterGame(w.Engine(), &error)) << error;
  ASSERT_TRUE(app::StartGame(w.Engine()));
  w.Step();
  const auto& levels = GameManager::Instance->targetLevelConfig->levels;
  // Guards the indexing below and shows that no level was dropped.
  ASSERT_EQ(levels.size(), j["levels"].size());
  EXPECT_EQ(levels[1].unlockScore, 1000000);
  EXPECT_EQ(levels[2].unlockScore, 700);
  EXPECT_EQ(GameManager::Instance->currentTargetLevelIndex, 2);
}

// What the tap path counts on: the first level is the animated one, and no other level has tap frames.
TEST(ContentTest, TheGamesFirstLevelIsTheAnimatedOne) {
  std::string error;
  // Loads the content without an engine or world, so this test depends on the data files alone.
  auto content = app::LoadGameContent(apptest::GameAssetDir(), &error);
  ASSERT_TRUE(content) << error;
  const auto& levels = content->levels.levels;
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0].level, 1);
  EXPECT_EQ(levels[0].unlockScore, 0);
  // Eight frames, numbered 0 to 7 in their file names; at ×4 the target shows the last of them.
  EXPECT_EQ(levels[0].clickSprites.size(), 8u);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(levels[i].level, 1);
    EXPECT_TRUE(levels[i].clickSprites.empty());
  }
}

// Every file the content names is in the asset folder: a missing picture or sound is a fault, not a skip.
TEST(ContentTest, EveryFileTheContentNamesIsInTheAssetFolder) {
  namespace fs = std::filesystem;
  const std::string root = apptest::GameAssetDir();
  std::string error;
  auto content = app::LoadGameContent(root, &error);
  ASSERT_TRUE(content) << error;
  std::vector<std::string> files;
  for (const auto& l : content->levels.levels) {
    files.insert(files.end(), {l.artX1, l.artX2, l.artX4});
    files.insert(files.end(), l.clickSprites.begin(), l.clickSprites.end());
  }
  // An empty icon is allowed and means no picture. Adding it to the list would test the asset
  // folder itself, which is not a regular file, and fail.
  for (const auto& item : content->shop.items)
    if (!item.icon.empty()) files.push_back(item.icon);
  const auto& s = content->scene;
  // The list is kept by hand: a new picture or sound field in the scene content is checked only
  // once it is added here.
  files.insert(files.end(), {s.backgroundNormal, s.backgroundX4, s.tapEffect.sprite, s.hud.buttonSprite, s.hud.barFrame,
                             s.hud.barFill, s.hud.shop.icon, s.hud.settings.icon, s.hud.skins.icon, s.hud.reward.icon,
                             s.musicIdle, s.musicBattle, s.sfxClick, s.sfxBuy, s.sfxItemCollected, s.sfxUnlockLevel});
  // EXPECT rather than ASSERT, so one run reports every missing file.
  for (const auto& p : files) EXPECT_TRUE(fs::is_regular_file(root + "/" + p)) << p;
}
