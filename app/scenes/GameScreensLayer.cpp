/*
 * Builds the two canvases that lie over the HUD: one carries the popup service, the other the
 * tutorial with its three hand anchors. The anchors are bare rects computed from the same layout
 * values as the widgets they point at, so they line up without a popup having to exist yet.
 * BuildTutorial also places its blocker inside the HUD and looks up buttons there by name, so the
 * HUD must be complete before it is called.
 */
#include "app/scenes/GameScreensLayer.h"

#include "game/Managers/TutorialManager.h"
#include "framework/Popup/PopupManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "app/scenes/SceneNames.h"
#include "app/templates/PopupLayout.h"
#include "app/templates/PopupTemplates.h"

namespace app {
namespace {

using engine::Node;
namespace ui = engine::ui;

// Canvases draw by sorting order: HUD (0), then the screens, then the tutorial's hands over both.
constexpr int kPopupSortingOrder = 10;
constexpr int kTutorialSortingOrder = 20;
constexpr engine::Color kBlockerColor{0.03f, 0.02f, 0.08f, 0.45f};

Node* MakeCanvas(const char* name, int sortingOrder, engine::Vector2 referenceResolution) {
  Node* root = Node::Create(name);
  root->AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
  root->AddComponent<ui::CanvasScaler>()->referenceResolution = referenceResolution;
  return root;
}

Node* MakeAnchor(Node* parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                 engine::Vector2 size) {
  Node* node = Node::Create(name, parent);
  node->AddComponent<ui::Rect>(anchor, position, size);
  return node;
}

}  // namespace

engine::Node* BuildPopupLayer(const SceneContent& scene) {
  // The HUD's canvas size, so the tutorial's anchors over both layers agree with them.
  Node* root = MakeCanvas(names::kPopups, kPopupSortingOrder, scene.hud.referenceResolution);
  Node* sub = Node::Create(names::kSubPopups, root);
  sub->AddComponent<ui::Rect>()->Stretch();
  auto* service = root->AddComponent<Nubrix::Framework::PopupManager>();
  service->Group = root;
  service->subPopupManager = sub;
  return root;
}

engine::Node* BuildTutorial(const SceneContent& scene, engine::Node* hud) {
  const auto& w = scene.hud;
  Node* root = MakeCanvas(names::kTutorial, kTutorialSortingOrder, w.referenceResolution);
  const engine::Vector2 centre{0.5f, 0.5f};
  Node* pos1 = MakeAnchor(root, names::kHandPos1, w.shop.anchor, w.shop.position, w.shop.size);
  // Index 0 is the first shop card. Both popup positions are offsets from the middle of the
  // canvas, hence the centre anchor, while the shop button keeps its own anchor from the HUD
  // content.
  Node* pos2 = MakeAnchor(root, names::kHandPos2, centre, popup_layout::ShopBuyButtonCenter(0), popup_layout::kBuySize);
  Node* pos3 = MakeAnchor(root, names::kHandPos3, centre, popup_layout::ShopCloseCenter(), popup_layout::kCloseSize);

  // Under the HUD's first button: the blocker covers the target and the texts, never a button.
  Node* blocker = Node::Create(names::kInputBlocker, hud);
  blocker->AddComponent<ui::Rect>()->Stretch();
  blocker->AddComponent<ui::Image>(engine::Sprite::Load("sprites/mask.svg"))->color = kBlockerColor;
  auto* group = blocker->AddComponent<ui::CanvasGroup>();
  // Taking over the settings button's index moves that button and its later siblings up by one: a
  // button at index 5 goes to 6 and the blocker sits at 5. Without that button the blocker stays
  // the last child.
  if (Node* firstButton = hud->Find(names::kBtnSetting)) blocker->SetSiblingIndex(firstButton->SiblingIndex());
  // It starts hidden, since an active blocker would dim the playfield from the first frame.
  blocker->SetActive(false);

  auto* tutorial = root->AddComponent<TutorialManager>();
  tutorial->handPrefab = kTutorialHandTemplate;
  tutorial->handPos1 = pos1;
  tutorial->handPos2 = pos2;
  tutorial->handPos3 = pos3;
  tutorial->inputBlocker = group;
  if (Node* shop = hud->Find(names::kBtnShop)) tutorial->shopButton = shop->GetComponent<ui::Button>();
  tutorial->firstItemCost = scene.firstItemCost;
  return root;
}

}  // namespace app
