/*
 * Builds a hand-operated bench for native ad views. SampleScene holds the two block views and the
 * show and hide buttons act through it, while DemoFigures polls the ad client's counters, the
 * manager's caches and the same two views and writes them as text. Rebuild 1 swaps the view inside
 * SampleScene, so the buttons and the figures follow the new one without being wired again.
 * Registration copies the settings at that moment, so they have to be registered before it.
 */
#include "app/scenes/NativeAdsDemoScene.h"

#include <cstdio>
#include <string>

#include "app/templates/NativeAdTemplates.h"
#include "engine/AssetRegistry.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Views/SampleScene.h"
#include "native-ads/Views/UINativeAds.h"
#include "sdk/NativeAdService.h"

namespace app {
namespace {

using engine::Node;
using engine::Vector2;
namespace ui = engine::ui;
using namespace Orvane::Google::NativeAds;

constexpr engine::Color kBackground{0.10f, 0.09f, 0.20f, 1};
constexpr engine::Color kText{0.92f, 0.92f, 1.0f, 1};
constexpr engine::Color kButton{0.30f, 0.26f, 0.55f, 1};
constexpr Vector2 kViewSize{960, 400};
// Heights above the bottom edge of the 1920 unit canvas. For the views and the button rows they
// mark the middle.
constexpr float kView1Y = 1290, kView2Y = 860, kRow1Y = 590, kRow2Y = 460, kTestY = 195;
constexpr int kRefreshSeconds = 10;  // short, so the refresh after an impression is easy to watch

ui::Label* MakeLine(Node* canvas, const char* name, float y, float fontSize) {
  Node* node = Node::Create(name, canvas);
  node->AddComponent<ui::Rect>(Vector2{0.5f, 0}, Vector2{0, y}, Vector2{1000, fontSize * 1.3f});
  auto* label = node->AddComponent<ui::Label>();
  label->fontSize = fontSize;
  label->color = kText;
  label->raycastTarget = false;
  return label;
}

// The text serves as node name and as caption. The caption takes no raycasts, so a tap on the
// letters lands on the button's own image.
ui::Button* DemoButton(Node* canvas, const char* text, Vector2 position, Vector2 size) {
  Node* node = Node::Create(text, canvas);
  node->AddComponent<ui::Rect>(Vector2{0.5f, 0}, position, size);
  node->AddComponent<ui::Image>()->color = kButton;
  auto* button = node->AddComponent<ui::Button>();
  Node* caption = Node::Create("Text", node);
  caption->AddComponent<ui::Rect>()->Stretch();
  auto* label = caption->AddComponent<ui::Label>(text);
  label->fontSize = 40;
  label->color = kText;
  label->raycastTarget = false;
  return button;
}

// Live figures of the library and the client, four times a second.
class DemoFigures : public engine::Component {
 public:
  ui::Label* ads = nullptr;
  ui::Label* cache = nullptr;
  ui::Label* views = nullptr;
  // Held as a Ref and tested before each use, because the figures are polled and must cope with a
  // target that has gone.
  engine::Ref<SampleScene> sample;

 protected:
  void OnUpdate() override {
    // Unscaled time keeps the figures running when game time is slowed or stopped. The wait starts
    // at 0, so the first update writes at once.
    wait_ -= engine::Time::UnscaledDeltaTime();
    if (wait_ > 0) return;
    // Set afresh and not added to, so a frame of one second causes one refresh and not four in a
    // row.
    wait_ = 0.25f;
    const auto& c = sdk::NativeAdService::Current().Counters();
    char line[160];
    // Revenue is counted in millionths, so 2500 micros print as $0.0025. The casts match the
    // format's argument types, and snprintf cuts the text to the buffer.
    std::snprintf(line, sizeof line, "loaded %lld  live %lld  destroyed %lld  seen %lld  $%.4f",
                  static_cast<long long>(c.loaded), static_cast<long long>(c.Live()),
                  static_cast<long long>(c.destroyed), static_cast<long long>(c.impressions),
                  static_cast<double>(c.revenueMicros) / 1e6);
    ads->SetText(line);
    auto* m = OrvaneNativeAdsManager::Instance.Get();
    // The caches are asked for only when the manager is ready; until then the label keeps its
    // former text.
    if (m && m->Ready()) {
      std::snprintf(line, sizeof line, "cache: unit 0 holds %zu, unit 1 holds %zu",
                    m->GetNativeAdsLoader_Cache(0)->lstNativeAdInfo.size(),
                    m->GetNativeAdsLoader_Cache(1)->lstNativeAdInfo.size());
      cache->SetText(line);
    }
    views->SetText("view 1: " + Describe(sample ? sample->nativeAdsUnitN1.Get() : nullptr) +
                   "    view 2: " + Describe(sample ? sample->nativeAdsUnitN2.Get() : nullptr));
  }

