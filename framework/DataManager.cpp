/*
 * Ties the game record to the preference store. OnCreate reads and prepares the record, and the
 * pause, focus and quit hooks share OnSaveData, which turns the record in memory back into text.
 */
#include "framework/DataManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Nubrix::Framework {

void DataManager::OnCreate() {
  // The base set-up comes first because loading reaches this object again through
  // DataManager::Instance().
  SingletonDontDestroy<DataManager>::OnCreate();
  LoadData();
}

void DataManager::LoadData() {
  std::string text = engine::Prefs::GetString(dataKey, "");
  std::optional<GameData> record;
  if (!text.empty()) {
    std::string why;
    record = GameData::FromJsonText(text, &why);
    if (!record) {
      // Start fresh, but keep the unreadable text: it may still hold a player's progress.
      engine::Prefs::SetString(kDamagedKey, text);
      engine::Log::Warning("The saved game record under \"" + dataKey + "\" is unreadable (" + why +
                           "); starting a fresh record. The old text is kept under \"" + kDamagedKey + "\".");
    }
  }
  gameData = record ? std::move(*record) : GameData{};
  gameData.LoadData();
}

void DataManager::OnSaveData() {
  // The callback runs before the record is serialized, so changes it makes to the record are in
  // the text written below.
  if (OnSave) OnSave();
  gameData.OnSave();
  engine::Prefs::SetString(dataKey, gameData.ToJsonText());
  engine::Prefs::Save();
}

engine::DateTime DataManager::GetTimeNow() const { return engine::Time::Now(); }

void DataManager::OnAppPause(bool paused) {
  if (paused) OnSaveData();
}

void DataManager::OnAppFocus(bool focused) {
  if (!focused) OnSaveData();
}

void DataManager::OnAppQuit() { OnSaveData(); }

}  // namespace Nubrix::Framework
