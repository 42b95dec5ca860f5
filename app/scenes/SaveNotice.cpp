/*
 * Shows a single notice above the other canvases, either for a reason given up front or for the
 * first save problem the preferences store reports. AddSaveNotice builds the canvas with its panel
 * hidden; OnUpdate then polls until there is something to say, calls Show, and from then on counts
 * the time until it hides the whole notice.
 */
#include "app/scenes/SaveNotice.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace app {

void SaveNotice::OnUpdate() {
  if (!shown_) {
    const std::string& problem = engine::Prefs::Store().SaveProblem();
    // A given reason wins over the store's problem and appears on the first update.
    if (!reason.empty()) {
      Show(reason);
    } else if (!problem.empty()) {
      Show(problem);
    }
    return;
  }
  // Unscaled time, so the notice also runs out while game time stands still.
  if (GetNode()->ActiveSelf() && (shownFor_ += engine::Time::UnscaledDeltaTime()) >= kShowSeconds)
    GetNode()->SetActive(false);
}

void SaveNotice::Show(const std::string& why) {
  shown_ = true;
  shownFor_ = 0;
  if (title) title->SetText(kTitle);
  // The reason may hold a path from the environment.
  if (detail) detail->SetText(engine::EscapeControls(why));
  for (const auto& child : GetNode()->Children()) child->SetActive(true);
}

SaveNotice* AddSaveNotice(std::string reason) {
  using engine::Node;
  namespace ui = engine::ui;
  Node* root = Node::Create("SaveNotice");
  // The notice has to outlive the change from the loading scene to the game scene.
  engine::DontDestroyOnLoad(root);
  // Far above the popups (10) and the tutorial (20).
  root->AddComponent<ui::Canvas>()->sortingOrder = 1000;
  root->AddComponent<ui::CanvasScaler>()->referenceResolution = {1080, 1920};
  Node* panel = Node::Create("SaveNoticePanel", root);
  panel->AddComponent<ui::Rect>(engine::Vector2{0.5f, 1}, engine::Vector2{0, -120}, engine::Vector2{1040, 200});
  auto* shade = panel->AddComponent<ui::Image>();
  // Opaque: it lies over the HUD's top row (the settings button), which must not show through the text.
  shade->color = {0.1f, 0.05f, 0.05f, 1};
  // Taps pass through to the settings button underneath.
  shade->raycastTarget = false;
  auto label = [](Node* parent, const char* name, float y, float size) {
    Node* node = Node::Create(name, parent);
    node->AddComponent<ui::Rect>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{0, y},
                                 engine::Vector2{1000, size * 1.4f});
    auto* l = node->AddComponent<ui::Label>();
    l->fontSize = size;
    l->raycastTarget = false;
    return l;
  };
  auto* notice = root->AddComponent<SaveNotice>();
  notice->reason = std::move(reason);
  notice->title = label(panel, "Title", 35, 48);
  notice->detail = label(panel, "Detail", -40, 30);
  notice->detail->color = {1, 0.85f, 0.8f, 1};
  // Only the panel is hidden: the root carries the component and must stay active for OnUpdate to
  // run.
  panel->SetActive(false);
  return notice;
}

}  // namespace app