 private:
  // The order of the tests matters: the ad record is read only after HoldsAd has confirmed there
  // is one. A missing node gives "gone", a view without an ad "waiting" or "hidden", and a hidden
  // view with ad 7, filled twice and already seen, gives "hidden, #7 filled 2, seen".
  static std::string Describe(Node* node) {
    if (!node) return "gone";
    auto* view = node->GetComponent<NativeAdsUnitBase>();
    if (!view || !view->HoldsAd()) return node->ActiveSelf() ? "waiting" : "hidden";
    const auto& e = *view->nativeAdsInfo;
    return std::string(node->ActiveSelf() ? "" : "hidden, ") + "#" + std::to_string(e.nativeAdsID) + " filled " +
           std::to_string(e.countTimesFillToUI) + (e.recordImpression ? ", seen" : "");
  }
  float wait_ = 0;
};

// Used for the first build and for Rebuild 1, so both give a view the same refresh time. The given
// height is the view's middle and the builder gets it less half the view's height: 1290 - 200 =
// 1090 for view 1.
Node* MakeView(Node* canvas, const char* name, float y, bool active) {
  Node* node =
      BuildNativeAdView(canvas, NativeAdLayout::Block, {0.5f, 0}, {0, y - kViewSize.y / 2}, kViewSize, false, name);
  node->GetComponent<UINativeAds>()->refreshTimeAfterImpression = kRefreshSeconds;
  // The active state is set last, on the finished view, so a rebuilt view can come back hidden.
  node->SetActive(active);
  return node;
}

void BuildDemo() {
  Node* camera = Node::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>()->backgroundColor = kBackground;
  // Made before the views, since they ask the manager for their ads.
  Node::Create("OrvaneNativeAdsManager")->AddComponent<OrvaneNativeAdsManager>();

  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::CanvasScaler>()->referenceResolution = {1080, 1920};
  MakeLine(canvas, "Title", 1830, 64)->SetText("Native ads demo");
  auto* figures = canvas->AddComponent<DemoFigures>();
  figures->ads = MakeLine(canvas, "Ads", 1740, 34);
  figures->cache = MakeLine(canvas, "Cache", 1690, 34);
  figures->views = MakeLine(canvas, "Views", 1640, 34);
  MakeLine(canvas, "Hint", 1580, 30)->SetText("Rebuild 1 gives view 1's ad back to the cache;");
  MakeLine(canvas, "Hint2", 1538, 30)->SetText("a view shown again 10 s after its impression refreshes");

  auto* sample = canvas->AddComponent<SampleScene>();
  sample->nativeAdsUnitN1 = MakeView(canvas, "NativeAdsUnitN1", kView1Y, true);
  sample->nativeAdsUnitN2 = MakeView(canvas, "NativeAdsUnitN2", kView2Y, true);
  figures->sample = sample;
  engine::Ref<SampleScene> s = sample;
  const Vector2 small{240, 100};
  DemoButton(canvas, "Show 1", {-390, kRow1Y}, small)->onClick.AddListener(sample, [s] { s->ShowN1(); });
  DemoButton(canvas, "Hide 1", {-130, kRow1Y}, small)->onClick.AddListener(sample, [s] { s->HideN1(); });
  DemoButton(canvas, "Show 2", {130, kRow1Y}, small)->onClick.AddListener(sample, [s] { s->ShowN2(); });
  DemoButton(canvas, "Hide 2", {390, kRow1Y}, small)->onClick.AddListener(sample, [s] { s->HideN2(); });

  Node* test = BuildNativeAdView(canvas, NativeAdLayout::Test, {0.5f, 0}, {0, kTestY - 175}, {960, 350});
  // The test view is not part of SampleScene, so its button keeps its own Ref and checks it on
  // each tap.
  engine::Ref<NativeAdsUnitBase> testView = test->GetComponent<NativeAdsUnitBase>();
  const Vector2 wide{500, 100};
  DemoButton(canvas, "Fetch test view", {-260, kRow2Y}, wide)->onClick.AddListener(sample, [testView] {
    if (testView) testView->Fetch(0);
  });
  // Destroying the view gives its ad back (unseen, filled once) at the end of the frame; the new view, made in the
  // next frame, takes it from the cache again.
  DemoButton(canvas, "Rebuild 1", {260, kRow2Y}, wide)->onClick.AddListener(sample, [s, canvas] {
    // A tap while the view is already gone ends here, so no second rebuild is queued for it.
    if (!s->nativeAdsUnitN1) return;
    // Read before the view is destroyed, so that a hidden view is rebuilt hidden.
    const bool shown = s->nativeAdsUnitN1->ActiveSelf();
    engine::Destroy(s->nativeAdsUnitN1.Get());
    // Building the new view right here would have it look for an ad before the old one is back in
    // the cache. The replacement goes into the same field, where the four view buttons and the
    // figures look it up.
    s->Invoke("Rebuild", 0,
              [s, canvas, shown] { s->nativeAdsUnitN1 = MakeView(canvas, "NativeAdsUnitN1", kView1Y, shown); });
  });
}

}  // namespace

void RegisterNativeAdsDemo(engine::Engine& engine) {
  // The demo runs the library in test mode with its lines on, whatever the game's settings say.
  if (auto settings = engine::AssetRegistry::Load<OrvaneNativeAdsSettings>(OrvaneNativeAdsSettings::kAssetName)) {
    // A copy, because the registered settings are shared with the game and must keep their own
    // flags.
    auto demo = std::make_shared<OrvaneNativeAdsSettings>(*settings);
    demo->isTest = true;
    demo->isLog = true;
    engine.RegisterScene(kNativeAdsDemoScene, [demo] {
      // The copy takes the settings' place under the same asset name only when the demo is
      // entered, and before BuildDemo makes the manager and views that depend on them.
      engine::AssetRegistry::Register<OrvaneNativeAdsSettings>(OrvaneNativeAdsSettings::kAssetName, demo);
      BuildDemo();
    });
    return;
  }
  // Without settings there is nothing to copy, but the scene is still registered, so it can be
  // entered by name.
  engine.RegisterScene(kNativeAdsDemoScene, [] { BuildDemo(); });
}

}  // namespace app
