#pragma once
// The first-purchase tutorial, once per installation: when the score first reaches firstItemCost a hand points at
// the shop button, then at the first item's buy button, then at the shop's close button; every other button is
// blocked meanwhile. It learns about the shop only through the calls the shop makes.
//
// | from            | trigger             | condition                 | to           | actions                       |
// |-----------------|---------------------|---------------------------|--------------|-------------------------------|
// | WaitEnoughMoney | every frame         | score >= firstItemCost    | ClickShop    | block all but shopButton;     |
// |                 |                     |                           |              | hand 1                        |
// | ClickShop       | OnShopOpened        | firstBuyButton registered | BuyFirstItem | block all but firstBuyButton; |
// |                 |                     |                           |              | hand 2                        |
// | BuyFirstItem    | OnFirstItemBought   | closeShopButton registered| CloseShop    | block all but closeShopButton;|
// |                 |                     |                           |              | hand 3                        |
// | CloseShop       | OnShopClosed        | —                         | Done         | finish (stored and saved)     |
// Any other trigger, or a false condition, changes nothing. Only Done is stored: an unfinished run starts over.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Node;
}

class TutorialManager : public engine::Component {
 public:
  enum class Step { None = 0, WaitEnoughMoney = 1, ClickShop = 2, BuyFirstItem = 3, CloseShop = 4, Done = 5 };

  static inline engine::Ref<TutorialManager> Instance;
  static constexpr const char* TUTORIAL_DONE_KEY = "TUTORIAL_DONE";
  static constexpr float kHandScale = 0.5f;

  std::string handPrefab;  // the pointing hand's template
  engine::Ref<engine::Node> handPos1;
  engine::Ref<engine::Node> handPos2;
  engine::Ref<engine::Node> handPos3;
  engine::Ref<engine::ui::CanvasGroup> inputBlocker;  // shown during the guided steps
  engine::Ref<engine::ui::Button> shopButton;
  std::int64_t firstItemCost = 0;
  engine::Ref<engine::Node> hand1;
  engine::Ref<engine::Node> hand2;
  engine::Ref<engine::Node> hand3;
  engine::Ref<engine::ui::Button> firstBuyButton;
  engine::Ref<engine::ui::Button> closeShopButton;
  Step currentStep = Step::None;

  // Called by the shop. A null button leaves the earlier registration in place.
  void RegisterCloseShopButton(engine::ui::Button* btn);
  void RegisterFirstBuyButton(engine::ui::Button* btn);
  void OnShopOpened();
  void OnFirstItemBought();
  void OnShopClosed();

  // In one of the steps that point a hand (ClickShop to CloseShop).
  bool IsGuiding() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void MakeHands();
  void ShowHand(engine::Node* hand);
  void HideAllHands();
  void BlockAllButtonsBut(const engine::ui::Button* allowed);
  void Finish();
  template <class F>
  static void ForEachActiveButton(F&& f);
};
