/*
 * Puts together the scene a launch starts in. The services come first, then the consent manager,
 * the camera and background, the canvas with title and progress bar, and last the LoadingScene
 * driver, which is handed the bar's fill image, the loading time and the name of the scene to
 * enter. BuildPersistentServices is shared with the game scene: a service made here is found again
 * there and not made twice.
 */
#include "app/scenes/LoadingScreen.h"

#include "app/content/Art.h"
#include "app/scenes/SceneNames.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "framework/DataManager.h"
#include "game/Managers/AudioManager.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "services/Loading/LoadingScene.h"
#include "services/Managers/AdmobAdsManager.h"
#include "services/Managers/AdsManager.h"
#include "services/Managers/FirebaseManager.h"
#include "services/Managers/MaxAdsManager.h"
#include "services/Managers/UMPManager.h"

namespace app {
namespace {

using engine::Node;
namespace ui = engine::ui;

// The same values as the game scene's camera colour, so the handover does not change the colour
// behind the background.
constexpr engine::Color kLoadingSky{0.08f, 0.09f, 0.20f, 1};
constexpr engine::Color kLoadingTitleColor{1.0f, 0.84f, 0.25f, 1};
constexpr engine::Color kLoadingLabelColor{0.80f, 0.90f, 1.0f, 1};
// As the HUD's power bar: the fill sits inside the frame's border.
constexpr engine::Vector2 kLoadingFillInset{-16, -16};
constexpr int kLoadingBackgroundOrder = -100;

// Places one text from its content entry. It takes no raycasts, so it never stands in the way of a
// tap.
ui::Label* MakeLoadingLabel(Node* parent, const char* name, const WidgetContent& w, const std::string& text,
                            engine::Color color) {
  Node* node = Node::Create(name, parent);
  node->AddComponent<ui::Rect>(w.anchor, w.position, w.size);
  auto* label = node->AddComponent<ui::Label>(text);
  label->fontSize = w.fontSize;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

void BuildAudioService(const SceneContent& scene) {
  // A root, so the audio service survives the scene loads.
  Node* audioNode = Node::Create(names::kAudio);
  // Music and effects get a source each, so a tap sound does not have to share the one that plays
  // the music. Both sit on the node of the AudioManager that drives them.
  auto* music = audioNode->AddComponent<engine::AudioSource>();
  auto* effects = audioNode->AddComponent<engine::AudioSource>();
  auto* audio = audioNode->AddComponent<AudioManager>();
  audio->backgroundSource = music;
  audio->sfxSource = effects;
  using Bgm = AudioManager::BgmType;
  using Sfx = AudioManager::SfxType;
  // The lists pair each type with its clip, so a new type needs an entry here as well as in the
  // enum. The clips are loaded once, when the service is made, and not again for later scenes.
  audio->bgmList = {{Bgm::Idle, engine::AudioClip::Load(scene.musicIdle)},
                    {Bgm::Battle, engine::AudioClip::Load(scene.musicBattle)}};
  audio->sfxList = {{Sfx::Click, engine::AudioClip::Load(scene.sfxClick)},
                    {Sfx::Buy, engine::AudioClip::Load(scene.sfxBuy)},
                    {Sfx::ItemCollected, engine::AudioClip::Load(scene.sfxItemCollected)},
                    {Sfx::UnlockLevel, engine::AudioClip::Load(scene.sfxUnlockLevel)}};
}

}  // namespace

// Can be called by each scene that needs the services: every one is tested for before it is made,
// so a second call adds just what is absent. The nodes are made without a parent, because a
// service has to be a root to outlive its scene.
void BuildPersistentServices(const SceneContent& scene, bool launch) {
  // The game record service first, so the services after it find the record.
  if (!Nubrix::Framework::DataManager::Exists())
    Node::Create(names::kDataService)->AddComponent<Nubrix::Framework::DataManager>();
  if (!AdsManager::Exists()) Node::Create(names::kAdsService)->AddComponent<AdsManager>();
  if (!MaxAdsManager::Exists()) Node::Create(names::kMaxAdsService)->AddComponent<MaxAdsManager>();
  if (!AdmobAdsManager::Exists()) Node::Create(names::kAdmobAdsManager)->AddComponent<AdmobAdsManager>();
  // The remote configuration starts a launch (it raises the once-per-launch flags); a game scene entered on its own
  // is a later start of that scene, so it has none.
  if (launch && !FirebaseManager::Exists()) Node::Create(names::kFirebaseManager)->AddComponent<FirebaseManager>();
  if (!Orvane::Google::NativeAds::OrvaneNativeAdsManager::Instance)
    Node::Create(names::kNativeAdsManager)->AddComponent<Orvane::Google::NativeAds::OrvaneNativeAdsManager>();
  if (!AudioManager::Instance) BuildAudioService(scene);
}

void BuildLoadingScene(const LoadingContent& loading, const SceneContent& scene) {
  // With launch set, this also makes the remote configuration service, which the game scene's own
  // call leaves out.
  BuildPersistentServices(scene, true);
  // The consent manager belongs to this scene alone: one check per launch.
  auto* consent = Node::Create(names::kUmpManager)->AddComponent<UMPManager>();
  // Both values arrive after AddComponent has returned, so code that runs inside it would still
  // see the defaults.
  consent->isTest = loading.consentTest;
  consent->testDeviceHashIDs = loading.testDeviceHashIDs;

  Node* cameraNode = Node::Create(names::kCamera);
  cameraNode->SetTag("MainCamera");
  auto* camera = cameraNode->AddComponent<engine::Camera>();
  camera->orthographicSize = scene.cameraSize;
  camera->backgroundColor = kLoadingSky;
  Node* background = Node::Create(names::kBackground);
  auto* renderer = background->AddComponent<engine::SpriteRenderer>(
      LoadArt(scene.backgroundNormal, scene.backgroundSize, scene.backgroundPixelsPerUnit));
  renderer->sortingOrder = kLoadingBackgroundOrder;

  Node* canvas = Node::Create(names::kLoadingCanvas);
  canvas->AddComponent<ui::Canvas>();
  // The loading content has its own reference resolution, separate from the HUD's, so the title,
  // bar and label positions are in units of this canvas.
  canvas->AddComponent<ui::CanvasScaler>()->referenceResolution = loading.referenceResolution;
  MakeLoadingLabel(canvas, names::kLoadingTitle, loading.title, loading.titleText, kLoadingTitleColor);
  Node* bar = Node::Create(names::kLoadingBar, canvas);
  bar->AddComponent<ui::Rect>(loading.bar.anchor, loading.bar.position, loading.bar.size);
  // Frame and fill sprites come from the HUD content, so a change of the power bar's art shows
  // here too.
  bar->AddComponent<ui::Image>(engine::Sprite::Load(scene.hud.barFrame))->raycastTarget = false;
  Node* fillNode = Node::Create(names::kLoadingFill, bar);
  auto* fillRect = fillNode->AddComponent<ui::Rect>();
  fillRect->Stretch();
  // On a stretched rect the size delta is added to the parent's size: -16 leaves 8 units free on
  // each side, so a bar of 600 by 60 gets a fill of 584 by 44. It is set after Stretch so that
  // Stretch cannot overwrite it.
  fillRect->sizeDelta = kLoadingFillInset;
  auto* fill = fillNode->AddComponent<ui::Image>(engine::Sprite::Load(scene.hud.barFill));
  fill->raycastTarget = false;
  fill->SetFillAmount(0);  // empty until the background load starts
  MakeLoadingLabel(canvas, names::kLoadingLabel, loading.label, loading.labelText, kLoadingLabelColor);

  auto* driver = Node::Create(names::kLoadingScene)->AddComponent<LoadingScene>();
  driver->timeLoading = loading.timeLoading;
  // RegisterGame has already compared this name with the game scene's and refuses to start on a
  // mismatch, so the driver gets the name of a registered scene.
  driver->nameScene = loading.nameScene;
  driver->redGround = fill;
}

}  // namespace app
