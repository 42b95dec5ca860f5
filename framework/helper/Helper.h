#pragma once
// The framework's toolbox: shared waits, timer texts, weighted draws, typewriter text, calendar arithmetic,
// digit splitting and a few scene and texture utilities. All static; main thread only.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/Tween.h"

namespace engine {
class Node;
namespace ui {
class Label;
}
}  // namespace engine

namespace Nubrix::Framework {

class Helper {
 public:
  Helper() = delete;

  // --- waits
  // One shared instruction per exact duration, made on first use and kept for the whole run, so routines that
  // wait often do not make a new one each time. A duration that is not a number is refused with one error line
  // and the zero wait is given (it ends at the next frame) rather than a wait that never ends.
  static const engine::WaitForSeconds& Wait(float time);          // game (scaled) time
  static const engine::WaitForSeconds& WaitRealTime(float time);  // real time

  // --- timer texts
  // Every number has at least two digits, with a minus sign in front when negative ("-01:00:00"). Divisions
  // truncate toward zero and remainders keep the sign of `secs`; hours do not wrap at 24. The long form is used
  // from one hour on in either direction (secs <= -3600 or secs >= 3600).
  //
  // | call                           | long form   | short form |
  // |--------------------------------|-------------|------------|
  // | FormatTimer                    | "01:02:05"  | "00:59"    |
  // | FormatTimerChar                | "01h02m05s" | "00m59s"   |
  // | FormatTimerChar_ToMinutes      | "01h02m"    | "00m"      |
  // | FormatTimerChar_HourAndMinutes | "01h02m"    | "00h00m"   |
  // | FormatTimer_ToDay              | "01d:01h" (days, hours) in both cases |
  static std::string FormatTimer(int secs);
  static std::string FormatTimerChar(int secs);
  static std::string FormatTimerChar_ToMinutes(int secs);
  static std::string FormatTimerChar_HourAndMinutes(int secs);
  static std::string FormatTimer_ToDay(int secs);

  // --- random
  // A pair is {value, weight}. Picks a value with probability weight / total and returns it truncated to an
  // integer. The caller's list is not changed. A weight of 0 is never picked, except the first pair, which is
  // also the fallback when the draw lands exactly on the total. A weight below 0 or not a number counts as 0,
  // with one error line. An empty list gives 0 with one error line.
  static int RandomSystem(const std::vector<std::pair<float, float>>& lstRate);
  // True when a draw d of 0..99 (0..999) is <= rate: rate 0 succeeds once in 100, 99 (999) or more always,
  // a negative rate never.
  static bool RandomResult_100Percent(int rate);
  static bool RandomResult_1000(int rate);
  // Fisher–Yates with the helper's own generator (seeded from the clock). Any container with size() and
  // operator[] works; fewer than 2 elements stay as they are.
  template <class List>
  static void Shuffle(List& list);
  // Makes later shuffles repeatable (tests, replays).
  static void SeedShuffle(std::uint32_t seed) { rng.seed(seed); }
  // A random direction times a radius drawn from innerRadius..outerRadius (engine random source).
  static engine::Vector2 GetRandomPos(float innerRadius, float outerRadius);
  static engine::Vector3 GetRandomPos3D(float innerRadius, float outerRadius);

  // --- text
  // Every byte that is not an ASCII letter, digit or '-' becomes '-'; the length in bytes is unchanged. A
  // character written with several bytes in UTF-8 (é, emoji ...) therefore becomes as many '-' as it has bytes.
  static std::string RemoveSpecialCharacter(std::string_view text);
  // Typewriter effect: empties the label, then shows ever more of `context` over length × speed seconds with
  // the default easing, on real time when ignoreTimeScale is set. The length counts characters, not bytes, so a
  // UTF-8 character is never shown cut in half. The tween dies with the label. A null label or an empty
  // context gives nullptr and changes nothing.
  static std::shared_ptr<engine::tween::ValueTween<int>> DoText(engine::ui::Label* label, std::string_view context,
                                                                float speed, bool ignoreTimeScale);

  // --- time
  // Whole seconds from preTime to curTime (negative when curTime is earlier), fractions dropped. Results beyond
  // the int range saturate at its ends.
  static int GetSecondFromTime(engine::DateTime preTime, engine::DateTime curTime);
  static int GetSecondFromTimeSpan(engine::TimeSpan timeSpan);
  static engine::TimeSpan GetTimeSpanFromSecond(int second);
  // The weekday (0–6) of day 1 when day `currentDay` falls on `currentDayInWeek`: steps back currentDay − 1
  // days, wrapping from below 0 to 6. currentDay 1 or less gives currentDayInWeek unchanged.
  static int GetStartDayInWeek(int currentDay, int currentDayInWeek);
  // Seconds left to the next midnight (86400 at midnight itself).
  static int GetTheRestOfTheDay(engine::DateTime curTime);

  // --- numbers
  // Base-100 digits, most significant first: 12345 gives [1, 23, 45]; 0 or less gives []. The result is one
  // shared list, cleared and refilled by every call: copy it to keep it.
  static const std::list<int>& SplitNumber2(int number);
  // 2415 gives type 2, status 4, right 1, bottom 5.
  static void GemDetail(int gem, int& type, int& status, int& right, int& bottom);

  // --- scene and graphics
  // The rotation looking from positionA toward positionB with the world's up direction (identity when the two
  // points are the same).
  static engine::Quaternion GetQuaternionFromDirection(engine::Vector3 positionA, engine::Vector3 positionB);
  // Every descendant, depth first (each child followed by its own descendants), the parent itself excluded;
  // empty for nullptr.
  static std::vector<engine::Node*> GetAllTransforms(const engine::Node* parent);
  // A readable copy of `source`, made by drawing it into a temporary render target and reading that back, so it
  // works for textures whose processor-side copy is gone. The previously active target is active again after.
  static engine::Texture2D GetTextureReadable(const engine::Texture2D& source);
  // A new blank texture of the same size, RGBA32 without mip levels; the pixels are not copied.
  static engine::Texture2D ToTexture2D(const engine::Texture& texture);
  // Kept for callers that clear a console; the engine's log has nothing to clear.
  static void ClearLog();

 private:
  static std::mt19937 rng;
  static std::map<float, engine::WaitForSeconds> dicWait;
  static std::map<float, engine::WaitForSeconds> dicWaitRealTime;
  static std::list<int> stack;
};

template <class List>
void Helper::Shuffle(List& list) {
  for (auto n = static_cast<std::int64_t>(list.size()); n > 1; --n) {
    std::uniform_int_distribution<std::int64_t> pick(0, n - 1);
    const std::int64_t k = pick(rng);
    using std::swap;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
  }
}

}  // namespace Nubrix::Framework
