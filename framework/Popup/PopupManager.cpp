/*
 * Keeps known nodes in popupsDict, the shared mask in maskCloseRef and the shown popups in
 * openPopups_. CreatePopup reuses or makes a node, enabling a popup that takes the mask brings it
 * in through ShowMaskClose, and a finished close arrives at HidePopupComplete, which scans the
 * layers for the next holder and top overlay. Sibling order is the stacking record these scans
 * read, so reordering nodes changes their result. The open list is separate: PopupOpened and
 * PopupClosed change it and then dispatch OnOpenPopupsChanged.
 */
#include "framework/Popup/PopupManager.h"

#include <vector>

#include "framework/Popup/BasePopup.h"
#include "framework/server/OnOpenPopupsChanged.h"
#include "framework/server/Server.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace Nubrix::Framework {
namespace {

const char* const kMaskTemplate = "Popups/MaskClose";

// A node whose destruction has begun can still be reached through a Ref; it counts as gone here.
bool Alive(engine::Node* node) { return node && !node->IsDestroying(); }

}  // namespace

void PopupManager::OnCreate() {
  BaseManager::OnCreate();  // Group, then the main layer
  GetSubPopupManager();
  // Set after both layers are registered, so hooks that run while children are deactivated do not
  // find this manager through Instance.
  Instance = this;
}

void PopupManager::GetAllChilds() { Register(GetNode(), false); }

void PopupManager::GetSubPopupManager() {
  if (!subPopupManager) {
    engine::Log::Error("PopupManager: subPopupManager is not set; the sub layer of popups is not registered");
    return;
  }
  Register(subPopupManager.Get(), true);
}

// Last child first, as the top of the layer is its last sibling.
void PopupManager::Register(engine::Node* layer, bool isSub) {
  // Walks a copy, because SetActive(false) runs popup hooks that could change the layer's child
  // list.
  std::vector<engine::Ref<engine::Node>> children;
  for (auto& child : layer->Children()) children.emplace_back(child.get());
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::Node* child = it->Get();
    if (!child) continue;
    BasePopup* popup = child->GetComponent<BasePopup>();
    if (!popup) continue;
    // A repeated name overwrites the earlier entry: within a layer the lowest sibling wins, and
    // the sub layer, registered second, wins over the main one.
    popupsDict[child->GetName()] = child;
    child->SetActive(false);
    popup->SetSubPopup(isSub);
  }
}

engine::Node* PopupManager::CreatePopup(const std::string& popupName) {
  auto found = popupsDict.find(popupName);
  if (found != popupsDict.end() && Alive(found->second.Get())) {
    found->second->SetAsLastSibling();
    return found->second.Get();
  }
  // Reached for an unknown name or a dead entry. On success the assignment below replaces the dead
  // node under the same key.
  engine::Node* node = engine::Resources::Instantiate("Popups/" + popupName, Group.Get());
  if (!node) {
    if (found != popupsDict.end()) popupsDict.erase(found);  // the stale entry would never come back
    return nullptr;
  }
  popupsDict[popupName] = node;
  return node;
}

engine::Node* PopupManager::CreateMaskClose(engine::Node* basePopup) {
  // The mask can be destroyed along with the popup that holds it, so it is made again when no live
  // one is left.
  if (!Alive(maskCloseRef.Get())) {
    maskCloseRef = engine::Resources::Instantiate(kMaskTemplate, basePopup);
    if (!maskCloseRef) return nullptr;  // the engine has logged the missing template
  }
  maskCloseRef->SetLocalScale(engine::Vector3::One());
  maskCloseRef->SetLocalPosition(engine::Vector3::Zero());
  return maskCloseRef.Get();
}

void PopupManager::ShowMaskClose(engine::Node* basePopup) {
  if (!basePopup) {
    engine::Log::Error("PopupManager: ShowMaskClose needs a popup node");
    return;
  }
  engine::Node* mask = CreateMaskClose(basePopup);
  if (!mask) return;
  mask->SetParent(basePopup, true);
  // Parked after the move, since sibling order counts within the new parent.
  SetFirstMaskClose();
}

void PopupManager::SetFirstMaskClose() {
  engine::Node* mask = maskCloseRef.Get();
  if (!Alive(mask)) return;
  mask->SetAsFirstSibling();
  mask->SetActive(false);
}

// Acts inside whichever popup holds the mask now. When a popup with ignoreMaskClose closes, the
// mask therefore rises in another popup, its holder.
void PopupManager::SetLastMaskClose() {
  engine::Node* mask = maskCloseRef.Get();
  if (!Alive(mask)) return;
  mask->SetAsLastSibling();
  mask->SetActive(true);
}

void PopupManager::OnHidePopup() { SetLastMaskClose(); }

