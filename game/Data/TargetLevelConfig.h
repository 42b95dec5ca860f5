#pragma once
// The target level list; positions in it are the level indices used for selection and unlocked skins.
#include <vector>

#include "game/Data/TargetLevelData.h"

class TargetLevelConfig {
 public:
  std::vector<TargetLevelData> levels;
};
