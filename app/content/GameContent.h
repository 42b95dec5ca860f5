#pragma once
// The designer data of the game scene, read from assets/data/levels.json, scene.json and shop.json. Plain values
// and asset paths only: sprites and clips are made from them when the scene is built.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Math.h"

namespace app {

struct LevelContent {
  std::int32_t level = 1;
  std::int64_t unlockScore = 0;
  std::string artX1;
  std::string artX2;
  std::string artX4;
  std::vector<std::string> clickSprites;
};

struct LevelsContent {
  engine::Vector2 artSize{512, 512};  // pixel size the target art is drawn for (used while a file is missing)
  float pixelsPerUnit = 100;
  std::vector<LevelContent> levels;  // in file order: positions are the level indices
};

// Where a HUD element sits on the canvas (canvas units, see engine::ui::Rect).
struct WidgetContent {
  engine::Vector2 anchor{0.5f, 0.5f};
  engine::Vector2 position{};
  engine::Vector2 size{100, 100};
  float fontSize = 0;  // labels only
  std::string icon;    // buttons only
};

struct SceneContent {
  std::int32_t timeAutoClick = 30;
  std::int64_t firstItemCost = 75;  // the score at which the tutorial sends the player to buy shop item 1
  float cameraSize = 5;

  float increasePerClick = 0.05f;
  float decreaseSpeed = 0.1f;

  engine::Vector2 targetPosition{};
  float targetRestScale = 0.35f;
  std::int32_t targetLayer = 8;
  float targetColliderRadius = 2.4f;  // before the target's scale

  std::string backgroundNormal;
  std::string backgroundX4;
  engine::Vector2 backgroundSize{1080, 1920};
  float backgroundPixelsPerUnit = 192;

  std::string musicIdle;
  std::string musicBattle;
  std::string sfxClick;
  std::string sfxBuy;
  std::string sfxItemCollected;
  std::string sfxUnlockLevel;

  struct TapEffect {
    std::string sprite;
    std::int32_t burstCount = 12;
    float duration = 0.3f;
    engine::Vector2 lifetime{0.3f, 0.6f};
    engine::Vector2 speed{1, 3};
    engine::Vector2 size{0.2f, 0.4f};
    float gravity = 0;
  } tapEffect;

  struct FloatingText {
    float fontSize = 72;
    float rise = 200;        // canvas units over the text's life
    float fadeAfter = 0.3f;  // seconds before it starts fading
  } floatingText;

  struct Hud {
    engine::Vector2 referenceResolution{1080, 1920};
    std::string buttonSprite;
    std::string barFrame;
    std::string barFill;
    WidgetContent score, scorePerClick, scorePerSecond, multiplier, powerBar, autoClickText;
    WidgetContent shop, settings, skins, reward;
  } hud;
};

// One shop upgrade as written in shop.json.
struct ShopItemContent {
  std::int32_t id = 1;
  std::string itemname;
  std::string desc;
  std::string icon;  // empty: no icon
  std::int64_t cost = 1;
  std::int64_t value = 1;
  bool perSecond = false;  // "ScorePerSecond"; otherwise "ScorePerClick"
};

struct ShopContent {
  std::vector<ShopItemContent> items;  // in file order: the order of the cards
};

struct GameContent {
  LevelsContent levels;
  SceneContent scene;
  ShopContent shop;
};

class ObjectReader;
// A canvas element of a content file: anchor, position and size, with a font size (labels) or an icon (buttons).
WidgetContent ReadWidget(ObjectReader& parent, const char* field, bool label, bool button);

// Validating readers of the parsed files. `file` names the file in the error line.
std::optional<LevelsContent> ReadLevels(const engine::Json& json, const std::string& file, std::string* error);
std::optional<SceneContent> ReadScene(const engine::Json& json, const std::string& file, std::string* error);
// `firstItemCost` is the scene's: item 1, the tutorial's purchase, must cost exactly that, or the tutorial would
// point at a buy button the player cannot afford while every other button is blocked.
std::optional<ShopContent> ReadShop(const engine::Json& json, const std::string& file, std::int64_t firstItemCost,
                                    std::string* error);

// Reads levels.json, scene.json and shop.json under <assetDir>/data; a file that `contentDir` (when given) holds
// is read from there instead, so a designer can try a changed catalogue beside the game's own. On the first fault:
// nothing, and one line naming the file, the field and the problem.
std::optional<GameContent> LoadGameContent(const std::string& assetDir, std::string* error,
                                           const std::string& contentDir = {});

}  // namespace app
