/*
 * Implements a set of mostly independent static utilities around four pieces of shared state: two
 * wait caches, a shuffle generator and one digit list. The timer texts all go through the same
 * split into hours, minutes and seconds, then through a two-digit formatter. Weighted picks and
 * random positions draw from the engine's random source, while only shuffling uses the generator
 * defined here. Float and 64-bit results are clamped before they become int, because an
 * out-of-range conversion would not give a usable number.
 */
#include "framework/helper/Helper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/ui/Label.h"

namespace Nubrix::Framework {

// The cast keeps the low 32 bits of the clock count. Reseeding through SeedShuffle changes
// shuffles only; RandomSystem and the position draws do not read this generator.
std::mt19937 Helper::rng{static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())};
// Scaled and real-time waits need separate maps because the key holds only the duration. Entries
// are never erased and map nodes do not move, so the references handed out stay valid as more
// durations are added.
std::map<float, engine::WaitForSeconds> Helper::dicWait;
std::map<float, engine::WaitForSeconds> Helper::dicWaitRealTime;
std::list<int> Helper::stack;

namespace {

// NaN would break the map's ordering (and a NaN wait would never end).
const engine::WaitForSeconds& CachedWait(std::map<float, engine::WaitForSeconds>& cache, float time, bool realtime,
                                         const char* name) {
  if (std::isnan(time)) {
    engine::Log::Error(std::string("Helper.") + name + ": the duration is not a number; the zero wait is used");
    // From here on the call shares the cache entry of an ordinary zero wait.
    time = 0;
  }
  // The match is on the exact float, so durations computed with slightly different rounding each
  // get their own entry.
  auto it = cache.find(time);
  if (it == cache.end()) it = cache.emplace(time, engine::WaitForSeconds{time, realtime}).first;
  return it->second;
}

// "{0:00}": at least two digits, the minus sign in front.
std::string Two(int value) {
  // Widened first because negating the smallest int would overflow.
  const long long v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return v < 0 ? "-" + digits : digits;
}

// Tests both ends instead of taking an absolute value, which would overflow for the smallest int.
bool AtLeastOneHour(int secs) { return secs <= -3600 || secs >= 3600; }

// 3725 splits into 1, 2 and 5. With -3725 each part carries the sign, so FormatTimer gives
// "-01:-02:-05".
int Hours(int secs) { return secs / 3600; }
int Minutes(int secs) { return secs % 3600 / 60; }
int Seconds(int secs) { return secs % 3600 % 60; }

int SaturateToInt(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Casting a float outside the int range is undefined, so the ends are handled first. The bound is
// 2^31 because the largest int has no exact float form. 2.9 gives 2 and -2.9 gives -2.
int TruncateToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Byte offsets where each UTF-8 character starts, plus the end: the typewriter cuts only there.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  // Continuation bytes have the form 10xxxxxx and are skipped. "é!" takes three bytes and gives 0,
  // 2 and the end offset 3.
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

}  // namespace

// ---------------------------------------------------------------- waits

const engine::WaitForSeconds& Helper::Wait(float time) { return CachedWait(dicWait, time, false, "Wait"); }

const engine::WaitForSeconds& Helper::WaitRealTime(float time) {
  return CachedWait(dicWaitRealTime, time, true, "WaitRealTime");
}

// ---------------------------------------------------------------- timer texts

std::string Helper::FormatTimer(int secs) {
  if (AtLeastOneHour(secs)) return Two(Hours(secs)) + ":" + Two(Minutes(secs)) + ":" + Two(Seconds(secs));
  return Two(Minutes(secs)) + ":" + Two(Seconds(secs));
}

std::string Helper::FormatTimerChar(int secs) {
  if (AtLeastOneHour(secs)) return Two(Hours(secs)) + "h" + Two(Minutes(secs)) + "m" + Two(Seconds(secs)) + "s";
  return Two(Minutes(secs)) + "m" + Two(Seconds(secs)) + "s";
}

std::string Helper::FormatTimerChar_ToMinutes(int secs) {
  if (AtLeastOneHour(secs)) return Two(Hours(secs)) + "h" + Two(Minutes(secs)) + "m";
  return Two(Minutes(secs)) + "m";
}

std::string Helper::FormatTimerChar_HourAndMinutes(int secs) {
  return Two(Hours(secs)) + "h" + Two(Minutes(secs)) + "m";
}

// 90000 seconds is one day with 3600 left over, giving "01d:01h"; the minutes and seconds are
// dropped.
std::string Helper::FormatTimer_ToDay(int secs) { return Two(secs / 86400) + "d:" + Two(secs % 86400 / 3600) + "h"; }

// ---------------------------------------------------------------- random

int Helper::RandomSystem(const std::vector<std::pair<float, float>>& lstRate) {
  if (lstRate.empty()) {
    engine::Log::Error("Helper.RandomSystem: the list of rates is empty; 0 is returned");
    return 0;
  }
  // Running sums over a copy of the weights; the caller's pairs stay as they are.
  std::vector<float> sums(lstRate.size());
  bool reported = false;
  for (std::size_t i = 0; i < lstRate.size(); ++i) {
    float weight = lstRate[i].second;
    // Written as a negated >= so that NaN is caught too; a single NaN would otherwise spread into
    // every later sum.
    if (!(weight >= 0)) {
      if (!reported) engine::Log::Error("Helper.RandomSystem: a weight is negative or not a number; it counts as 0");
      reported = true;
      weight = 0;
    }
    sums[i] = i == 0 ? weight : sums[i - 1] + weight;
  }
  // Weights 1, 0, 3 give sums 1, 1, 4. A draw of 0.5 picks the first pair and a draw of 1 picks
  // the third. The strict comparison matters: a zero weight repeats the sum before it, so it can
  // never be the first one above the draw.
  const float r = engine::Random::Range(0.0f, sums.back());
  for (std::size_t i = 0; i < sums.size(); ++i)
    if (sums[i] > r) return TruncateToInt(lstRate[i].first);
  // Reached when no sum exceeds the draw, as when every weight is 0.
  return TruncateToInt(lstRate.front().first);
}

bool Helper::RandomResult_100Percent(int rate) { return engine::Random::Range(0, 100) <= rate; }

bool Helper::RandomResult_1000(int rate) { return engine::Random::Range(0, 1000) <= rate; }

engine::Vector2 Helper::GetRandomPos(float innerRadius, float outerRadius) {
  const engine::Vector2 p = engine::Random::InsideUnitCircle();
  const float length = p.Magnitude();
  // Dividing by the length leaves a pure direction. A point almost at the centre has no reliable
  // direction, so the result is then the zero vector, whatever the radii.
  const engine::Vector2 direction = length > 0.00001f ? p / length : engine::Vector2::Zero();
  return direction * engine::Random::Range(innerRadius, outerRadius);
}

engine::Vector3 Helper::GetRandomPos3D(float innerRadius, float outerRadius) {
  const engine::Vector3 p = engine::Random::InsideUnitSphere();
  const float length = p.Magnitude();
  const engine::Vector3 direction = length > 0.00001f ? p / length : engine::Vector3::Zero();
  return direction * engine::Random::Range(innerRadius, outerRadius);
}

// ---------------------------------------------------------------- text

std::string Helper::RemoveSpecialCharacter(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Spelled-out ranges keep the test independent of the locale and well defined for bytes above
    // 127, which may be negative as char.
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!keep) c = '-';
  }
  return out;
}

