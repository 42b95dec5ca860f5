#include "app/scenes/GameScene.h"

#include <memory>

#include "framework/DataManager.h"
#include "game/Data/TargetLevelConfig.h"
#include "game/Gameplay/AutoClickController.h"
#include "game/Gameplay/BackgroundController.h"
#include "game/Gameplay/ClickableObject.h"
#include "game/Gameplay/InputController.h"
#include "game/Gameplay/TargetController.h"
#include "game/Managers/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "services/Managers/AdsManager.h"
#include "services/Managers/MaxAdsManager.h"
#include "services/Managers/RemoteConfig.h"
#include "app/content/Art.h"
#include "app/content/AdUnits.h"
#include "app/content/GameContent.h"
#include "app/content/SdkSimulation.h"
#include "app/content/NativeAdsContent.h"
#include "engine/AssetRegistry.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Views/BannerNativeManager.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "app/scenes/GameHud.h"
#include "app/scenes/GameScreensLayer.h"
#include "app/scenes/NativeAdsDemoScene.h"
#include "app/scenes/LoadingScreen.h"
#include "app/content/LoadingContent.h"
#include "app/scenes/SceneNames.h"
#include "app/templates/EffectTemplates.h"
#include "app/templates/NativeAdTemplates.h"
#include "app/templates/PopupTemplates.h"

