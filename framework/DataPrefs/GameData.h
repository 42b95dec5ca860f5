#pragma once
// The structured game record: the day counter and the game-play part. A new record has neither.
#include <optional>
#include <string>

#include "framework/DataPrefs/DayPrefs.h"
#include "framework/DataPrefs/GamePlayPref.h"

namespace Nubrix::Framework {

class GameData {
 public:
  std::optional<DayPrefs> dayPrefs;
  std::optional<GamePlayPref> gamePlayPref;

  // Makes missing parts, then lets each part prepare itself.
  void LoadData();
  void OnSave();

  // Compact JSON, keys in field order.
  std::string ToJsonText() const;
  // The record in `text`, or nothing with the reason when it is not a valid record.
  static std::optional<GameData> FromJsonText(const std::string& text, std::string* error = nullptr);

 private:
  void OnLoad();
};

}  // namespace Nubrix::Framework
