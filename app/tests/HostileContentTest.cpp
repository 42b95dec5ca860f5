#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content/ContentReader.h"
#include "app/scenes/GameScene.h"
#include "app/tests/GameWorld.h"
#include "engine/Json.h"

// Content files as a corrupted download, a curious player or a hostile tester leaves them: each one is refused
// with one line naming the file and the field, and the game does not start on it.
namespace {

using apptest::TempDir;

struct Hostile {
  const char* name;
  const char* file;
  std::string text;      // the file's whole text
  std::string expected;  // what follows "<full path>: "
  std::string absent;    // a fragment the line must not hold
};

// The game's own file with one field's value replaced by raw JSON text.
std::string WithField(const char* file, const char* object, const char* field, const std::string& json) {
  engine::Json j = engine::Json::parse(apptest::ReadGameAsset(std::string("data/") + file));
  (object[0] ? j[object] : j)[field] = "@@value@@";
  std::string text = j.dump();
  text.replace(text.find("\"@@value@@\""), 11, json);
  return text;
}

// The game's own file with one more top-level field, its name given as JSON text (escapes allowed).
std::string WithKey(const char* file, const std::string& jsonName) {
  engine::Json j = engine::Json::parse(apptest::ReadGameAsset(std::string("data/") + file));
  j["@@key@@"] = 1;
  std::string text = j.dump();
  text.replace(text.find("\"@@key@@\""), 9, "\"" + jsonName + "\"");
  return text;
}

std::string Nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

}  // namespace

TEST(HostileContentTest, HostileFilesAreRefusedWithOneLine) {
  std::string padded = apptest::ReadGameAsset("data/levels.json");
  padded += std::string(app::kMaxContentBytes + 1 - padded.size(), ' ');
  const std::vector<Hostile> cases = {
      // The value copy or dump of a value nested this deep overflows the stack.
      {"nested 50,000 deep", "levels.json", WithField("levels.json", "", "artSize", Nested(50000)), "artSize[0][0]",
       ""},
      {"nested 65 deep", "scene.json", WithField("scene.json", "", "timeAutoClick", Nested(65)), "timeAutoClick[0]",
       ""},
      {"a file over the size limit", "levels.json", padded,
       "file is 1048577 bytes, more than the 1048576 a content file may hold", ""},
      // A key holding a newline would split the line, one holding an escape sequence would clear the terminal.
      {"newline and escape in a field name", "shop.json", WithKey("shop.json", "bad\\nkey\\u001b[2J"),
       "bad\\x0akey\\x1b[2J: unknown field", "\x1b"},
      {"C1 control in a field name", "shop.json", WithKey("shop.json", "csi\\u009b2J"),
       "csi\\xc2\\x9b2J: unknown field", "\xc2\x9b"},
      {"DEL in a quoted value", "scene.json", WithField("scene.json", "", "timeAutoClick", "\"a\\u007f\""),
       "timeAutoClick: must be a number, got \"a\\x7f\"", "\x7f"},
      // Checked on the 32-bit number the game uses: 1e-50 becomes 0 and the target could never be hit.
      {"collider radius that narrows to 0", "scene.json", WithField("scene.json", "target", "colliderRadius", "1e-50"),
       "target.colliderRadius: must be above 0", ""},
      {"collider radius below the smallest normal float", "scene.json",
       WithField("scene.json", "target", "colliderRadius", "1e-40"), "target.colliderRadius: must be above 0", ""},
      {"camera size that narrows to 0", "scene.json", WithField("scene.json", "camera", "orthographicSize", "1e-50"),
       "camera.orthographicSize: must be above 0", ""},
      {"pixels per unit that narrow to 0", "levels.json", WithField("levels.json", "", "pixelsPerUnit", "1e-50"),
       "pixelsPerUnit: must be above 0", ""},
      {"reference resolution that narrows to 0", "scene.json",
       WithField("scene.json", "hud", "referenceResolution", "[1e-50, 1920]"),
       "hud.referenceResolution[0]: must be above 0", ""},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    apptest::CopyGameData(dir);
    const std::string relative = std::string("data/") + c.file;
    dir.Write(relative, c.text);
    const std::string full = dir.Path() + "/" + relative;

    testworld::TestWorld w;
    w.Engine().SetAssetDir(dir.Path());
    std::string error;
    EXPECT_FALSE(app::RegisterGame(w.Engine(), &error));
    EXPECT_EQ(error.rfind(full + ": " + c.expected, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    if (!c.absent.empty()) {
      EXPECT_EQ(error.find(c.absent), std::string::npos) << error;
    }
    EXPECT_FALSE(app::StartGame(w.Engine()));
  }
}

// The deep case says why, once the path is past.
TEST(HostileContentTest, DeepNestingNamesTheLimit) {
  app::ContentContext context("f.json");
  EXPECT_FALSE(app::ParseContentJson("{\"a\":" + Nested(100) + "}", context));
  EXPECT_NE(context.Error().find("is nested deeper than 64 lists and objects"), std::string::npos) << context.Error();
  app::ContentContext fine("f.json");
  EXPECT_TRUE(app::ParseContentJson("{\"a\":" + Nested(63) + "}", fine)) << fine.Error();
}

// Repeated keys are found however many fields an object has, and the first repeat is the one named.
TEST(HostileContentTest, RepeatedKeysInLargeObjectsAreNamed) {
  std::string text = "{\"items\":[{";
  for (int i = 0; i < 50000; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"k7\":0}]}";
  app::ContentContext context("f.json");
  EXPECT_FALSE(app::ParseContentJson(text, context));
  EXPECT_EQ(context.Error(), "f.json: items[0].k7: is given more than once");
}
