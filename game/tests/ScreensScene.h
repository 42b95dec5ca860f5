/*
 * Adds the popup screens to a GameScene and lets tests work them with pointer presses.
 * ScreensScene first builds the game, then registers the popup templates and finally builds a
 * canvas with HUD buttons, the popup service and, if asked, the tutorial. The templates only run
 * when something is shown, so screens appear through the same Show calls the game uses. The game
 * and the popups share one level config, which keeps level indexes the same on both sides. Call
 * Settle after opening a screen and before clicking in it.
 */
#pragma once
// The small game scene of GameScene.h plus the game screens, built by hand: a popup service on a canvas, small
// templates for the shop (with its card), the skin gallery, the new-skin popup, the settings and the close mask,
// and on request the tutorial with its anchors, hand template and input blocker. Every button has a rectangle and
// an image, so tests press it through the real pointer path.
#include <memory>
#include <string>
#include <vector>

#include "game/Data/ShopListItem.h"
#include "game/tests/GameScene.h"
#include "game/Managers/TutorialManager.h"
#include "framework/Popup/PopupManager.h"
#include "game/Popup/PopupNewSkin.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"
#include "game/Popup/ShopItemView.h"
#include "tests/support/UiHelpers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"

namespace gametest {

// Texts and icon follow from the numbers: Item(2, 200, 5) is called "Item 2", reads "+5" and shows
// "sprites/item_2.svg".
inline ShopItemData Item(std::int32_t id, std::int64_t cost, std::int64_t value,
                         ShopItemType type = ShopItemType::ScorePerClick) {
  ShopItemData d;
  d.id = id;
  d.itemname = "Item " + std::to_string(id);
  d.desc = "+" + std::to_string(value);
  d.icon = Art("item_" + std::to_string(id));
  d.cost = cost;
  d.value = value;
  d.type = type;
  return d;
}

struct ScreensOptions {
  SceneOptions scene;
  std::vector<ShopItemData> items = {Item(1, 50, 1), Item(2, 200, 5, ShopItemType::ScorePerSecond)};
  bool tutorial = false;
  // Matches the cost of the first default item. Nothing links the two, so a test that changes that
  // price and runs the tutorial has to set both.
  std::int64_t firstItemCost = 50;
};

class ScreensScene {
 public:
  explicit ScreensScene(testworld::TestWorld& world, ScreensOptions options = {})
      : w(world), game(world, options.scene) {
    // Filled while still mutable, then kept as a pointer to const. shop and levels must be set
    // before RegisterTemplates, which copies them into the templates, and the templates must be
    // registered before anything can be shown.
    auto list = std::make_shared<ShopListItem>();
    list->items = options.items;
    shop = list;
    levels = options.scene.levels;
    RegisterTemplates();
    w.Engine().Build([&] { return MakeScreens(options); });
  }

  // Lets an opening panel finish growing: a button under a growing panel moves away between press and release.
  void Settle() { w.Advance(0.8); }
  // Presses a button (or any UI node) through the pointer path: down one frame, up the next.
  void Click(const engine::ui::Button* button) { testworld::ClickNode(w, button ? button->GetNode() : nullptr); }
  void Click(const engine::Node* node) { testworld::ClickNode(w, node); }

  // The shop's entries are handles that can go empty once a card is destroyed, so those are
  // skipped. With no shop open the result is empty.
  std::vector<ShopItemView*> Cards() const {
    std::vector<ShopItemView*> out;
    if (PopupShop::Instance)
      for (auto& c : PopupShop::Instance->spawnedItems)
        if (c) out.push_back(c.Get());
    return out;
  }

  testworld::TestWorld& w;
  // Built in the initializer list, so the GameManager and its HUD exist before the popup service
  // is created.
  GameScene game;
  std::shared_ptr<const ShopListItem> shop;
  std::shared_ptr<const TargetLevelConfig> levels;
  Nubrix::Framework::PopupManager* service = nullptr;
  // Stays null, like blocker, unless the options ask for the tutorial.
  TutorialManager* tutorial = nullptr;
  engine::ui::CanvasGroup* blocker = nullptr;
  engine::ui::Button* hudShop = nullptr;   // a pressable stand-in for the HUD's shop button
  engine::ui::Button* hudOther = nullptr;  // another HUD button

