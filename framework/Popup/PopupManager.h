#pragma once
// The popup service: makes popups from the "Popups/<name>" templates on first use, keeps them for reuse, and
// moves the one shared close mask between them.
//
// The close mask is made once from "Popups/MaskClose" and always lives inside some popup: parked (first sibling,
// inactive) behind the content of the popup that holds it, raised (last sibling, active) over that content while
// a popup closes. After a close (HidePopupComplete) it goes to the new holder:
//
// | scan                                  | top overlay                        | mask holder                         |
// |---------------------------------------|------------------------------------|-------------------------------------|
// | 1. service node's children, top first | first popup with ignoreMaskClose   | first popup without it; ends scan   |
// | 2. sub layer, top first — only when   | cleared, then the first popup with | first popup without it; ends scan;  |
// |    the overlay of 1 is none/inactive  | ignoreMaskClose before the holder  | none found: the holder of 1 stands  |
//
// Open and closed popups count alike; children that carry no popup are skipped in both scans. Without a holder
// the mask stays, parked, where it is (inside the popup that has just closed, if that one held it).
#include <map>
#include <string>
#include <vector>

#include "framework/Popup/BaseManager.h"
#include "engine/Object.h"
#include "framework/server/CallbackList.h"

namespace engine {
class Node;
}

namespace Nubrix::Framework {

class BasePopup;

class PopupManager : public BaseManager {
 public:
  // The service; set when it is created (the last one made wins).
  static inline engine::Ref<PopupManager> Instance;

  // Known popups by name.
  std::map<std::string, engine::Ref<engine::Node>> popupsDict;
  // The close mask; empty until the first popup that takes it opens (or after it was destroyed).
  engine::Ref<engine::Node> maskCloseRef;
  // Parent of the second layer of popups, placed in the scene at design time. Required.
  engine::Ref<engine::Node> subPopupManager;
  // Raised with the popup that opened, and after each close with the active overlay left on top or nullptr.
  CallbackList<BasePopup*> OnPopupChanged;

  // The cached node (made the last sibling) or a new one from "Popups/<popupName>" under Group; not activated.
  // nullptr when the template is missing (the engine logs it).
  engine::Node* CreatePopup(const std::string& popupName);
  // Moves the close mask into `basePopup` (making it the first time) and parks it there.
  void ShowMaskClose(engine::Node* basePopup);
  // Called by a popup when its close has finished: reorders, re-homes the mask and raises OnPopupChanged.
  void HidePopupComplete(BasePopup* popup);
  // The popup on the service node's last child, or nullptr.
  BasePopup* GetLastPopup() const;
  // Forgets the popup and destroys its node. Found by its node's name, or by the node itself when it was renamed.
  void DestroyPopup(BasePopup* popup);
  void CallWhenActivePopup(BasePopup* popup);
  // Raises the close mask over its holder's content.
  void OnHidePopup();

  // Open popups: shown and not yet dismissed, hidden or destroyed. The static Show / Dismiss / HidePopup of
  // PopupOf report here; each change raises OnOpenPopupsChanged.
  void PopupOpened(BasePopup* popup);
  void PopupClosed(BasePopup* popup);
  bool IsOpen(const BasePopup* popup) const;
  // Whether an open popup pauses gameplay (see BasePopup::pausesGameplay).
  bool AnyOpenPausingGameplay() const;

  void GetAllChilds() override;

 protected:
  void OnCreate() override;

 private:
  engine::Node* CreateMaskClose(engine::Node* basePopup);
  void SetFirstMaskClose();
  void SetLastMaskClose();
  void GetSubPopupManager();
  void Register(engine::Node* layer, bool isSub);

  std::vector<engine::Ref<BasePopup>> openPopups_;

  friend class BasePopup;  // raises and parks the mask around its close
};

}  // namespace Nubrix::Framework
