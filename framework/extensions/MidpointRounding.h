#pragma once
// How a value exactly halfway between two roundings is rounded.

enum class MidpointRounding {
  ToEven,        // 2.5 -> 2, 3.5 -> 4, -2.5 -> -2
  AwayFromZero,  // 2.5 -> 3, 3.5 -> 4, -2.5 -> -3
};