 private:
  static engine::ui::Rect* Place(engine::Node* n, engine::Vector2 pos, engine::Vector2 size) {
    return n->AddComponent<engine::ui::Rect>(engine::Vector2{0.5f, 0.5f}, pos, size);
  }
  // Shares its name with the ui type, as Label and Slider below do, which is why the types are
  // written out in full inside this class.
  static engine::ui::Button* Button(engine::Node* parent, const char* name, engine::Vector2 pos) {
    engine::Node* n = engine::Node::Create(name, parent);
    Place(n, pos, {100, 60});
    n->AddComponent<engine::ui::Image>();
    return n->AddComponent<engine::ui::Button>();
  }
  static engine::ui::Label* Label(engine::Node* parent, const char* name) {
    auto* label = engine::Node::Create(name, parent)->AddComponent<engine::ui::Label>();
    label->raycastTarget = false;  // a rectangle-less label fills its parent
    return label;
  }
  // The root starts inactive so that a template can add and configure the popup component before
  // the node goes live; showing the popup activates it. The panel comes back separately because it
  // alone is scaled on opening, while the root keeps filling its parent. The panel argument must
  // not be null.
  static engine::Node* Root(const std::string& name, engine::Node* parent, engine::Node** panel) {
    engine::Node* root = engine::Node::Create(name, parent);
    root->SetActive(false);
    root->AddComponent<engine::ui::Rect>()->Stretch();
    *panel = engine::Node::Create("Panel", root);
    (*panel)->AddComponent<engine::ui::Rect>()->Stretch();
    return root;
  }
  static engine::ui::Slider* Slider(engine::Node* parent, const char* name, float y) {
    engine::Node* n = engine::Node::Create(name, parent);
    Place(n, {0, y}, {600, 60});
    n->AddComponent<engine::ui::Image>();
    return n->AddComponent<engine::ui::Slider>();
  }

  void RegisterTemplates() {
    using engine::Node;
    // The templates hold their own shared pointers instead of this, so the configs live as long as
    // the templates that use them.
    auto shopList = shop;
    auto levelList = levels;
    engine::Resources::RegisterTemplate("Popups/PopupShop", [shopList](Node* parent) {
      Node* panel = nullptr;
      Node* root = Root("PopupShop", parent, &panel);
      auto* p = root->AddComponent<PopupShop>();
      // Makes the panel grow when the popup opens, which is what Settle waits for.
      p->isScaleBG = true;
      p->bgScale = panel;
      p->btnClose = Button(panel, "BtnClose", {400, 800});
      p->contentRoot = Node::Create("Content", panel);
      p->contentRoot->AddComponent<engine::ui::Rect>()->Stretch();
      // A template name, which must match the card registration below.
      p->itemPrefab = "Test/Card";
      p->shopListItem = shopList;
      return root;
    });
    // Cards stack down by their place among the live cards.
    engine::Resources::RegisterTemplate("Test/Card", [](Node* parent) {
      // Counted before the new card is created, so it does not count itself. Cards on their way
      // out are left out too, so a rebuilt list starts at the top again. With two live cards the
      // index is 2 and y is 600 - 260 = 340; a step of 130 leaves a gap of 10 between cards 120
      // high.
      int index = 0;
      for (auto& c : parent->Children()) index += c->ActiveSelf() && !c->IsDestroying();
      Node* root = Node::Create("Card", parent);
      Place(root, {0, 600.0f - 130.0f * static_cast<float>(index)}, {800, 120});
      auto* v = root->AddComponent<ShopItemView>();
      v->imgIcon = Node::Create("Icon", root)->AddComponent<engine::ui::Image>();
      // Keeps the icon from catching presses meant for the card's button.
      v->imgIcon->raycastTarget = false;
      v->txtName = Label(root, "Name");
      v->txtDesc = Label(root, "Desc");
      v->txtCost = Label(root, "Cost");
      v->txtLevelCard = Label(root, "Level");
      v->shadowCard = Node::Create("Shade", root);
      v->btnBuy = Button(root, "BtnBuy", {300, 0});
      return root;
    });
    engine::Resources::RegisterTemplate("Popups/PopupSkin", [levelList](Node* parent) {
      Node* panel = nullptr;
      Node* root = Root("PopupSkin", parent, &panel);
      auto* p = root->AddComponent<PopupSkin>();
      p->isScaleBG = true;
      p->bgScale = panel;
      // The same list the GameManager uses, so an index means the same level in the gallery and in
      // the game.
      p->targetLevelConfig = levelList;
      p->btnClose = Button(panel, "BtnClose", {400, 800});
      p->btnLeft = Button(panel, "BtnLeft", {-400, 0});
      p->btnRight = Button(panel, "BtnRight", {400, 0});
      p->btnSelect = Button(panel, "BtnSelect", {0, -500});
      p->skinImage = Node::Create("Skin", panel)->AddComponent<engine::ui::Image>();
      p->skinImage->raycastTarget = false;
      // Both groups are empty nodes; all a test can read from them is whether they are active.
      p->lockedGroup = Node::Create("Locked", panel);
      p->unlockedGroup = Node::Create("Selected", panel);
      p->txtName = Label(panel, "Caption");
      return root;
    });
    engine::Resources::RegisterTemplate("Popups/PopupNewSkin", [levelList](Node* parent) {
      Node* panel = nullptr;
      Node* root = Root("PopupNewSkin", parent, &panel);
      auto* p = root->AddComponent<PopupNewSkin>();
      p->isScaleBG = true;
      p->bgScale = panel;
      p->targetLevelConfig = levelList;
      p->btnClose = Button(panel, "BtnClose", {0, -500});
      p->imgSkin = Node::Create("Skin", panel)->AddComponent<engine::ui::Image>();
      p->imgSkin->raycastTarget = false;
      return root;
    });
    engine::Resources::RegisterTemplate("Popups/PopupSetting", [](Node* parent) {
      Node* panel = nullptr;
      Node* root = Root("PopupSetting", parent, &panel);
      auto* p = root->AddComponent<PopupSetting>();
      p->isScaleBG = true;
      p->bgScale = panel;
      p->btnClose = Button(panel, "BtnClose", {400, 800});
      // The sliders lie 400 apart and are 60 high, so a press reaches only one of them.
      p->sliderBgm = Slider(panel, "SliderBgm", 200);
      p->sliderSfx = Slider(panel, "SliderSfx", -200);
      return root;
    });
    // Fills its parent and carries an image, so presses beside a popup's panel have something to
    // hit.
    engine::Resources::RegisterTemplate("Popups/MaskClose", [](Node* parent) {
      Node* mask = Node::Create("MaskClose", parent);
      mask->AddComponent<engine::ui::Rect>()->Stretch();
      mask->AddComponent<engine::ui::Image>();
      return mask;
    });
    engine::Resources::RegisterTemplate("Test/Hand", [](Node* parent) {
      Node* hand = Node::Create("Hand", parent);
      hand->AddComponent<engine::ui::Rect>()->sizeDelta = {80, 80};
      // The hand is drawn over the button it points at and must let the press through to it.
      hand->AddComponent<engine::ui::Image>()->raycastTarget = false;
      return hand;
    });
  }

