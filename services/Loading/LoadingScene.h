#pragma once
// Drives the scene that opens the game: loads the game scene in the background with activation held, fills the
// progress bar over `timeLoading` seconds, then hands over. When the open-game full-screen ad is ready before
// the bar is full, the bar is hurried to full in 2 seconds instead.
//
// | time (scaled)          | what happens                                                              |
// |------------------------|---------------------------------------------------------------------------|
// | 0 - 0.5 s              | waiting; the bar shows its initial fill                                   |
// | 0.5 s                  | background load starts (held); each frame the bar is 0.06 + 0.94 x share  |
// | 0.5 + timeLoading      | the bar is full: hand-over                                                |
// | 2, 4, 6 ... s          | the poll asks whether the ad is ready; ready: hurry (2 s tween, hand-over) |
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

class LoadingScene : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.5f;
  static constexpr float kPollSeconds = 2.0f;
  static constexpr float kHurrySeconds = 2.0f;
  static constexpr float kFirstFill = 0.06f;

  int timeLoading = 3;
  engine::Ref<engine::ui::Image> redGround;
  std::string nameScene;
  std::shared_ptr<engine::AsyncOperation> asyncOperation;
  engine::RoutineHandle routineLoad;

  void OnCreate() override;
  void OnStart() override;

  // Whether the poll found the ad ready and hurried the bar, and when the hand-over was asked for (scaled
  // seconds since the scene started; negative: not yet).
  bool Hurried() const { return hurried_; }
  double HandOverAt() const { return handOverAt_; }

 private:
  engine::Routine FillRedGround();
  engine::Routine RoutineShowAds();
  void ChangeSceneNow();
  void LoadScene();
  void SetFill(float fill);

  bool hurried_ = false;
  double handOverAt_ = -1;
  double startedAt_ = 0;
};
