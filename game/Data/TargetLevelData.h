#pragma once
// One target level: the highest score that unlocks it and the target's art.
#include <cstdint>
#include <vector>

#include "engine/Sprite.h"

class TargetLevelData {
 public:
  std::int32_t level = 0;        // the record whose level is 1 draws from clickSprites
  std::int64_t unlockScore = 0;  // unlocked once the highest score reached is at least this
  engine::Sprite artX1;          // ×1, and any multiplier other than 2 and 4
  engine::Sprite artX2;
  engine::Sprite artX4;
  std::vector<engine::Sprite> clickSprites;  // frames indexed by click state
};
