// A launch as every front end makes it: the loading scene first, the persistent services made there, then the
// game scene, which keeps those same services (the consent manager alone goes with the loading scene).
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/GameScene.h"
#include "app/scenes/SceneNames.h"
#include "app/tests/GameWorld.h"
#include "framework/DataManager.h"
#include "game/Managers/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/Popup/PopupNative.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "services/Managers/AdmobAdsManager.h"
#include "services/Managers/AdsManager.h"
#include "services/Managers/FirebaseManager.h"
#include "services/Managers/MaxAdsManager.h"
#include "services/Managers/RemoteConfig.h"
#include "services/Managers/UMPManager.h"
#include "tests/support/TestWorld.h"

namespace {

struct Services {
  const void* data = nullptr;
  const void* ads = nullptr;
  const void* max = nullptr;
  const void* admob = nullptr;
  const void* firebase = nullptr;
  const void* natives = nullptr;
  const void* audio = nullptr;

  static Services Now() {
    Services s;
    if (Nubrix::Framework::DataManager::Exists()) s.data = Nubrix::Framework::DataManager::Instance();
    if (AdsManager::Exists()) s.ads = AdsManager::Instance();
    if (MaxAdsManager::Exists()) s.max = MaxAdsManager::Instance();
    if (AdmobAdsManager::Exists()) s.admob = AdmobAdsManager::Instance();
    if (FirebaseManager::Exists()) s.firebase = FirebaseManager::Instance();
    s.natives = Orvane::Google::NativeAds::OrvaneNativeAdsManager::Instance.Get();
    s.audio = AudioManager::Instance.Get();
    return s;
  }
  bool operator==(const Services&) const = default;
};

TEST(LaunchTest, TheLoadingSceneComesFirstAndItsServicesLiveOnInTheGameScene) {
  testworld::TestWorld w;
  w.Engine().SetAssetDir(apptest::GameAssetDir());
  std::string error;
  ASSERT_TRUE(app::RegisterGame(w.Engine(), &error)) << error;
  ASSERT_TRUE(app::StartScene(w.Engine(), "game"));
  w.Step();
  EXPECT_EQ(w.Engine().ActiveScene().Name(), app::names::kLoadingSceneName);
  const Services loading = Services::Now();
  for (const void* service :
       {loading.data, loading.ads, loading.max, loading.admob, loading.firebase, loading.natives, loading.audio})
    EXPECT_NE(service, nullptr);
  EXPECT_TRUE(UMPManager::Instance);
  EXPECT_FALSE(GameManager::Instance);

  // 0.5 s, then the bar's 3 s (assets/data/loading.json); no open-game ad is found ready before the bar is full.
  w.Advance(3.4);
  EXPECT_EQ(w.Engine().ActiveScene().Name(), app::names::kLoadingSceneName);
  w.Advance(0.2);
  EXPECT_EQ(w.Engine().ActiveScene().Name(), app::names::kGameScene);
  EXPECT_TRUE(GameManager::Instance);
  EXPECT_TRUE(Services::Now() == loading);
  EXPECT_FALSE(UMPManager::Instance);  // a scene component: its one check is done
  // The game scene's first start in this launch used the once-per-launch flag: the popup and the armed app-open ad.
  EXPECT_FALSE(RemoteConfig::openGame);
  EXPECT_TRUE(PopupNative::Instance);
  EXPECT_TRUE(AdmobAdsManager::Instance()->ActiveForeground);
}

}  // namespace