std::shared_ptr<engine::tween::ValueTween<int>> Helper::DoText(engine::ui::Label* label, std::string_view context,
                                                               float speed, bool ignoreTimeScale) {
  if (!label || context.empty()) return nullptr;
  // The tween runs on after this call returns, while context is only a view of the caller's text,
  // so the setter needs a copy that it keeps alive itself.
  auto text = std::make_shared<const std::string>(context);
  auto starts = std::make_shared<const std::vector<std::size_t>>(CharacterStarts(*text));
  // The list has one entry more than there are characters, the end offset, hence the minus one.
  const int length = static_cast<int>(starts->size()) - 1;
  label->SetText("");
  // Held by reference so that a tween completed by hand after the label is gone writes nothing.
  engine::Ref<engine::ui::Label> target(label);
  // Animates a character count from 0 to length; the setter turns each count into a byte offset.
  // For "é!" a count of 1 cuts at byte 2. The clamp keeps the index inside the list even if a
  // value passes either end.
  auto tween = engine::tween::ToInt(
      label, [] { return 0; },
      [target, text, starts](int shown) {
        engine::ui::Label* l = target.Get();
        if (!l) return;
        const auto last = static_cast<int>(starts->size()) - 1;
        l->SetText(std::string_view(*text).substr(0, (*starts)[static_cast<std::size_t>(std::clamp(shown, 0, last))]));
      },
      length, static_cast<float>(length) * speed);
  tween->SetUpdate(ignoreTimeScale);
  return tween;
}

// ---------------------------------------------------------------- time

int Helper::GetSecondFromTime(engine::DateTime preTime, engine::DateTime curTime) {
  return GetSecondFromTimeSpan(curTime - preTime);
}

