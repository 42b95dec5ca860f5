// The shop catalogue and the tutorial's price, as read from assets/data.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/tests/GameWorld.h"
#include "app/content/GameContent.h"
#include "engine/Json.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/SceneNames.h"

namespace {

using apptest::GameJson;
using apptest::TempDir;
using J = engine::Json;

// One fault: `edit` changes the parsed copy of `file`, and the error has to begin with that file's
// path followed by `expected`.
struct BrokenShop {
  const char* name;
  const char* file;  // "shop.json" or "scene.json"
  std::function<void(J&)> edit;
  std::string expected;  // what follows "<full path>: "
};

// Every fault names the file and the field in one line, and the game does not register.
TEST(ShopContentTest, AFaultyCatalogueStopsRegistrationWithOneLine) {
  // The edits lean on the game's own catalogue: at least seven items, id 1 first at a price of 75,
  // and id 3 at index 2. Indexes count from 0, so giving items[6] the id 3 is reported as a clash
  // with items[2]. Changing the shipped data can mean changing these cases.
  const std::vector<BrokenShop> cases = {
      {"no items", "shop.json", [](J& j) { j["items"] = J::array(); }, "items: must hold at least 1 entry"},
      {"unknown field", "shop.json", [](J& j) { j["items"][2]["price"] = 5; }, "items[2].price: unknown field"},
      {"missing field", "shop.json", [](J& j) { j["items"][3].erase("desc"); }, "items[3].desc: is missing"},
      {"name not a text", "shop.json", [](J& j) { j["items"][1]["itemname"] = 5; },
       "items[1].itemname: must be a text"},
      {"blank name", "shop.json", [](J& j) { j["items"][1]["itemname"] = "  "; },
       "items[1].itemname: must not be empty"},
      {"unknown type", "shop.json", [](J& j) { j["items"][4]["type"] = "PerSecond"; },
       "items[4].type: must be \"ScorePerClick\" or \"ScorePerSecond\""},
      {"type as a number", "shop.json", [](J& j) { j["items"][4]["type"] = 1; },
       "items[4].type: must be \"ScorePerClick\" or \"ScorePerSecond\""},
      {"free item", "shop.json", [](J& j) { j["items"][5]["cost"] = 0; },
       "items[5].cost: must be a whole number at least 1"},
      {"worthless item", "shop.json", [](J& j) { j["items"][5]["value"] = -3; },
       "items[5].value: must be a whole number at least 1"},
      {"fractional price", "shop.json", [](J& j) { j["items"][5]["cost"] = 10.5; },
       "items[5].cost: must be a whole number"},
      {"id 0", "shop.json", [](J& j) { j["items"][6]["id"] = 0; }, "items[6].id: must be a whole number at least 1"},
      {"repeated id", "shop.json", [](J& j) { j["items"][6]["id"] = 3; },
       "items[6].id: 3 is already the id of items[2]"},
      {"icon outside the assets", "shop.json", [](J& j) { j["items"][0]["icon"] = "../item.svg"; },
       "items[0].icon: must be a file under sprites/"},
      {"no item 1", "shop.json", [](J& j) { j["items"][0]["id"] = 99; }, "items: no item has id 1"},
      {"item 1 priced apart from the tutorial", "shop.json", [](J& j) { j["items"][0]["cost"] = 80; },
       "items[0].cost: must equal firstItemCost of scene.json (75)"},
      {"tutorial at no score", "scene.json", [](J& j) { j["firstItemCost"] = 0; },
       "firstItemCost: must be a whole number at least 1"},
      {"tutorial price missing", "scene.json", [](J& j) { j.erase("firstItemCost"); }, "firstItemCost: is missing"},
  };
  for (const BrokenShop& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder and world, so one fault cannot hide or cause another. The
    // folder is declared first and therefore outlives the world that reads from it.
    TempDir dir;
    apptest::CopyGameData(dir);
    J j = GameJson(c.file);
    c.edit(j);
    const std::string relative = std::string("data/") + c.file;
    dir.Write(relative, j.dump(2));
    testworld::TestWorld w;
    w.Engine().SetAssetDir(dir.Path());
    std::string error;
    EXPECT_FALSE(app::RegisterGame(w.Engine(), &error));
    // rfind with position 0 tests only the beginning, so `expected` may stop early: "must be a
    // whole number" for the price 10.5 also matches a message that goes on with a lower limit.
    EXPECT_EQ(error.rfind(dir.Path() + "/" + relative + ": " + c.expected, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Failure leaves nothing half registered: neither the game scene nor the shop's popup template
    // may exist, even when the fault is in just one file.
    EXPECT_FALSE(w.Engine().HasScene(app::names::kGameScene));
    EXPECT_FALSE(w.Engine().HasTemplate("Popups/PopupShop"));
  }

  // A missing file has no field to name and no JSON to edit, so it stands outside the table, and
  // the whole message is compared instead of its beginning.
  TempDir dir;
  apptest::CopyGameData(dir);
  std::filesystem::remove(dir.Path() + "/data/shop.json");
  testworld::TestWorld w;
  w.Engine().SetAssetDir(dir.Path());
  std::string error;
  EXPECT_FALSE(app::RegisterGame(w.Engine(), &error));
  EXPECT_EQ(error, dir.Path() + "/data/shop.json: file is missing");
}

// Calls the loader directly, as reading the content needs no engine or scene.
TEST(ShopContentTest, AnItemMayHaveNoIcon) {
  TempDir dir;
  apptest::CopyGameData(dir);
  J j = GameJson("shop.json");
  // The field stays present with a null value, which the loader turns into an empty path.
  j["items"][2]["icon"] = nullptr;
  dir.Write("data/shop.json", j.dump());
  std::string error;
  auto content = app::LoadGameContent(dir.Path(), &error);
  // Must stop the test here on failure, because the lines below dereference the content.
  ASSERT_TRUE(content) << error;
  EXPECT_TRUE(content->shop.items[2].icon.empty());
  // The neighbouring item keeps its icon, which shows that the null affects only its own entry.
  EXPECT_EQ(content->shop.items[1].icon, "sprites/item_2.svg");
}

}  // namespace
