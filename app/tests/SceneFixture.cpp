/*
 * Builds the scene in one pass through the GameScene constructor: it loads the game's three JSON
 * files, applies the requested changes, writes the result to a temporary folder, then registers
 * and starts the game from there. Handles are looked up by node path once the scene exists, and
 * the tapping, clicking and recording helpers all work through them. They are borrowed pointers
 * into the engine's scene, so the world must outlive the fixture and a destroyed node leaves its
 * handle unusable.
 */
#include "app/tests/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "services/Managers/RemoteConfig.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/SceneNames.h"
#include "app/templates/PopupTemplates.h"
#include "game/Data/ShopListItem.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/Popup/PopupManager.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Managers/UIManager.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/ShopItemView.h"
#include "tests/support/UiHelpers.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using J = engine::Json;

// Level numbers start at 1 but art names at 0: scores {0, 100} give level 1 with
// sprites/lvl0_x1.svg and level 2 with sprites/lvl1_x1.svg.
J LevelList(const std::vector<std::int64_t>& unlockScores) {
  J list = J::array();
  for (std::size_t i = 0; i < unlockScores.size(); ++i) {
    const std::string base = "sprites/lvl" + std::to_string(i);
    list.push_back({{"level", i + 1},
                    {"unlockScore", unlockScores[i]},
                    {"artX1", base + "_x1.svg"},
                    {"artX2", base + "_x2.svg"},
                    {"artX4", base + "_x4.svg"},
                    {"clickSprites", J::array()}});
  }
  return list;
}

J Catalogue(const std::vector<ShopItem>& items) {
  J list = J::array();
  for (const ShopItem& item : items)
    list.push_back({{"id", item.id},
                    {"itemname", "Item " + std::to_string(item.id)},
                    {"desc", "+" + std::to_string(item.value)},
                    {"icon", "sprites/item_" + std::to_string(item.id) + ".svg"},
                    {"cost", item.cost},
                    {"value", item.value},
                    {"type", item.perSecond ? "ScorePerSecond" : "ScorePerClick"}});
  return list;
}

// A null node gives a null component, so a path that is not found travels on as a null handle to
// the check that ends the constructor.
template <class T>
T* Component(const engine::Node* node) {
  if (!node) return nullptr;
  return node->GetComponent<T>();
}

}  // namespace

// Makes the runtime form directly, with the icon already a sprite, so the values never pass
// through JSON or its checks. The naming has to stay in step with Catalogue.
ShopItemData ItemData(std::int32_t id, std::int64_t cost, std::int64_t value, bool perSecond) {
  ShopItemData d;
  d.id = id;
  d.itemname = "Item " + std::to_string(id);
  d.desc = "+" + std::to_string(value);
  d.icon = engine::Sprite::FromAsset("sprites/item_" + std::to_string(id) + ".svg", 128, 128);
  d.cost = cost;
  d.value = value;
  d.type = perSecond ? ShopItemType::ScorePerSecond : ShopItemType::ScorePerClick;
  return d;
}

// Replaces only the tutorial price and the items of the given base; its other changes are kept.
// The two 50s belong together, because registration fails when item 1 does not cost firstItemCost.
Content SmallShop(Content base) {
  base.firstItemCost = 50;
  base.items = {Item(1, 50, 1), Item(2, 200, 5, true)};
  return base;
}

