#pragma once
// Names of the four score keys in the preference store.

class Const {
 public:
  static constexpr const char* TOTAL_SCORE = "TotalScore";
  static constexpr const char* MAX_SCORE_REACHED = "MaxScoreReached";
  static constexpr const char* SCORE_PER_CLICK = "ScorePerClick";
  static constexpr const char* SCORE_PER_SECOND = "ScorePerSecond";
};
