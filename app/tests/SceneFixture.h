#pragma once
// The game scene the game runs (app::RegisterGame + app::StartGame), built in a test world from a small fixture
// content folder: the game's own data files with the values a test needs changed, the game's art, and short
// silent clips for every sound the scene names. The handles below point into that scene, so a test reads and
// drives the real assembly. The scene is loaded but no frame has run: the test steps the world itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/GameWorld.h"
#include "engine/Audio.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "game/Data/ShopItemData.h"
#include "tests/support/TestWorld.h"

class AudioManager;
class GameManager;
class PowerSliderController;
class ShopItemView;
class TutorialManager;
class UIManager;
namespace Nubrix::Framework {
class PopupManager;
}
namespace engine {
class Node;
class SpriteRenderer;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace scenetest {

// A shop item of a fixture catalogue, named "Item <id>" with the description "+<value>" and the icon
// "sprites/item_<id>.svg".
struct ShopItem {
  std::int32_t id = 1;
  std::int64_t cost = 0;
  std::int64_t value = 1;
  bool perSecond = false;
};
inline ShopItem Item(std::int32_t id, std::int64_t cost, std::int64_t value, bool perSecond = false) {
  return {id, cost, value, perSecond};
}

// A catalogue entry as the shop holds it, named like Item's.
ShopItemData ItemData(std::int32_t id, std::int64_t cost, std::int64_t value, bool perSecond = false);

// Values that differ from the game's own content. Unset ones keep what assets/data says.
struct Content {
  // Unlock scores of the level list; level numbers count from 1 and the art is "sprites/lvl<i>_x1.svg" (x2, x4).
  std::vector<std::int64_t> levels;
  std::optional<float> decreaseSpeed;         // the power bar's drain per second
  std::optional<std::int32_t> timeAutoClick;  // seconds of auto-click a reward gives
  std::optional<std::int64_t> firstItemCost;  // the tutorial's price (content wants item 1 at it)
  std::vector<ShopItem> items;                // the catalogue (empty: the game's)
  // A catalogue handed to the shop's real template as it is, past the content checks, for what content refuses
  // (two items with one id, no item 1, item 1 off the tutorial's price). Empty: the shop reads the content's.
  std::vector<ShopItemData> catalogue;
  // Any other change, applied last to the three files.
  std::function<void(engine::Json& levels, engine::Json& scene, engine::Json& shop)> edit;
  // Off: the store says the first-purchase tutorial was finished before the scene starts, so it stays away.
  bool tutorial = false;
};

// The catalogue most screen tests use: item 1 at 50 (+1 per tap) and item 2 at 200 (+5 per second), with the
// tutorial's price at 50.
Content SmallShop(Content base = {});

class GameScene {
 public:
  explicit GameScene(testworld::TestWorld& world, Content content = {});
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // One tap on the target that comes down and lifts again, a frame each.
  void Tap(double frame = 1.0 / 60.0);
  void FingerDown();
  void FingerUp();
  engine::Vector2 TargetScreenPoint() const;
  float Fill() const;
  std::int32_t Multiplier() const;

  // Lets an opening panel finish growing: a button under a growing panel moves away between press and release.
  void Settle();
  // Presses a button (or any UI node) through the pointer path: down one frame, up the next.
  void Click(const engine::ui::Button* button);
  void Click(const engine::Node* node);
  // The live cards of the open shop, in order.
  std::vector<ShopItemView*> Cards() const;

  engine::RecordingAudioBackend& Audio();
  // Names of the clips started on the music source, and played once on the effect source, in order.
  std::vector<std::string> MusicStarts();
  std::vector<std::string> EffectsPlayed();

  testworld::TestWorld& w;
  apptest::TempDir folder;
  std::string error;  // why the game did not register, if it did not

  engine::Node* target = nullptr;
  engine::SpriteRenderer* targetRenderer = nullptr;
  engine::SpriteRenderer* backgroundRenderer = nullptr;
  engine::Node* textParent = nullptr;
  GameManager* game = nullptr;
  PowerSliderController* slider = nullptr;
  engine::ui::Image* fill = nullptr;
  engine::ui::Label* multiplierText = nullptr;
  UIManager* hud = nullptr;
  engine::ui::Label* scoreText = nullptr;
  engine::ui::Label* perClickText = nullptr;
  engine::ui::Label* perSecondText = nullptr;
  AudioManager* audio = nullptr;
  engine::AudioSource* bgm = nullptr;
  engine::AudioSource* sfx = nullptr;
  Nubrix::Framework::PopupManager* service = nullptr;
  TutorialManager* tutorial = nullptr;
  engine::ui::CanvasGroup* blocker = nullptr;
  engine::ui::Button* hudShop = nullptr;
  engine::ui::Button* hudOther = nullptr;  // the settings button: one the tutorial blocks

  // The content the scene was built from, and the names of the clips it plays (a clip is named after its file).
  engine::Json levelsJson, sceneJson, shopJson;
  std::string idleClip, battleClip, clickClip, buyClip, unlockClip;
};

// What storage holds for a player with `score` (also the best score reached), plus `extra`.
inline engine::PrefMap Stored(std::int64_t score, engine::PrefMap extra = {}) {
  extra.emplace("TotalScore", std::to_string(score));
  extra.emplace("MaxScoreReached", std::to_string(score));
  return extra;
}

// How many unlock sounds the effect source has played.
inline int UnlockSounds(GameScene& s) {
  int n = 0;
  for (const std::string& clip : s.EffectsPlayed()) n += clip == s.unlockClip;
  return n;
}

}  // namespace scenetest