GameScene::GameScene(testworld::TestWorld& world, Content content) : w(world) {
  levelsJson = apptest::GameJson("levels.json");
  sceneJson = apptest::GameJson("scene.json");
  shopJson = apptest::GameJson("shop.json");
  // A given list replaces the game's whole array rather than merging with it, so a test that sets
  // two levels gets exactly two. An empty list means no change.
  if (!content.levels.empty()) levelsJson["levels"] = LevelList(content.levels);
  if (content.decreaseSpeed) sceneJson["slider"]["decreaseSpeed"] = *content.decreaseSpeed;
  if (content.timeAutoClick) sceneJson["timeAutoClick"] = *content.timeAutoClick;
  if (!content.items.empty()) shopJson["items"] = Catalogue(content.items);
  if (content.firstItemCost) sceneJson["firstItemCost"] = *content.firstItemCost;
  // Runs after the single-value changes, so it sees them and can override them, and before
  // anything is written or any clip path is read.
  if (content.edit) content.edit(levelsJson, sceneJson, shopJson);
  // The full copy comes first and the three changed files overwrite their originals in it; the
  // other way round the game's own values would come back.
  apptest::CopyGameData(folder);
  folder.Write("data/levels.json", levelsJson.dump(2));
  folder.Write("data/scene.json", sceneJson.dump(2));
  folder.Write("data/shop.json", shopJson.dump(2));
  // Art as the game has it; sound as short silent clips, so every sound call records without decoding music.
  std::error_code ec;
  // The link's target is made absolute because a relative one would be resolved from the temporary
  // folder, not from the working directory.
  fs::create_directory_symlink(fs::absolute(fs::path(apptest::GameAssetDir()) / "sprites"),
                               fs::path(folder.Path()) / "sprites", ec);
  // The paths are taken from the edited scene data, so a test that renames a clip still finds a
  // file at the new path.
  for (const char* music : {"idle", "battle"})
    folder.Write(sceneJson["music"][music].get<std::string>(), apptest::SilentWav(4.0f));
  for (auto& [name, path] : sceneJson["effects"].items())
    folder.Write(path.get<std::string>(), apptest::SilentWav(0.25f));

  // A clip is known by its file name without folder or extension, so "sounds/tap.wav" is recorded
  // as "tap". These names are what tests compare with MusicStarts and EffectsPlayed.
  auto stem = [](const J& path) { return fs::path(path.get<std::string>()).stem().string(); };
  idleClip = stem(sceneJson["music"]["idle"]);
  battleClip = stem(sceneJson["music"]["battle"]);
  clickClip = stem(sceneJson["effects"]["click"]);
  buyClip = stem(sceneJson["effects"]["buy"]);
  unlockClip = stem(sceneJson["effects"]["unlockLevel"]);

  engine::Engine& engine = w.Engine();
  engine.SetAssetDir(folder.Path());
  // Stored before the scene starts, so the tutorial finds itself already done when it comes up.
  if (!content.tutorial) engine::Prefs::SetInt(TutorialManager::TUTORIAL_DONE_KEY, 1);
  // ADD_FAILURE marks the test as failed but does not end it. The object still exists after this
  // return, with every handle null and the reason in `error`.
  if (!app::RegisterGame(engine, &error)) {
    ADD_FAILURE() << "the fixture content did not register: " << error;
    return;
  }
  RemoteConfig::openGame = false;  // as in a later start of the scene: no open-game ad popup
  if (!app::StartGame(engine)) ADD_FAILURE() << "the game scene did not load";
  // Has to follow StartGame, since the level configuration comes from the live GameManager. The
  // list goes straight into the templates, which is how two items with one id can reach the shop.
  if (!content.catalogue.empty() && GameManager::Instance) {
    auto list = std::make_shared<ShopListItem>();
    list->items = content.catalogue;
    app::RegisterPopupTemplates(engine, GameManager::Instance->targetLevelConfig, list);
  }

  namespace names = app::names;
  auto find = [&engine](std::string_view path) { return apptest::FindNode(engine, path); };

  target = find(names::kTarget);
  targetRenderer = Component<engine::SpriteRenderer>(target);
  backgroundRenderer = Component<engine::SpriteRenderer>(find(names::kBackground));
  game = Component<GameManager>(find(names::kGameManager));
  hud = Component<UIManager>(find(names::kHud));
  textParent = find(std::string(names::kHud) + "/" + names::kFloatingTexts);
  slider = Component<PowerSliderController>(find(std::string(names::kHud) + "/" + names::kPowerBar));
  // Inner parts are read from the component's own references instead of by path, so they are the
  // very objects the game updates.
  if (slider) {
    fill = slider->fillImage.Get();
    multiplierText = slider->multiplierText.Get();
  }
  if (hud) {
    scoreText = hud->scoreText.Get();
    perClickText = hud->scorePerClickText.Get();
    perSecondText = hud->scorePerSecondText.Get();
    hudShop = hud->btnShop.Get();
    hudOther = hud->btnSetting.Get();
  }
  audio = Component<AudioManager>(find(names::kAudio));
  if (audio) {
    bgm = audio->backgroundSource.Get();
    sfx = audio->sfxSource.Get();
  }
  service = Component<Nubrix::Framework::PopupManager>(find(names::kPopups));
  tutorial = Component<TutorialManager>(find(names::kTutorial));
  if (tutorial) blocker = tutorial->inputBlocker.Get();
  // The null checks above let a missing part get this far, where it becomes a readable test
  // failure instead of a crash.
  if (!target || !game || !hud || !slider || !audio || !service || !tutorial)
    ADD_FAILURE() << "the game scene lacks a part the tests drive";
}

