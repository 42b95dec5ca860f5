#pragma once
// A native ad of the mobile ads client: its assets (icon, ad-choices logo and image textures; headline, advertiser
// and call-to-action texts), the widgets registered with it for view and click tracking, its paid event and destroy.
// Made only by the client (sdk/NativeAdService.h) and handed out through an ad loader (sdk/AdLoader.h).
//
// | call                        | effect                                                                        |
// |-----------------------------|-------------------------------------------------------------------------------|
// | Register*GameObject(node)   | the node counts for views (an impression follows once one is seen) and clicks |
// | Destroy()                   | releases the assets; no impression, click or paid event afterwards            |
// | the last holder lets go     | counted as leaked when Destroy() was never called                             |
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "sdk/MobileAdsTypes.h"
#include "sdk/SdkEvent.h"

namespace sdk {

class AdLoader;
struct NativeAdCounters;

// What a native ad is made of; filled by whoever answers the load (the simulation, or a test).
struct NativeAdAssets {
  std::shared_ptr<const engine::Texture2D> icon;
  std::shared_ptr<const engine::Texture2D> adChoicesLogo;
  std::vector<std::shared_ptr<const engine::Texture2D>> images;
  // A picture may instead come as a way to paint it, run when the ad is first asked for that picture: painting
  // takes milliseconds, most loaded ads are never shown, and a run without a screen reads no pixels. A painted
  // picture replaces the field above (icon, logo) or follows the images given.
  using PaintPicture = std::function<std::shared_ptr<const engine::Texture2D>()>;
  PaintPicture paintIcon;
  PaintPicture paintAdChoicesLogo;
  std::vector<PaintPicture> paintImages;
  std::string headline;
  std::string advertiser;
  std::string callToAction;
  std::int64_t valueMicros = 0;  // what its impression pays
};

class NativeAd : public std::enable_shared_from_this<NativeAd> {
 public:
  ~NativeAd();
  NativeAd(const NativeAd&) = delete;
  NativeAd& operator=(const NativeAd&) = delete;

  // nullptr when the ad has none (or was destroyed).
  const engine::Texture2D* GetIconTexture() const;
  const engine::Texture2D* GetAdChoicesLogoTexture() const;
  std::vector<const engine::Texture2D*> GetImageTextures() const;
  const std::string& GetHeadlineText() const { return assets_.headline; }
  const std::string& GetAdvertiserText() const { return assets_.advertiser; }
  const std::string& GetCallToActionText() const { return assets_.callToAction; }

  // Each returns false (and registers nothing) for a null node or a destroyed ad.
  bool RegisterIconImageGameObject(engine::Node* node) { return Register(node, Widget::Icon); }
  bool RegisterAdChoicesLogoGameObject(engine::Node* node) { return Register(node, Widget::AdChoices); }
  bool RegisterHeadlineTextGameObject(engine::Node* node) { return Register(node, Widget::Headline); }
  bool RegisterAdvertiserTextGameObject(engine::Node* node) { return Register(node, Widget::Advertiser); }
  bool RegisterCallToActionGameObject(engine::Node* node) { return Register(node, Widget::CallToAction); }

  // Raised once, for the ad's impression, inside the frame loop.
  SdkEvent<const AdValueEventArgs&> OnPaidEvent;

  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  bool ImpressionRecorded() const { return impressionRecorded_; }
  // A serial number among the ads of this run, for records and logs.
  std::int64_t Serial() const { return serial_; }
  std::int64_t ValueMicros() const { return assets_.valueMicros; }

  enum class Widget { Icon, AdChoices, Headline, Advertiser, CallToAction };
  // The nodes registered so far that still live.
  std::vector<engine::Node*> RegisteredNodes() const;

 private:
  friend class NativeAdService;
  friend class NativeAdClickArea;
  NativeAd(NativeAdAssets assets, std::weak_ptr<AdLoader> loader, std::shared_ptr<NativeAdCounters> counters,
           std::int64_t serial);
  bool Register(engine::Node* node, Widget widget);
  void Clicked();

  struct Registration {
    Widget widget;
    engine::Ref<engine::Node> node;
  };
  mutable NativeAdAssets assets_;  // the getters paint pictures on first use
  std::weak_ptr<AdLoader> loader_;
  std::shared_ptr<NativeAdCounters> counters_;
  std::vector<Registration> registered_;
  std::int64_t serial_ = 0;
  float seenSeconds_ = 0;
  bool destroyed_ = false;
  bool impressionRecorded_ = false;
};

}  // namespace sdk