  // The HUD, the popups and the tutorial are created in this order as siblings, so popups lie over
  // the HUD and the tutorial over both.
  engine::Node* MakeScreens(const ScreensOptions& o) {
    using engine::Node;
    Node* root = Node::Create("Screens");
    root->AddComponent<engine::ui::Canvas>();
    root->AddComponent<engine::ui::CanvasScaler>();

    // HUD buttons the tutorial can point at and block, pressable like the real ones.
    Node* hud = Node::Create("Hud", root);
    hud->AddComponent<engine::ui::Rect>()->Stretch();
    hudShop = Button(hud, "BtnShop", {-300, -800});
    // Opens the shop directly. The UIManager in GameScene has a different, bare shop button and
    // takes no part in this press.
    hudShop->onClick.AddListener([] { PopupShop::Show(); });
    hudOther = Button(hud, "BtnOther", {300, -800});

    Node* popups = Node::Create("Popups", root);
    popups->AddComponent<engine::ui::Rect>()->Stretch();
    Node* sub = Node::Create("Sub", popups);
    service = popups->AddComponent<Nubrix::Framework::PopupManager>();
    // The sub node is a child of the service's own node, so it counts among that node's children
    // together with the open popups.
    service->subPopupManager = sub;

    if (o.tutorial) {
      Node* layer = Node::Create("Tutorial", root);
      layer->AddComponent<engine::ui::Rect>()->Stretch();
      Node* blockerNode = Node::Create("InputBlocker", layer);
      blocker = blockerNode->AddComponent<engine::ui::CanvasGroup>();
      tutorial = layer->AddComponent<TutorialManager>();
      tutorial->handPrefab = "Test/Hand";
      tutorial->handPos1 = Node::Create("HandPos1", layer);
      tutorial->handPos2 = Node::Create("HandPos2", layer);
      tutorial->handPos3 = Node::Create("HandPos3", layer);
      tutorial->inputBlocker = blocker;
      // Points at the pressable button of this scene, so a tutorial step can be completed with
      // Click(hudShop).
      tutorial->shopButton = hudShop;
      tutorial->firstItemCost = o.firstItemCost;
    }
    return root;
  }
};

}  // namespace gametest
