/*
 * Builds the whole gameplay node tree inside a TestWorld's engine and hands tests raw pointers to
 * the parts they check. The GameScene constructor resets the remote config, creates the audio
 * clips and then lets the engine's Build call Make, which wires the components to each other and
 * fills in the pointers. Input goes in as finger events at the target's screen point and is
 * followed by a world step, so a tap takes the route from input to game code. GameScene deletes
 * none of the nodes and keeps only a reference to the world, so the world has to outlive it.
 */
#pragma once
// A small game scene built by hand for the gameplay tests: camera, target, background, slider, HUD and
// audio, wired the way the real scene wires them.
#include <memory>
#include <string>
#include <vector>

#include "game/Data/TargetLevelConfig.h"
#include "game/Gameplay/BackgroundController.h"
#include "game/Gameplay/ClickableObject.h"
#include "game/Gameplay/InputController.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Gameplay/TargetController.h"
#include "game/Managers/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "services/Managers/RemoteConfig.h"
#include "game/Managers/UIManager.h"
#include "tests/support/TestWorld.h"
#include "game/UIGame/ButtonAutoClick.h"
#include "game/UIGame/TextAutoClick.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace gametest {

// The name doubles as the identity that tests compare: Art("lvl1_x1") has the path
// "sprites/lvl1_x1.svg".
inline engine::Sprite Art(const std::string& name) {
  return engine::Sprite::FromAsset("sprites/" + name + ".svg", 100, 100);
}

// Levels with the given unlock scores; level numbers count from 1, art is named "lvl<i>_x<m>".
inline std::shared_ptr<TargetLevelConfig> Levels(const std::vector<std::int64_t>& unlockScores) {
  // With {0, 1000, 5000} the entry at index 1 gets level 2, unlock score 1000 and art such as
  // "lvl1_x2". The level number is therefore one more than both the list index and the number in
  // the art name.
  auto config = std::make_shared<TargetLevelConfig>();
  for (std::size_t i = 0; i < unlockScores.size(); ++i) {
    TargetLevelData d;
    d.level = static_cast<std::int32_t>(i) + 1;
    d.unlockScore = unlockScores[i];
    const std::string base = "lvl" + std::to_string(i);
    d.artX1 = Art(base + "_x1");
    d.artX2 = Art(base + "_x2");
    d.artX4 = Art(base + "_x4");
    config->levels.push_back(d);
  }
  return config;
}

// The default is a single level unlocked at 0, so a scene built without options has no further
// level to reach while a test taps.
struct SceneOptions {
  std::shared_ptr<const TargetLevelConfig> levels = Levels({0});
  float decreaseSpeed = 0.1f;
  std::string clickCfx;
  std::string textScore;
};

class GameScene {
 public:
  // The remote config is static state, so it is reset before anything is built; otherwise values
  // left by an earlier test could reach the new components. The clips must also exist before
  // Build, because Make copies their pointers into the audio lists.
  GameScene(testworld::TestWorld& world, SceneOptions options = {}) : w(world) {
    RemoteConfig::ResetToDefaults();
    idleClip = std::make_shared<engine::AudioClip>("idle", "sounds/idle.wav", 20.0f);
    battleClip = std::make_shared<engine::AudioClip>("battle", "sounds/battle.wav", 20.0f);
    unlockClip = std::make_shared<engine::AudioClip>("unlock", "sounds/unlock.wav", 1.0f);
    // The lambda borrows options by reference, so it may only run before this constructor returns.
    w.Engine().Build([&] { return Make(options); });
  }

  // One tap that comes down and lifts again, a frame each.
  void Tap(double frame = 1.0 / 60.0) {
    // Press and release each get a step of their own. A tap therefore moves the game on by two
    // frames, 1/30 s by default, and whatever runs on time advances with it.
    FingerDown();
    w.Step(frame);
    FingerUp();
    w.Step(frame);
  }
  void FingerDown() { engine::Input::System().FingerDown(0, TargetScreenPoint()); }
  void FingerUp() { engine::Input::System().FingerUp(0, TargetScreenPoint()); }
  // Computed anew for each event from the main camera and the target's current position, so a
  // press still lands if a test moves either of them.
  engine::Vector2 TargetScreenPoint() const {
    return engine::Camera::Main()->WorldToScreenPoint(target->Position()).XY();
  }
  float Fill() const { return fill->FillAmount(); }
  std::int32_t Multiplier() const { return slider->CurrentMultiplier(); }
  // Needs an engine running on the recording audio backend, since the recorder is dereferenced
  // directly.
  engine::RecordingAudioBackend& Audio() { return *w.Engine().System<engine::AudioSystem>().Recorder(); }
  // Names of the music clips started on the background source, in order.
  std::vector<std::string> MusicStarts() {
    // Filtering by the id of the background source keeps effects out of the list. A clip started
    // twice appears twice.
    std::vector<std::string> out;
    for (auto& c : Audio().CallsOf(engine::RecordingAudioBackend::Kind::Play, bgm->Id())) out.push_back(c.clip);
    return out;
  }

