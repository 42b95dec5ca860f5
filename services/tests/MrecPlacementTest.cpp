// The MREC placement and its arithmetic.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "services/Managers/MRectUtils.h"
#include "services/Managers/RemoteConfig.h"
#include "services/Managers/ShowMrect.h"
#include "services/tests/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;
using adstest::kMRecUnit;

// Plain pointers to the parts of one placement screen. The struct owns none of them, so they must
// not be used after their nodes are gone.
struct Screen {
  engine::Node* canvas = nullptr;
  engine::ui::Rect* place = nullptr;
  engine::Node* native = nullptr;
  ShowMrect* mrect = nullptr;
};

// A screen (inactive) under a canvas scaled from 1080 × 1920, with the placement on it.
Screen MakeScreen(float placeY) {
  Screen s;
  s.canvas = engine::Node::Create("Canvas");
  s.canvas->AddComponent<engine::ui::Canvas>();
  s.canvas->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = {1080, 1920};
  engine::Node* screen = engine::Node::Create("Screen", s.canvas);
  // Switched off before ShowMrect is added, so that its enabling code first runs when a test
  // activates the screen. By then both of its fields are set.
  screen->SetActive(false);
  engine::Node* place = engine::Node::Create("Place", screen);
  s.place = place->AddComponent<engine::ui::Rect>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{0, placeY},
                                                  engine::Vector2{825, 688});
  s.native = engine::Node::Create("Native", screen);
  s.mrect = screen->AddComponent<ShowMrect>();
  s.mrect->visualAdsPlace = s.place;
  s.mrect->adsNative = s.native;
  return s;
}

// The remote flags are static and shared by all tests, so they are reset before and after each
// one. A flag turned off in one test cannot leak into the next.
struct MrecPlacementTest : ::testing::Test {
  void SetUp() override { RemoteConfig::ResetToDefaults(); }
  void TearDown() override { RemoteConfig::ResetToDefaults(); }
};

TEST_F(MrecPlacementTest, PositionFromTheRectanglesAnchoredY) {
  struct Case {
    int w, h;
    float density, reference, anchoredY;
    float x, y;
  };
  // In the first row the screen is 1080 / 2.75 = 392.73 units wide, so x = (392.73 - 300) / 2 =
  // 46.36 and y = (960 + 200) / 2.75 = 421.82. In the second the canvas scale is 2400 / 1920 =
  // 1.25, so y = (1200 - 150 x 1.25) / 3 = 337.5 and x = (360 - 300) / 2 = 30.
  const Case cases[] = {{1080, 1920, 2.75f, 1920, -200, 46.3636f, 421.8182f},
                        {1080, 2400, 3.0f, 1920, 150, 30, 337.5f}};
  for (const Case& c : cases) {
    testworld::TestWorld world;
    engine::Screen::SetSize(c.w, c.h);
    // A density of 1 corresponds to 160 dpi, and GetDPI gives back the density factor: 2.75 here,
    // not 440.
    engine::Screen::SetDpi(c.density * 160);
    engine::Node* canvas = engine::Node::Create("Canvas");
    auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1080, c.reference};
    auto* rect = engine::Node::Create("Place", canvas)->AddComponent<engine::ui::Rect>();
    rect->anchoredPosition = {0, c.anchoredY};
    EXPECT_FLOAT_EQ(MRectUtils::GetDPI(), c.density);
    engine::Vector2 pos = MRectUtils::GetMRecPosFromUI(rect, scaler);
    EXPECT_NEAR(pos.x, c.x, 1e-3f);
    EXPECT_NEAR(pos.y, c.y, 1e-3f);
    rect->anchoredPosition.x = 333;  // sideways: the MREC stays centred
    EXPECT_NEAR(MRectUtils::GetMRecPosFromUI(rect, scaler).x, c.x, 1e-3f);
  }
}

TEST_F(MrecPlacementTest, EnablingShowsTheMrecAtItsPlaceAndDisablingHidesIt) {
  AdsWorld w;
  engine::Screen::SetSize(1080, 1920);
  engine::Screen::SetDpi(2.75f * 160);
  Screen s = MakeScreen(-200);
  // Turned on beforehand, so that finding it off later proves ShowMrect switched it off.
  s.native->SetActive(true);
  s.mrect->GetNode()->SetActive(true);
  w.Step();
  EXPECT_FALSE(s.native->ActiveSelf()) << "the flag's default shows the MREC, not the native view";
  EXPECT_TRUE(w.mediation.IsMRecShown(kMRecUnit));
  // The same screen and offset as the first row of the table above, now passed through the whole
  // path from the component to the mediation.
  EXPECT_NEAR(w.mediation.MRecPosition(kMRecUnit).x, 46.3636f, 1e-3f);
  EXPECT_NEAR(w.mediation.MRecPosition(kMRecUnit).y, 421.8182f, 1e-3f);
  s.mrect->GetNode()->SetActive(false);
  w.Step();
  EXPECT_FALSE(w.mediation.IsMRecShown(kMRecUnit));
}

TEST_F(MrecPlacementTest, WithTheFlagOffTheNativeViewShowsAndTheMrecNever) {
  AdsWorld w;
  // Must be changed before the screen is activated, since the choice between the two views is made
  // on enabling.
  RemoteConfig::enable_mrec_or_native = false;
  Screen s = MakeScreen(0);
  s.native->SetActive(false);
  // Without an MREC already on screen, the hiding checked at the end would prove nothing.
  w.max->ShowMRec();  // shown by someone else before
  w.Step();
  s.mrect->GetNode()->SetActive(true);
  w.Step();
  EXPECT_TRUE(s.native->ActiveSelf());
  // Counted after enabling, so the comparison below covers what disabling does.
  const int shows = sdk::CallRecorder::Current().Count("mediation", "ShowMRec");
  s.mrect->GetNode()->SetActive(false);
  w.Step();
  EXPECT_FALSE(w.mediation.IsMRecShown(kMRecUnit)) << "disabling hides it whatever the flag";
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "ShowMRec"), shows);
}

TEST_F(MrecPlacementTest, InTestModeThePositionIsSetButNothingShows) {
  AdsWorld w;
  // Test mode holds back the showing but not the placement, so the position can still be read from
  // the mediation.
  w.ads->isTest = true;
  engine::Screen::SetSize(1080, 2400);
  engine::Screen::SetDpi(3.0f * 160);
  Screen s = MakeScreen(150);
  s.mrect->GetNode()->SetActive(true);
  w.Step();
  EXPECT_FALSE(w.mediation.IsMRecShown(kMRecUnit));
  // These are the numbers of the second row of the table above.
  EXPECT_NEAR(w.mediation.MRecPosition(kMRecUnit).x, 30, 1e-3f);
  EXPECT_NEAR(w.mediation.MRecPosition(kMRecUnit).y, 337.5f, 1e-3f);
}

}  // namespace
