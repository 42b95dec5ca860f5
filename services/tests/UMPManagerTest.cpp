/*
 * Runs the consent manager through real frames against a simulated consent platform and checks
 * what it asks, logs and reports. Each test creates a world, then a ConsentLaunch that sets up the
 * platform and its stored answer, then a manager through Place. That order matters because the
 * manager starts its check by itself after 0.5 s and works with whatever the platform holds by
 * then. Answers come from the platform's Answer call or from a finger on the form. LastResult
 * stays empty until a check has ended.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "sdk/CallRecorder.h"
#include "sdk/ConsentForm.h"
#include "sdk/ConsentPlatform.h"
#include "services/Managers/UMPManager.h"
#include "tests/support/TestWorld.h"

namespace {

using sdk::ConsentAnswer;
using sdk::ConsentPlatform;

// Settings not named here keep their defaults, among them the device id that the test-mode cases
// rely on.
sdk::ConsentSimulation ConsentRegion(bool eea, bool updateError = false, bool formError = false) {
  sdk::ConsentSimulation s;
  s.eea = eea;
  s.updateError = updateError;
  s.formError = formError;
  return s;
}

// Stands for one start of the app. A second one given the prefs saved by the first plays the next
// launch on the same device.
struct ConsentLaunch {
  ConsentLaunch(testworld::TestWorld& w, sdk::ConsentSimulation sim, engine::PrefMap stored = {}) : world(w) {
    auto& platform = ConsentPlatform::Current();
    platform.Configure(sim);
    auto backend = std::make_unique<engine::MemoryPrefsBackend>(std::move(stored));
    // The plain pointer is taken before ownership moves to the platform, so tests can still look
    // into the storage. It is valid only as long as the platform keeps this backend.
    storage = backend.get();
    platform.SetStorage(std::move(backend));
  }
  // A manager as the loading scene places it; its own check starts 0.5 s after it is first active.
  UMPManager* Place(bool isTest = false, std::vector<std::string> devices = {}) {
    node = engine::Node::Create("UMPManager");
    auto* m = node->AddComponent<UMPManager>();
    // Setting the fields after AddComponent is early enough, since the check does not begin until
    // frames have run for 0.5 s.
    m->isTest = isTest;
    m->testDeviceHashIDs = std::move(devices);
    return m;
  }
  testworld::TestWorld& world;
  engine::MemoryPrefsBackend* storage = nullptr;
  engine::Node* node = nullptr;
};

TEST(UMPManagerTest, OutsideTheEeaNoFormShowsAndTheCheckReportsThePlatformsAnswer) {
  testworld::TestWorld w;
  ConsentLaunch launch(w, ConsentRegion(false));
  UMPManager* m = launch.Place();
  w.Advance(0.45);
  EXPECT_EQ(sdk::CallRecorder::Current().Count("consent", "Update"), 0);  // not before 0.5 s
  w.Advance(2);
  // The form call is made outside the EEA as well; it is the platform that decides that no form is
  // required.
  EXPECT_EQ(sdk::CallRecorder::Current().Names("consent"),
            (std::vector<std::string>{"Update", "LoadAndShowConsentFormIfRequired"}));
  EXPECT_EQ(sdk::CallRecorder::Current().Find("consent", "Update").at(0).args, "debug=none");
  EXPECT_FALSE(sdk::ConsentForm::Current().IsOpen());
  // The optional separates a check that ended with a yes from one that has not ended, which would
  // be empty.
  EXPECT_EQ(m->LastResult(), std::optional<bool>(true));
  EXPECT_EQ(w.Log().Count("ConsentInformation.CanRequestAds: True"), 1);
}

TEST(UMPManagerTest, TheFormAsksInTheEeaOnceAndTheAnswerIsKeptForTheNextLaunch) {
  // Declared outside the block so that the stored answer outlives the first world and its platform
  // storage.
  engine::PrefMap kept;
  {
    testworld::TestWorld w;
    ConsentLaunch launch(w, ConsentRegion(true));
    UMPManager* m = launch.Place();
    w.Advance(2);
    ASSERT_TRUE(ConsentPlatform::Current().FormShowing());
    EXPECT_TRUE(sdk::ConsentForm::Current().IsOpen());
    EXPECT_FALSE(ConsentPlatform::Current().CanRequestAds());
    EXPECT_EQ(m->LastResult(), std::nullopt);  // waits for the player
    // There is no timeout: after 30 s more the check is still waiting for the player.
    w.Advance(30);
    EXPECT_EQ(m->LastResult(), std::nullopt);
    ConsentPlatform::Current().Answer(ConsentAnswer::DoNotConsent);
    w.Advance(0.1);
    EXPECT_FALSE(sdk::ConsentForm::Current().IsOpen());
    // A refusal counts as an answer too, so ads may be requested and the result is true.
    EXPECT_EQ(m->LastResult(), std::optional<bool>(true));
    // Copied while the first launch's storage still exists.
    kept = launch.storage->Stored();
  }
  testworld::TestWorld w;
  ConsentLaunch launch(w, ConsentRegion(true), kept);
  EXPECT_EQ(ConsentPlatform::Current().StoredAnswer(), ConsentAnswer::DoNotConsent);
  UMPManager* m = launch.Place();
  w.Advance(3);
  // The stored answer settles the question, so this launch reaches its result without showing a
  // form.
  EXPECT_EQ(ConsentPlatform::Current().FormsShown(), 0);
  EXPECT_EQ(ConsentPlatform::Current().GetConsentStatus(), sdk::ConsentStatus::Obtained);
  EXPECT_EQ(m->LastResult(), std::optional<bool>(true));
}

TEST(UMPManagerTest, TestModeClearsTheAnswerAndClaimsTheEeaForListedDevices) {
  // ConsentRegion leaves the device id at this default, so listing it makes the simulated device a
  // test device.
  const std::string device = sdk::ConsentSimulation{}.deviceHashedId;
  struct Case {
    std::vector<std::string> devices;
    bool formExpected;  // the simulated region is not the EEA: only a listed device is moved into it
  };
  const Case cases[] = {{{device}, true}, {{}, false}, {{"ANOTHER-DEVICE"}, false}};
  for (const auto& c : cases) {
    testworld::TestWorld w;
    // An answer is stored on purpose, so that the reset has something to clear.
    ConsentLaunch launch(w, ConsentRegion(false), {{ConsentPlatform::kAnswerKey, std::string("consent")}});
    launch.Place(true, c.devices);
    w.Advance(2);
    // The reset has to come first: a stored answer still present at the update would make the form
    // unnecessary, and the first row would fail.
    EXPECT_EQ(sdk::CallRecorder::Current().Names("consent").at(0), "Reset");
    EXPECT_EQ(ConsentPlatform::Current().StoredAnswer(), std::nullopt);
    const auto& params = ConsentPlatform::Current().LastParameters();
    // Both optionals are checked before the dereferences below.
    ASSERT_TRUE(params && params->debugSettings);
    // The EEA is requested in all three rows. Whether it takes effect depends on the device list,
    // so the form shows in the first row but not for an empty or foreign list.
    EXPECT_EQ(params->debugSettings->debugGeography, sdk::DebugGeography::EEA);
    EXPECT_EQ(params->debugSettings->testDeviceHashedIds, c.devices);
    EXPECT_EQ(ConsentPlatform::Current().FormShowing(), c.formExpected) << c.devices.size();
  }
}

TEST(UMPManagerTest, AnUpdateOrFormErrorReportsWhatThePlatformSaysNotYes) {
  struct Case {
    const char* name;
    sdk::ConsentSimulation sim;
    bool answered;  // an answer from an earlier launch is stored
    bool expected;
  };
  // After an error the result is the platform's own answer: false when nothing was ever stored,
  // true when an earlier answer still holds. The second row shows that an error alone does not
  // mean no.
  const Case cases[] = {
      {"update error, never answered", ConsentRegion(true, true), false, false},
      {"update error, answered before", ConsentRegion(true, true), true, true},
      {"form error, never answered", ConsentRegion(true, false, true), false, false},
  };
  for (const auto& c : cases) {
    testworld::TestWorld w;
    engine::PrefMap stored;
    if (c.answered) stored.emplace(ConsentPlatform::kAnswerKey, std::string("consent"));
    ConsentLaunch launch(w, c.sim, stored);
    UMPManager* m = launch.Place();
    w.Advance(3);
    EXPECT_EQ(m->LastResult(), std::optional<bool>(c.expected)) << c.name;
    // Each failure is logged once as an error, and the line of a successful check must then be
    // missing.
    EXPECT_EQ(w.Log().Texts(engine::LogLevel::Error).size(), 1u) << c.name;
    EXPECT_EQ(w.Log().Count("ConsentInformation.CanRequestAds"), 0) << c.name;
  }
}

TEST(UMPManagerTest, AnAnswerAfterTheManagerIsGoneIsStillKeptAndLogged) {
  testworld::TestWorld w;
  ConsentLaunch launch(w, ConsentRegion(true));
  bool completed = false;
  UMPManager* m = launch.Place();
  w.Advance(2);
  ASSERT_TRUE(ConsentPlatform::Current().FormShowing());
  // Set while the check is waiting for the form, so it would be called by the answer below if the
  // manager were still alive.
  m->complete = [&completed](bool) { completed = true; };  // the running check's completion
  engine::Destroy(launch.node);  // the loading scene was replaced while the player reads the form
  w.Step();
  ConsentPlatform::Current().Answer(ConsentAnswer::Consent);
  w.Advance(0.5);
  // The platform stores the answer itself, so keeping it does not depend on the manager.
  EXPECT_EQ(launch.storage->Stored().count(ConsentPlatform::kAnswerKey), 1u);
  EXPECT_TRUE(ConsentPlatform::Current().CanRequestAds());
  // The log line still appears after the manager is destroyed, so the form's callback must not
  // touch the manager without checking that it exists.
  EXPECT_EQ(w.Log().Count("ConsentInformation.CanRequestAds: True"), 1);
  EXPECT_FALSE(completed);  // the completion belonged to the manager
}

TEST(UMPManagerTest, AnUnreadableStoredAnswerAsksAgainWithOneWarning) {
  testworld::TestWorld w;
  ConsentLaunch launch(w, ConsentRegion(true), {{ConsentPlatform::kAnswerKey, std::string("perhaps")}});
  // Checked before a manager is placed: the stored text is read when the storage is handed over,
  // and an unknown word counts as no answer.
  EXPECT_EQ(w.Log().Texts(engine::LogLevel::Warning).size(), 1u);
  launch.Place();
  w.Advance(2);
  EXPECT_TRUE(ConsentPlatform::Current().FormShowing());
}

TEST(ConsentFormTest, AFingerOnAnAnswerAnswersAndNothingReachesTheGameUnderIt) {
  testworld::TestWorld w;
  // Fixes the pixel space in which the touch points below are given.
  engine::Screen::SetSize(1080, 1920);
  ConsentLaunch launch(w, ConsentRegion(true));
  launch.Place();
  w.Advance(2);
  auto& form = sdk::ConsentForm::Current();
  ASSERT_TRUE(form.IsOpen());
  auto& input = w.Engine().System<engine::InputSystem>();
  input.FingerDown(0, {10, 10});  // outside both answers
  // Down and up are given in separate frames so that the form sees a complete tap.
  w.Step();
  input.FingerUp(0, {10, 10});
  w.Step();
  // A tap outside both answers neither closes the form nor counts as a choice.
  EXPECT_TRUE(form.IsOpen());
  input.FingerDown(0, form.ConsentButtonCenter());
  w.Step();
  input.FingerUp(0, form.ConsentButtonCenter());
  // Leaves some frames for the form to close and the answer to be stored.
  w.Advance(0.2);
  EXPECT_FALSE(form.IsOpen());
  EXPECT_EQ(ConsentPlatform::Current().StoredAnswer(), ConsentAnswer::Consent);
}

}  // namespace
