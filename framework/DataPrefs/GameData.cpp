/*
 * Turns the game record into JSON text and back, and keeps its day counter. FromJsonText fills
 * only the parts found in the text; LoadData then creates the absent ones and runs their load
 * step, where DayPrefs compares its stored moment with the current time. A new calendar day raises
 * isNextDay on the DataManager singleton, so that object has to exist before parts are created or
 * loaded. Bad values make from_json throw, and FromJsonText turns the exception into an empty
 * result with a reason.
 */
#include "framework/DataPrefs/GameData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/DataManager.h"
#include "engine/Engine.h"

namespace Nubrix::Framework {

// ---------------------------------------------------------------- DayPrefs

namespace {
constexpr std::uint64_t kUtcMark = 1ULL << 63;
constexpr std::uint64_t kTicksMask = (1ULL << 62) - 1;

// A whole number of the field's type. Converting anything else (1e30, a fraction beyond the type's range) would be
// undefined, so a stored text holding one is not a valid record.
template <typename Int>
Int WholeNumber(const engine::Json& v, const char* field) {
  // The range is checked before the cast: for an int32 field 2147483647 passes, while 2147483648
  // falls through to the throw, as does a fraction such as 1.5.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
      return static_cast<Int>(v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i >= std::numeric_limits<Int>::min() && i <= std::numeric_limits<Int>::max()) return static_cast<Int>(i);
  }
  throw std::invalid_argument(std::string(field) + " is not a whole number in range");
}
}  // namespace

DayPrefs::DayPrefs(std::int64_t firstTime, std::int32_t dayNumber) : firstTimeOpenApp(firstTime), day(dayNumber) {
  firstOpenApp = true;
  DataManager::Instance()->isNextDay = true;
}

std::int64_t DayPrefs::EncodeMoment(std::int64_t utcTicks) {
  // The mark makes every encoded value negative and so never 0, which leaves 0 free to mean that
  // no moment is stored. Masking first keeps the tick value out of the two top bits.
  return static_cast<std::int64_t>(kUtcMark | (static_cast<std::uint64_t>(utcTicks) & kTicksMask));
}

engine::DateTime DayPrefs::DecodeToLocal(std::int64_t stored, const engine::Clock& clock) {
  auto bits = static_cast<std::uint64_t>(stored);
  auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if ((bits & kUtcMark) == 0) return engine::DateTime::FromTicks(ticks);
  return clock.ToLocal(ticks);
}

std::int64_t DayPrefs::NowEncoded() { return EncodeMoment(engine::Time::UtcNow().ticks); }

void DayPrefs::OnLoad() {
  if (firstTimeOpenApp == 0) firstTimeOpenApp = NowEncoded();
  engine::DateTime stored = DecodeToLocal(firstTimeOpenApp, engine::Time::WallClock());
  engine::DateTime now = DataManager::Instance()->GetTimeNow();
  // Each part compared on its own: a clock set back can still count as a new day.
  if (now.Year() > stored.Year() || now.Month() > stored.Month() || now.Day() > stored.Day()) {
    DataManager::Instance()->isNextDay = true;
    // Counts loads, not elapsed days: a record stored on the 5th and loaded on the 8th adds 1, and
    // the new moment stops a second load on the 8th from adding again.
    day += 1;
    firstTimeOpenApp = NowEncoded();
  }
}

void to_json(engine::Json& j, const DayPrefs& p) {
  j = engine::Json::object();
  j["firstTimeOpenApp"] = p.firstTimeOpenApp;
  j["day"] = p.day;
  j["dayToString"] = p.dayToString;
  j["firstOpenApp"] = p.firstOpenApp;
}