  testworld::TestWorld& w;
  // From here to sfx, the pointers are null until Make has run and are set once by it. They do not
  // own what they point to.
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
  engine::AudioClipPtr idleClip, battleClip, unlockClip;

 private:
  // Creates everything under one root, which goes back to Build. The order matters where one part
  // refers to another: the collider comes before the GameManager that uses it, and the bar's image
  // and label before the slider controller.
  engine::Node* Make(const SceneOptions& o) {
    using engine::Node;
    Node* root = Node::Create("GameScene");

    Node* cam = Node::Create("Main Camera", root);
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();

    target = Node::Create("Target", root);
    // The resting scale comes from ClickableObject itself, so the scene stays right if that
    // constant changes.
    target->SetLocalScale({ClickableObject::kRestScale, ClickableObject::kRestScale, ClickableObject::kRestScale});
    // Must stay the same layer number as in the InputController's mask below, or taps would no
    // longer match the target.
    target->SetLayer(6);
    auto* collider = target->AddComponent<engine::CircleCollider2D>();
    collider->radius = 2;
    targetRenderer = target->AddComponent<engine::SpriteRenderer>();
    auto* clickable = target->AddComponent<ClickableObject>();
    clickable->clickCfxPrefab = o.clickCfx;
    clickable->textScorePrefab = o.textScore;
    target->AddComponent<TargetController>();

    Node* bg = Node::Create("Background", root);
    backgroundRenderer = bg->AddComponent<engine::SpriteRenderer>();
    auto* background = bg->AddComponent<BackgroundController>();
    background->bgNormal = Art("bg");
    background->bgX4 = Art("bg_x4");

    Node* manager = Node::Create("GameManager", root);
    game = manager->AddComponent<GameManager>();
    game->targetLevelConfig = o.levels;
    game->touchClick = collider;
    manager->AddComponent<InputController>()->clickableLayer = engine::LayerMask::GetMask(6);

    Node* hudNode = Node::Create("HUD", root);
    textParent = Node::Create("FloatingTexts", hudNode);
    // Set only now because the HUD, and with it the parent for floating texts, is created after
    // the target.
    clickable->textScoreParent = textParent;
    Node* bar = Node::Create("PowerBar", hudNode);
    fill = bar->AddComponent<engine::ui::Image>();
    Node* mult = Node::Create("Multiplier", bar);
    multiplierText = mult->AddComponent<engine::ui::Label>();
    slider = bar->AddComponent<PowerSliderController>();
    slider->fillImage = fill;
    slider->multiplierText = multiplierText;
    slider->decreaseSpeed = o.decreaseSpeed;

    scoreText = Node::Create("Score", hudNode)->AddComponent<engine::ui::Label>();
    perClickText = Node::Create("PerClick", hudNode)->AddComponent<engine::ui::Label>();
    perSecondText = Node::Create("PerSecond", hudNode)->AddComponent<engine::ui::Label>();
    Node* reward = Node::Create("BtnReward", hudNode);
    auto* rewardButton = reward->AddComponent<engine::ui::Button>();
    reward->AddComponent<ButtonAutoClick>();
    Node* countdown = Node::Create("TextAutoClick", hudNode);
    countdown->AddComponent<engine::ui::CanvasGroup>();
    countdown->AddComponent<engine::ui::Label>();
    auto* countdownText = countdown->AddComponent<TextAutoClick>();
    hud = hudNode->AddComponent<UIManager>();
    hud->scoreText = scoreText;
    hud->scorePerClickText = perClickText;
    hud->scorePerSecondText = perSecondText;
    // These HUD buttons have neither a rectangle nor an image. ScreensScene adds separate ones for
    // tests that press through the pointer.
    hud->btnShop = Node::Create("BtnShop", hudNode)->AddComponent<engine::ui::Button>();
    hud->btnSetting = Node::Create("BtnSetting", hudNode)->AddComponent<engine::ui::Button>();
    hud->btnSkin = Node::Create("BtnSkin", hudNode)->AddComponent<engine::ui::Button>();
    hud->btnAutoClick = rewardButton;
    hud->textAutoClick = countdownText;
    hud->timeAutoClick = 3;

    Node* audioNode = Node::Create("Audio", root);
    // Both sources sit on one node, so only the component id tells music from effects in the
    // recorded calls.
    bgm = audioNode->AddComponent<engine::AudioSource>();
    sfx = audioNode->AddComponent<engine::AudioSource>();
    audio = audioNode->AddComponent<AudioManager>();
    audio->backgroundSource = bgm;
    audio->sfxSource = sfx;
    audio->bgmList = {{AudioManager::BgmType::Idle, idleClip}, {AudioManager::BgmType::Battle, battleClip}};
    audio->sfxList = {{AudioManager::SfxType::UnlockLevel, unlockClip}};
    return root;
  }
};

}  // namespace gametest