namespace {

// Walks a layer from its top child down: the first popup that takes the mask becomes the holder and ends the
// walk; the first overlay (ignoreMaskClose) met before it becomes the top overlay. A plain node of the layer
// neither holds the mask nor clears the holder found so far.
void ScanLayer(const engine::Node& layer, BasePopup*& holder, BasePopup*& topOverlay) {
  // With children A (takes the mask), B and C (overlays) from bottom to top, C becomes the top
  // overlay, B is passed over, and A becomes the holder and ends the walk.
  const auto& children = layer.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    BasePopup* p = (*it)->GetComponent<BasePopup>();
    if (!p || (*it)->IsDestroying()) continue;
    if (!p->ignoreMaskClose) {
      holder = p;
      return;
    }
    if (!topOverlay) topOverlay = p;
  }
}

}  // namespace

void PopupManager::HidePopupComplete(BasePopup* popup) {
  if (!popup) {
    engine::Log::Error("PopupManager: HidePopupComplete needs the popup that closed");
    return;
  }
  SetFirstMaskClose();
  // Moved to the bottom of its layer, so the scan reaches the closed popup last and picks it as
  // holder only when no sibling above it takes the mask.
  popup->GetNode()->SetAsFirstSibling();

  BasePopup* topOverlay = nullptr;
  BasePopup* holder = nullptr;
  ScanLayer(*GetNode(), holder, topOverlay);
  if (!topOverlay || !topOverlay->GetNode()->ActiveInHierarchy()) {
    topOverlay = nullptr;
    if (engine::Node* sub = subPopupManager.Get()) ScanLayer(*sub, holder, topOverlay);
  }

  if (holder && Alive(maskCloseRef.Get())) {
    maskCloseRef->SetParent(holder->GetNode(), true);
    SetFirstMaskClose();
  }

  if (topOverlay) {
    engine::Ref<BasePopup> top = topOverlay;  // its hook may close it
    topOverlay->OnActiveInHierarchy();
    // Fails when the hook closed the overlay, and also when the sub layer's scan found an inactive
    // one; listeners then get nullptr.
    if (top && top->GetNode()->ActiveInHierarchy()) {
      OnPopupChanged.Invoke(top.Get());
      return;
    }
  }
  OnPopupChanged.Invoke(nullptr);
}

BasePopup* PopupManager::GetLastPopup() const {
  const auto& children = GetNode()->Children();
  if (children.empty()) return nullptr;
  // Looks at the last child alone and does not test whether it is active, so a closed popup can be
  // returned.
  return children.back()->GetComponent<BasePopup>();
}

void PopupManager::PopupOpened(BasePopup* popup) {
  // Showing an open popup again adds no second entry and dispatches nothing.
  if (!popup || IsOpen(popup)) return;
  openPopups_.emplace_back(popup);
  Server::Get<OnOpenPopupsChanged>().Dispatch();
}

void PopupManager::PopupClosed(BasePopup* popup) {
  const std::size_t before = openPopups_.size();
  // Entries whose popup is gone are purged too, so a dispatch can follow even when `popup` itself
  // was not listed. The list is updated first, so listeners query the new state.
  std::erase_if(openPopups_, [popup](const engine::Ref<BasePopup>& p) { return !p || p.Get() == popup; });
  if (openPopups_.size() != before) Server::Get<OnOpenPopupsChanged>().Dispatch();
}

bool PopupManager::IsOpen(const BasePopup* popup) const {
  for (const auto& p : openPopups_)
    if (p.Get() == popup && !p->IsDestroying()) return true;
  return false;
}

bool PopupManager::AnyOpenPausingGameplay() const {
  // A popup destroyed without a report stays listed until the next PopupClosed, so dead entries
  // are skipped.
  for (const auto& p : openPopups_)
    if (p && !p->IsDestroying() && p->pausesGameplay) return true;
  return false;
}

void PopupManager::DestroyPopup(BasePopup* popup) {
  if (!popup) {
    engine::Log::Error("PopupManager: DestroyPopup needs a popup");
    return;
  }
  // Reported before the lookup, so the popup leaves the open list even when no entry is found and
  // nothing is destroyed.
  PopupClosed(popup);
  engine::Node* node = popup->GetNode();
  auto entry = popupsDict.find(node->GetName());
  if (entry == popupsDict.end()) {
    for (auto it = popupsDict.begin(); it != popupsDict.end(); ++it)
      if (it->second.Get() == node) {
        entry = it;
        break;
      }
  }
  if (entry == popupsDict.end()) {
    engine::Log::Warning("PopupManager: '" + node->GetName() + "' is not a known popup; nothing destroyed");
    return;
  }
  // Read before the erase, which invalidates the iterator. The entry goes before the node, so the
  // name is already free when destruction starts.
  engine::Node* stored = entry->second.Get();
  popupsDict.erase(entry);
  if (stored) engine::Destroy(stored);
}

void PopupManager::CallWhenActivePopup(BasePopup* popup) { OnPopupChanged.Invoke(popup); }

}  // namespace Nubrix::Framework
