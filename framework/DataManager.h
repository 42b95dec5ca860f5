#pragma once
// The game record service: loads the record once when made, keeps it in memory, and writes it as
// one JSON text under "dataKey" whenever the game is paused, loses focus or quits.
#include <functional>
#include <string>

#include "framework/DataPrefs/GameData.h"
#include "engine/DateTime.h"
#include "framework/singleton/SingletonDontDestroy.h"

namespace Nubrix::Framework {

class DataManager : public SingletonDontDestroy<DataManager> {
 public:
  // Where an unreadable record is kept so a person can recover it.
  static constexpr const char* kDamagedKey = "dataKey.damaged";

  std::function<void()> OnSave;  // run at the start of every save
  bool isNextDay = false;        // raised by a fresh day record or a new calendar day; never lowered

  void OnCreate() override;
  void LoadData();
  void OnSaveData();
  engine::DateTime GetTimeNow() const;

  Nubrix::Framework::DayPrefs& GetDayPrefs() { return *gameData.dayPrefs; }
  void SetDayPrefs(const Nubrix::Framework::DayPrefs& p) { gameData.dayPrefs = p; }
  Nubrix::Framework::GamePlayPref& GetGamePlayPref() { return *gameData.gamePlayPref; }
  void SetGamePlayPref(const Nubrix::Framework::GamePlayPref& p) { gameData.gamePlayPref = p; }
  const GameData& Data() const { return gameData; }

 protected:
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  void OnAppQuit() override;

 private:
  std::string dataKey = "dataKey";
  GameData gameData;
};

}  // namespace Nubrix::Framework
