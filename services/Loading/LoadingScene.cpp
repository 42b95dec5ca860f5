/*
 * Runs two routines side by side from OnStart: one loads the next scene and fills the bar, the
 * other polls for a ready ad. Both paths end in LoadScene, which lets the held load activate. The
 * operation is a member, so it survives when the hurry path stops the filling routine.
 */
#include "services/Loading/LoadingScene.h"

#include <algorithm>

#include "engine/ui/UiTweens.h"
#include "services/Managers/AdmobAdsManager.h"
#include "services/Managers/RemoteConfig.h"

void LoadingScene::OnCreate() { engine::Application::SetNeverSleep(true); }

void LoadingScene::OnStart() {
  engine::Application::SetTargetFrameRate(60);
  startedAt_ = engine::Time::TimeSinceStart();
  routineLoad = StartRoutine(FillRedGround());
  StartRoutine(RoutineShowAds());
}

void LoadingScene::SetFill(float fill) {
  if (redGround) redGround->SetFillAmount(fill);
}

engine::Routine LoadingScene::FillRedGround() {
  co_await engine::Wait(kStartDelay);
  asyncOperation = engine::SceneManager::LoadSceneAsync(nameScene);
  if (!asyncOperation) co_return;
  asyncOperation->allowSceneActivation = false;
  float elapsed = 0;
  // A timeLoading of zero or less counts as one second, which also keeps the division below valid.
  const float total = static_cast<float>(std::max(1, timeLoading));
  // With activation held the load never finishes before the hand-over; the new scene then ends this routine.
  while (!asyncOperation->IsDone()) {
    if (elapsed < total) {
      elapsed += engine::Time::DeltaTime();
      // Halfway through 3 seconds the bar stands at 0.06 + 0.94 x 0.5 = 0.53.
      const float fill = kFirstFill + (1 - kFirstFill) * std::clamp(elapsed / total, 0.0f, 1.0f);
      SetFill(fill);
      if (fill >= 1) LoadScene();
    }
    co_await engine::NextFrame();
  }
}

engine::Routine LoadingScene::RoutineShowAds() {
  while (true) {
    co_await engine::Wait(kPollSeconds);
    AdmobAdsManager* admob = AdmobAdsManager::Instance();
    const bool ready = RemoteConfig::enable_inter_or_appopen ? admob->HasInterNoVideo() : admob->HasAppOpenAd();
    if (ready) {
      ChangeSceneNow();
      co_return;
    }
  }
}

void LoadingScene::ChangeSceneNow() {
  hurried_ = true;
  if (routineLoad) {
    // Left running, the fill routine would overwrite the tween's value each frame.
    StopRoutine(routineLoad);
    routineLoad = {};
  }
  const float from = redGround ? redGround->FillAmount() : 1.0f;
  if (!redGround) {
    LoadScene();
    return;
  }
  redGround->SetFillAmount(from);
  engine::tween::FillTo(redGround.Get(), 1.0f, kHurrySeconds)->OnComplete([this] { LoadScene(); });
}

void LoadingScene::LoadScene() {
  // Both paths can get here, so only the first request sets the time.
  if (handOverAt_ < 0) handOverAt_ = engine::Time::TimeSinceStart() - startedAt_;
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}
