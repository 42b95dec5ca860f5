#pragma once
// The static show / close pattern every concrete popup follows. A popup class P derives from PopupOf<P>; its
// name, and so its template "Popups/<name>", is the class name:
//
//   class PopupSettings : public Nubrix::Framework::PopupOf<PopupSettings> {
//    public:
//     engine::Ref<engine::ui::Button> btnClose;
//
//     void Init() override {
//       BasePopup::Init();
//       btnClose->onClick.RemoveAllListeners();  // repeated opens never stack handlers
//       btnClose->onClick.AddListener(this, [this] { ButtonClose(); });
//       // ... fill the view
//     }
//   };
//
// Show, Dismiss and HidePopup report to the service, which keeps what is open and raises OnOpenPopupsChanged; the
// game derives whether taps score from that (a popup with pausesGameplay off does not pause them).
//
// A Show with extra arguments stores them between Prepare() and Open():
//
//   static void Show(int skinIndex) {
//     PopupNewSkin* p = Prepare();
//     if (!p) return;
//     p->skinIndex = skinIndex;
//     Open(p);
//   }
//
// | call        | P::Instance set (popup open)                         | P::Instance empty            |
// |-------------|------------------------------------------------------|------------------------------|
// | Show        | no CreatePopup; new onClose; Init again (panel       | CreatePopup, then activate   |
// |             | restarts from customScale)                           | and Init                     |
// | Dismiss     | clears Instance, then Hide() (animated close)        | nothing                      |
// | HidePopup   | deactivates the node at once (no animation, no mask  | nothing                      |
// |             | step, no HidePopupComplete), clears Instance         |                              |
// | ButtonClose | Dismiss(), then onClose once (it is cleared first)   | onClose once                 |
//
// Show without a PopupManager, or with a template missing or lacking a P, logs one line and opens nothing.
#include <functional>
#include <string>
#include <utility>

#include "framework/Popup/BasePopup.h"
#include "framework/Popup/PopupManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/singleton/TypeName.h"

namespace Nubrix::Framework {

template <class P>
class PopupOf : public BasePopup {
 public:
  // The open instance; empty while the popup is not open.
  static inline engine::Ref<P> Instance;

  // Runs once when the popup is closed through ButtonClose.
  std::function<void()> onClose;

  // The popup's name: its class name, e.g. "PopupShop".
  static const std::string& PopupName() { return detail::SimpleTypeName<P>(); }

  // Opens the popup (or opens it again); returns it, or nullptr when it could not be made.
  static P* Show(std::function<void()> onCloseCallback = {}) {
    P* popup = Prepare();
    if (!popup) return nullptr;
    popup->onClose = std::move(onCloseCallback);
    Open(popup);
    return popup;
  }

  static void Dismiss() {
    P* popup = Instance.Get();
    if (!popup) return;
    Instance.Reset();  // cleared first: a listener of the close may open the popup again
    popup->Hide();
    ReportClosed(popup);
  }

  static void HidePopup() {
    P* popup = Instance.Get();
    if (!popup) return;
    Instance.Reset();
    popup->GetNode()->SetActive(false);
    ReportClosed(popup);
  }

  // Bound to the popup's close button.
  virtual void ButtonClose() {
    Dismiss();
    auto call = std::move(onClose);
    onClose = nullptr;
    if (call) call();
  }

 protected:
  // Step one of Show: the instance, made through the service when there is none.
  static P* Prepare() {
    if (Instance && Instance->IsDestroying()) Instance.Reset();
    if (Instance) return Instance.Get();
    PopupManager* service = PopupManager::Instance.Get();
    if (!service) {
      engine::Log::Error(PopupName() + ": there is no PopupManager to open it");
      return nullptr;
    }
    engine::Node* node = service->CreatePopup(PopupName());
    if (!node) return nullptr;  // the engine has logged the missing template
    P* popup = node->GetComponent<P>();
    if (!popup) {
      engine::Log::Error(PopupName() + ": the template 'Popups/" + PopupName() + "' has no " + PopupName());
      return nullptr;
    }
    Instance = popup;
    return popup;
  }

  // Activates the node (running its enable hook, which takes the close mask), opens, and tells the service.
  static void Open(P* popup) {
    popup->GetNode()->SetActive(true);
    popup->Init();
    if (PopupManager* service = PopupManager::Instance.Get()) service->PopupOpened(popup);
  }

 private:
  static void ReportClosed(P* popup) {
    if (PopupManager* service = PopupManager::Instance.Get()) service->PopupClosed(popup);
  }
};

}  // namespace Nubrix::Framework