// A missing key leaves its field unchanged, which means the default value when called from
// FromJsonText.
void from_json(const engine::Json& j, DayPrefs& p) {
  if (auto it = j.find("firstTimeOpenApp"); it != j.end())
    p.firstTimeOpenApp = WholeNumber<std::int64_t>(*it, "firstTimeOpenApp");
  if (auto it = j.find("day"); it != j.end()) p.day = WholeNumber<std::int32_t>(*it, "day");
  if (auto it = j.find("dayToString"); it != j.end()) p.dayToString = it->get<std::string>();
  if (auto it = j.find("firstOpenApp"); it != j.end()) p.firstOpenApp = it->get<bool>();
}

// ---------------------------------------------------------------- GamePlayPref

void GamePlayPref::SetUnlockSkinIntoList(std::int32_t id) {
  if (!IsUnlocked(id)) unlockedSkins.push_back(id);
}

bool GamePlayPref::IsUnlocked(std::int32_t id) const {
  return std::find(unlockedSkins.begin(), unlockedSkins.end(), id) != unlockedSkins.end();
}

void to_json(engine::Json& j, const GamePlayPref& p) {
  j = engine::Json::object();
  j["unlockedSkins"] = p.unlockedSkins;
  j["unlockSpecialSkin"] = p.unlockSpecialSkin;
}

void from_json(const engine::Json& j, GamePlayPref& p) {
  if (auto it = j.find("unlockedSkins"); it != j.end()) {
    p.unlockedSkins.clear();
    if (!it->is_array()) throw std::invalid_argument("unlockedSkins is not a list");
    // Adding through SetUnlockSkinIntoList drops repeats: [3, 7, 3] is read as 3, 7.
    for (auto& v : *it) p.SetUnlockSkinIntoList(WholeNumber<std::int32_t>(v, "unlockedSkins"));
  }
  if (auto it = j.find("unlockSpecialSkin"); it != j.end()) p.unlockSpecialSkin = it->get<bool>();
}

// ---------------------------------------------------------------- GameData

void GameData::LoadData() {
  if (!dayPrefs) dayPrefs.emplace(DayPrefs::NowEncoded(), 0);
  if (!gamePlayPref) gamePlayPref.emplace();
  OnLoad();
}

// Dereferences both parts unchecked, so it may run only after LoadData has filled them.
void GameData::OnLoad() {
  dayPrefs->OnLoad();
  gamePlayPref->OnLoad();
}

void GameData::OnSave() {
  if (dayPrefs) dayPrefs->OnSave();
  if (gamePlayPref) gamePlayPref->OnSave();
}

// An absent part writes no key, so a record with neither part becomes {} and reads back with both
// absent.
std::string GameData::ToJsonText() const {
  engine::Json j = engine::Json::object();
  if (dayPrefs) j["DayPrefs"] = *dayPrefs;
  if (gamePlayPref) j["GamePlayPref"] = *gamePlayPref;
  return j.dump();
}

std::optional<GameData> GameData::FromJsonText(const std::string& text, std::string* error) {
  auto j = engine::ParseJson(text, error);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    if (error) *error = "the record is not a JSON object";
    return std::nullopt;
  }
  // Filled locally and returned only when every part present is valid: a good DayPrefs beside a
  // broken GamePlayPref still yields nothing.
  GameData data;
  try {
    // A part that is missing (or null) stays absent; unknown keys are ignored.
    if (auto it = j->find("DayPrefs"); it != j->end() && !it->is_null()) {
      if (!it->is_object()) throw std::invalid_argument("DayPrefs is not an object");
      // The default constructor leaves isNextDay alone; for a stored part the decision waits until
      // OnLoad.
      DayPrefs p;
      from_json(*it, p);
      data.dayPrefs = p;
    }
    if (auto it = j->find("GamePlayPref"); it != j->end() && !it->is_null()) {
      if (!it->is_object()) throw std::invalid_argument("GamePlayPref is not an object");
      GamePlayPref p;
      from_json(*it, p);
      data.gamePlayPref = p;
    }
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  return data;
}

}  // namespace Nubrix::Framework