namespace app {
namespace {

using engine::Node;

// World renderers: the background under everything, the target above it (tap sparks above both).
constexpr int kBackgroundSortingOrder = -100;
constexpr int kTargetSortingOrder = 0;
constexpr engine::Color kSky{0.08f, 0.09f, 0.20f, 1};
constexpr engine::Vector2 kNativeBannerSize{1060, 136};

// The native banner along the bottom of the HUD, under its switch (off unless the remote flag turns it on).
void BuildNativeBanner(Node* hud) {
  // The switch comes first in scene order, so a banner it turns off never reaches its first frame (and its fetch).
  Node* switchNode = Node::Create(names::kBannerNativeManager, hud);
  Node* banner = BuildNativeAdView(hud, NativeAdLayout::Banner, {0.5f, 0}, {0, 6}, kNativeBannerSize, true,
                                   names::kBannerNativeAds);
  switchNode->AddComponent<BannerNativeManager>()->bannerNative = banner;
}

void BuildGameScene(const SceneContent& scene, const std::shared_ptr<const TargetLevelConfig>& levels) {
  // Made in the loading scene at launch; made here only when this scene is entered on its own (tests, tools).
  // The native ads manager among them, before the views that ask it.
  BuildPersistentServices(scene, false);

  Node* cameraNode = Node::Create(names::kCamera);
  cameraNode->SetTag("MainCamera");
  auto* camera = cameraNode->AddComponent<engine::Camera>();
  camera->orthographicSize = scene.cameraSize;
  camera->backgroundColor = kSky;

  Node* backgroundNode = Node::Create(names::kBackground);
  backgroundNode->AddComponent<engine::SpriteRenderer>()->sortingOrder = kBackgroundSortingOrder;
  auto* background = backgroundNode->AddComponent<BackgroundController>();
  background->bgNormal = LoadArt(scene.backgroundNormal, scene.backgroundSize, scene.backgroundPixelsPerUnit);
  background->bgX4 = LoadArt(scene.backgroundX4, scene.backgroundSize, scene.backgroundPixelsPerUnit);

  Node* target = Node::Create(names::kTarget);
  target->SetLocalPosition({scene.targetPosition.x, scene.targetPosition.y, 0});
  target->SetLocalScale({scene.targetRestScale, scene.targetRestScale, scene.targetRestScale});
  target->SetLayer(scene.targetLayer);
  target->AddComponent<engine::SpriteRenderer>()->sortingOrder = kTargetSortingOrder;
  auto* collider = target->AddComponent<engine::CircleCollider2D>();
  collider->radius = scene.targetColliderRadius;
  auto* clickable = target->AddComponent<ClickableObject>();
  clickable->clickCfxPrefab = kClickCfxTemplate;
  clickable->textScorePrefab = kTextScoreTemplate;
  target->AddComponent<TargetController>();

  Node* managerNode = Node::Create(names::kGameManager);
  auto* game = managerNode->AddComponent<GameManager>();
  game->touchClick = collider;
  game->targetLevelConfig = levels;
  managerNode->AddComponent<InputController>()->clickableLayer = engine::LayerMask::GetMask(scene.targetLayer);
  Node::Create(names::kAutoClick)->AddComponent<AutoClickController>()->mainCamera = camera;

  Node* floatingTexts = BuildHud(scene);
  clickable->textScoreParent = floatingTexts;
  BuildNativeBanner(floatingTexts->Parent());
  BuildPopupLayer(scene);
  // After the score economy in scene order, so a tap that reaches the price starts the tutorial in the same frame.
  BuildTutorial(scene, floatingTexts->Parent());
}

}  // namespace

bool RegisterGame(engine::Engine& engine, std::string* error, const std::string& contentDir) {
  auto content = LoadGameContent(engine.AssetDir(), error, contentDir);
  return content && RegisterGame(engine, *content, error);
}

bool RegisterGame(engine::Engine& engine, const GameContent& content, std::string* error) {
  // Sprites and clips are looked up in the current engine; registering into another one would mix two games.
  if (engine::Engine::CurrentOrNull() != &engine) {
    if (error) *error = "RegisterGame: the engine given is not the current engine";
    return false;
  }
  auto loading = LoadLoadingContent(engine.AssetDir(), error);
  if (!loading) return false;
  if (loading->nameScene != names::kGameScene) {
    if (error)
      *error = engine.AssetDir() + "/data/loading.json: nameScene: no scene is named \"" + loading->nameScene +
               "\" (the game scene is \"" + names::kGameScene + "\")";
    return false;
  }
  auto sdkSimulation = LoadSdkSimulation(engine.AssetDir(), error);
  if (!sdkSimulation) return false;
  auto adUnits = LoadAdUnits(engine.AssetDir(), error);
  if (!adUnits) return false;
  // Missing: the native ads library reports it and stays idle. Damaged: the game does not start.
  auto nativeAds = LoadNativeAdsSettings(engine.AssetDir(), error);
  if (!nativeAds.missing && !nativeAds.settings) return false;
  ApplySdkSimulation(*sdkSimulation);
  ApplyAdUnits(*adUnits);
  // A launch starts from the compiled-in ad flags.
  RemoteConfig::ResetToDefaults();
  auto scene = std::make_shared<const SceneContent>(content.scene);
  std::shared_ptr<const TargetLevelConfig> levels = MakeLevelConfig(content.levels);
  std::shared_ptr<const ShopListItem> shop = MakeShopList(content.shop);
  if (nativeAds.settings)
    engine::AssetRegistry::Register<Orvane::Google::NativeAds::OrvaneNativeAdsSettings>(
        Orvane::Google::NativeAds::OrvaneNativeAdsSettings::kAssetName,
        std::make_shared<const Orvane::Google::NativeAds::OrvaneNativeAdsSettings>(std::move(*nativeAds.settings)));
  RegisterEffectTemplates(engine, scene);
  RegisterPopupTemplates(engine, levels, shop);
  engine.RegisterScene(names::kGameScene, [scene, levels] { BuildGameScene(*scene, levels); });
  RegisterNativeAdsDemo(engine);
  auto loadingScreen = std::make_shared<const LoadingContent>(std::move(*loading));
  engine.RegisterScene(names::kLoadingSceneName, [scene, loadingScreen] { BuildLoadingScene(*loadingScreen, *scene); });
  return true;
}

bool StartGame(engine::Engine& engine) { return engine.LoadScene(names::kGameScene); }

bool StartLaunch(engine::Engine& engine) { return engine.LoadScene(names::kLoadingSceneName); }

bool StartScene(engine::Engine& engine, const std::string& sceneOption) {
  // The game as a player launches it: the loading scene first, which hands over to the game scene.
  if (sceneOption == "game") return StartLaunch(engine);
  if (sceneOption == "native-ads-demo") return engine.LoadScene(kNativeAdsDemoScene);
  return false;
}

}  // namespace app
