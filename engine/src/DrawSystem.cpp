#include "engine/DrawSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "KindCache.h"
#include "SmallSort.h"

namespace engine {

DrawContributor::~DrawContributor() {
  if (system_) system_->RemoveContributor(this);
}

DrawSystem::~DrawSystem() {
  for (auto* c : contributors_) c->system_ = nullptr;
}

void DrawSystem::AddContributor(DrawContributor* c) {
  if (!c || c->system_ == this) return;
  if (c->system_) c->system_->RemoveContributor(c);
  c->system_ = this;
  contributors_.push_back(c);
}

void DrawSystem::RemoveContributor(DrawContributor* c) {
  if (!c || c->system_ != this) return;
  c->system_ = nullptr;
  contributors_.erase(std::remove(contributors_.begin(), contributors_.end(), c), contributors_.end());
}

bool DrawSystem::HasContributor(const DrawContributor* c) const { return c && c->system_ == this; }

void DrawSystem::UpdateView() {
  view_.screenWidth = Screen::Width();
  view_.screenHeight = Screen::Height();
  if (Camera* cam = Camera::Main()) {
    view_.hasCamera = true;
    view_.center = cam->GetNode()->Position().XY();
    view_.orthographicSize = cam->orthographicSize;
    view_.rotation = cam->GetNode()->Rotation();
    view_.background = cam->backgroundColor;
  } else {
    view_ = DrawView{false, {}, 5, 0, Color::Black(), view_.screenWidth, view_.screenHeight};
  }
}

void DrawSystem::Build() {
  list_.Clear();
  // A frame nobody sees needs no view either (reading the camera's place is most of such a frame's draw step).
  if (!listEnabled_) return;
  UpdateView();

  // A contributor may unregister itself (or another) while adding commands: walk a snapshot, and skip
  // any that left the list meanwhile.
  contributorScratch_ = contributors_;
  detail::StableSortSmall(contributorScratch_.begin(), contributorScratch_.end(),
                          [](DrawContributor* a, DrawContributor* b) { return a->DrawOrder() < b->DrawOrder(); });
  std::size_t next = 0;
  auto runContributors = [&](bool beneathWorld) {
    for (; next < contributorScratch_.size(); ++next) {
      DrawContributor* c = contributorScratch_[next];
      if (beneathWorld && c->DrawOrder() >= 0) return;
      // Compare pointers only: a contributor freed by an earlier one must not be touched.
      if (std::find(contributors_.begin(), contributors_.end(), c) != contributors_.end()) c->AddCommands(list_);
    }
  };
  runContributors(true);

  // The live renderers in scene order, found again only when the live components changed (in most frames they
  // did not); their sorting orders may change any frame, so they are sorted every frame.
  Engine& engine = Engine::Current();
  if (renderersVersion_ != engine.LiveComponentsVersion()) {
    liveRenderers_.clear();
    for (Component* c : engine.LiveComponents())
      if (auto* r = detail::FastCast<Renderer>(c)) liveRenderers_.push_back(r);
    renderersVersion_ = engine.LiveComponentsVersion();
  }
  rendererScratch_.assign(liveRenderers_.begin(), liveRenderers_.end());
  detail::StableSortSmall(rendererScratch_.begin(), rendererScratch_.end(),
                          [](const Renderer* a, const Renderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (const Renderer* r : rendererScratch_) r->AddDrawCommands(list_);

  // Contributors registered during the world pass wait for the next frame, like everything added mid-step.
  runContributors(false);
}

DrawList& Draw::Current() { return System().List(); }
DrawSystem& Draw::System() { return Engine::Current().System<DrawSystem>(); }

}  // namespace engine
