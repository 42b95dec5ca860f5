/*
 * Holds one native ad's assets, paints its pictures on first request and ties scene nodes to it.
 * Register puts a click area on a node and has the service watch the ad for its impression; clicks
 * return through Clicked, which has the service notify the loader. Destroy ends this, and an ad
 * released without it is counted as leaked.
 */
#include "sdk/NativeAd.h"

#include "engine/Engine.h"
#include "sdk/AdLoader.h"
#include "sdk/NativeAdService.h"

namespace sdk {

NativeAd::NativeAd(NativeAdAssets assets, std::weak_ptr<AdLoader> loader, std::shared_ptr<NativeAdCounters> counters,
                   std::int64_t serial)
    : assets_(std::move(assets)), loader_(std::move(loader)), counters_(std::move(counters)), serial_(serial) {}

NativeAd::~NativeAd() {
  if (!destroyed_) ++counters_->leaked;
}

namespace {
const engine::Texture2D* PaintedOnce(std::shared_ptr<const engine::Texture2D>& picture,
                                     NativeAdAssets::PaintPicture& paint) {
  // The paint function is dropped after its one run, so later calls return the kept picture.
  if (paint) {
    picture = paint();
    paint = nullptr;
  }
  return picture.get();
}
}  // namespace

const engine::Texture2D* NativeAd::GetIconTexture() const { return PaintedOnce(assets_.icon, assets_.paintIcon); }

const engine::Texture2D* NativeAd::GetAdChoicesLogoTexture() const {
  return PaintedOnce(assets_.adChoicesLogo, assets_.paintAdChoicesLogo);
}

std::vector<const engine::Texture2D*> NativeAd::GetImageTextures() const {
  if (!assets_.paintImages.empty()) {
    for (auto& paint : assets_.paintImages)
      if (paint) assets_.images.push_back(paint());
    // Emptying the list keeps the next call from painting and appending the same images again.
    assets_.paintImages.clear();
  }
  std::vector<const engine::Texture2D*> out;
  out.reserve(assets_.images.size());
  for (const auto& t : assets_.images)
    if (t) out.push_back(t.get());
  return out;
}

bool NativeAd::Register(engine::Node* node, Widget widget) {
  if (!node || destroyed_) return false;
  // Read before the pruning below, which can empty the list: registering the only widget again
  // would otherwise put the ad on watch twice.
  bool watchedBefore = !registered_.empty();
  std::erase_if(registered_, [&](const Registration& r) { return r.widget == widget || !r.node; });
  registered_.push_back({widget, node});
  // One click area per widget node, pointing at the ad registered last.
  auto* area = node->GetComponent<NativeAdClickArea>();
  if (!area) area = node->AddComponent<NativeAdClickArea>();
  // A weak link, so a node left in the scene does not keep the ad alive.
  area->ad = weak_from_this();
  if (!watchedBefore && !impressionRecorded_ && engine::Engine::CurrentOrNull())
    NativeAdService::Current().Watch(shared_from_this());
  return true;
}

std::vector<engine::Node*> NativeAd::RegisteredNodes() const {
  std::vector<engine::Node*> out;
  for (const auto& r : registered_)
    if (r.node) out.push_back(r.node.Get());
  return out;
}

void NativeAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ++counters_->destroyed;
  registered_.clear();
  OnPaidEvent.Clear();
  assets_ = {};
}

void NativeAd::Clicked() {
  if (destroyed_) return;
  ++counters_->clicks;
  if (engine::Engine::CurrentOrNull()) NativeAdService::Current().PostClicked(loader_);
}

}  // namespace sdk