GameScene::~GameScene() = default;

// Press and release each get their own step, so a tap moves the world on by two frames: 1/30 s at
// the default.
void GameScene::Tap(double frame) {
  FingerDown();
  w.Step(frame);
  FingerUp();
  w.Step(frame);
}

void GameScene::FingerDown() { engine::Input::System().FingerDown(0, TargetScreenPoint()); }
void GameScene::FingerUp() { engine::Input::System().FingerUp(0, TargetScreenPoint()); }

// Worked out anew on each call from the target's current position, so a press and its release can
// land on different points if the target or camera moves between them.
engine::Vector2 GameScene::TargetScreenPoint() const {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera || !target) {
    ADD_FAILURE() << "no main camera or no target";
    return {};
  }
  return camera->WorldToScreenPoint(target->Position()).XY();
}

// Fill and Multiplier read through the slider handles unchecked and need a scene that was built
// completely.
float GameScene::Fill() const { return fill->FillAmount(); }
std::int32_t GameScene::Multiplier() const { return slider->CurrentMultiplier(); }

void GameScene::Settle() { w.Advance(0.8); }
void GameScene::Click(const engine::ui::Button* button) {
  testworld::ClickNode(w, button ? button->GetNode() : nullptr);
}
void GameScene::Click(const engine::Node* node) { testworld::ClickNode(w, node); }

// With no shop open the list is empty. Cards that no longer exist are skipped, and the returned
// pointers are good only as long as the cards live.
std::vector<ShopItemView*> GameScene::Cards() const {
  std::vector<ShopItemView*> out;
  if (PopupShop::Instance)
    for (auto& c : PopupShop::Instance->spawnedItems)
      if (c) out.push_back(c.Get());
  return out;
}

// Needs the world's audio to run on the recording backend, since the recorder is dereferenced
// directly.
engine::RecordingAudioBackend& GameScene::Audio() { return *w.Engine().System<engine::AudioSystem>().Recorder(); }

// Filtered by the music source's id and by Play calls; a clip started twice is listed twice.
std::vector<std::string> GameScene::MusicStarts() {
  std::vector<std::string> out;
  for (auto& c : Audio().CallsOf(engine::RecordingAudioBackend::Kind::Play, bgm->Id())) out.push_back(c.clip);
  return out;
}

// Effects are one-shot calls on their own source, so music never appears here. Repeats are kept,
// which UnlockSounds relies on to count.
std::vector<std::string> GameScene::EffectsPlayed() {
  std::vector<std::string> out;
  for (auto& c : Audio().CallsOf(engine::RecordingAudioBackend::Kind::OneShot, sfx->Id())) out.push_back(c.clip);
  return out;
}

}  // namespace scenetest
