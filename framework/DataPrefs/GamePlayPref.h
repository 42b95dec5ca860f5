#pragma once
// Skins unlocked outside the score rule, and whether the special skin was granted.
#include <cstdint>
#include <vector>

#include "framework/DataPrefs/BasePrefs.h"
#include "engine/Json.h"

namespace Nubrix::Framework {

class GamePlayPref : public BasePrefs {
 public:
  std::vector<std::int32_t> unlockedSkins;
  bool unlockSpecialSkin = false;

  // Adds the level index unless it is already listed.
  void SetUnlockSkinIntoList(std::int32_t id);
  void SetUnlockSpecialSkin() { unlockSpecialSkin = true; }
  bool IsUnlocked(std::int32_t id) const;
  void OnLoad() override {}
};

void to_json(engine::Json& j, const GamePlayPref& p);
void from_json(const engine::Json& j, GamePlayPref& p);

}  // namespace Nubrix::Framework