// Sums the whole parts, so fractions of a second never enter: 1 day, 1 hour, 1 minute and 5
// seconds give 90065.
int Helper::GetSecondFromTimeSpan(engine::TimeSpan timeSpan) {
  return SaturateToInt(timeSpan.Days() * 86400 + std::int64_t{timeSpan.Hours()} * 3600 +
                       std::int64_t{timeSpan.Minutes()} * 60 + timeSpan.Seconds());
}

// The inverse split: 90065 becomes 1, 1, 1 and 5. A negative input makes every nonzero part
// negative, so the parts still add up to it.
engine::TimeSpan Helper::GetTimeSpanFromSecond(int second) {
  return engine::TimeSpan::FromParts(second / 86400, second % 86400 / 3600, second % 86400 % 3600 / 60,
                                     second % 86400 % 3600 % 60);
}

int Helper::GetStartDayInWeek(int currentDay, int currentDayInWeek) {
  // The same as stepping back one day at a time, without a loop as long as currentDay.
  const std::int64_t steps = std::int64_t{currentDay} - 1;
  const std::int64_t day = currentDayInWeek;
  if (steps <= 0) return currentDayInWeek;
  // No wrap is needed here: day 5 on weekday 6 is 4 steps back, giving 2.
  if (day >= 0 && steps <= day) return static_cast<int>(day - steps);
  // Steps until the first wrap lands on 6, then a plain cycle of 7.
  const std::int64_t toFirstWrap = day >= 0 ? day + 1 : 1;
  // Day 10 on weekday 2 means 9 steps. The third lands on 6, the other 6 go down from there, and
  // the result is 0.
  return static_cast<int>(6 - (steps - toFirstWrap) % 7);
}

// Fractions of the current second are ignored, so the result runs from 86400 at midnight down to 1
// at 23:59:59.
int Helper::GetTheRestOfTheDay(engine::DateTime curTime) {
  return 86400 - curTime.Hour() * 3600 - curTime.Minute() * 60 - curTime.Second();
}

// ---------------------------------------------------------------- numbers

const std::list<int>& Helper::SplitNumber2(int number) {
  stack.clear();
  while (number > 0) {
    // Remainders come out least significant first (45, 23, 1 for 12345), so each goes to the
    // front.
    stack.push_front(number % 100);
    number /= 100;
  }
  return stack;
}

void Helper::GemDetail(int gem, int& type, int& status, int& right, int& bottom) {
  // Only type can exceed one digit: 12415 gives type 12. The other three are single decimal
  // digits.
  type = gem / 1000;
  status = gem % 1000 / 100;
  right = gem % 100 / 10;
  bottom = gem % 10;
}

// ---------------------------------------------------------------- scene and graphics

engine::Quaternion Helper::GetQuaternionFromDirection(engine::Vector3 positionA, engine::Vector3 positionB) {
  // The order of the subtraction sets the facing; swapping the points would look the opposite way.
  return engine::Quaternion::LookRotation(positionB - positionA, engine::Vector3::Up());
}

namespace {
// Adds a child before descending into it, which gives the depth-first order. The pointers do not
// own the nodes, and the recursion goes as deep as the tree.
void CollectDescendants(const engine::Node& node, std::vector<engine::Node*>& out) {
  for (const auto& child : node.Children()) {
    out.push_back(child.get());
    CollectDescendants(*child, out);
  }
}
}  // namespace

std::vector<engine::Node*> Helper::GetAllTransforms(const engine::Node* parent) {
  std::vector<engine::Node*> out;
  if (parent) CollectDescendants(*parent, out);
  return out;
}

engine::Texture2D Helper::GetTextureReadable(const engine::Texture2D& source) {
  engine::RenderTexture* temporary = engine::RenderTexture::GetTemporary(source.Width(), source.Height(), 0);
  engine::RenderTexture::Blit(source, *temporary);
  engine::RenderTexture* previous = engine::RenderTexture::Active();
  // ReadPixels is given no source; it reads the active target, so the temporary must be made
  // active first.
  engine::RenderTexture::SetActive(temporary);
  engine::Texture2D readable(source.Width(), source.Height());
  readable.ReadPixels({0, 0, source.Width(), source.Height()}, 0, 0);
  readable.Apply();
  engine::RenderTexture::SetActive(previous);
  // Pairs with GetTemporary above; an early return added in between would have to restore the
  // active target and release this one too.
  engine::RenderTexture::ReleaseTemporary(temporary);
  return readable;
}

engine::Texture2D Helper::ToTexture2D(const engine::Texture& texture) {
  return engine::Texture2D(texture.Width(), texture.Height(), engine::TextureFormat::RGBA32, false);
}

void Helper::ClearLog() {}

}  // namespace Nubrix::Framework
