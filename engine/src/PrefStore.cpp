/*
 * Keeps the preferences in memory and writes them all through a backend. The constructor loads the
 * values, reads go to the map, and each write passes through Slot, which marks the store dirty and
 * notes since when. Advance moves the store's own clock and saves once changes have waited long
 * enough or a failed save is due again. Callers that keep a PrefKey skip repeated lookups, because
 * the key remembers its slot. Prefs forwards to the current engine's store.
 */
#include "engine/Prefs.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Engine.h"

namespace engine {
namespace {
// Numbers the stores from 1, so a PrefKey filled by one store is not mistaken for valid in the
// next.
std::atomic<std::uint64_t> lastSerial{0};
}  // namespace

PrefStore::PrefStore(std::unique_ptr<PrefsBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>()), serial_(++lastSerial) {
  values_ = backend_->Load();
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A value stored under another type reads as the default; nothing is converted.
  auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

std::int32_t PrefStore::GetInt(const PrefKey& key, std::int32_t defaultValue) const {
  const PrefValue* value = Find(key);
  auto* v = value ? std::get_if<std::int32_t>(value) : nullptr;
  return v ? *v : defaultValue;
}

const PrefValue* PrefStore::Find(const PrefKey& key) const {
  // A remembered slot holds for as long as the key stays with this store. A remembered absence
  // holds only until some key is added, since that one might be this key; `added_` shows whether
  // that happened.
  if (key.store_ == serial_ && (key.slot_ || key.absentWith_ == added_)) return key.slot_;
  auto it = values_.find(key.name_);
  key.store_ = serial_;
  key.slot_ = it == values_.end() ? nullptr : const_cast<PrefValue*>(&it->second);
  key.absentWith_ = added_;
  return key.slot_;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

const std::string* PrefStore::FindString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  return std::get_if<std::string>(&it->second);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto* s = FindString(key);
  return s ? *s : std::string(defaultValue);
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

PrefValue* PrefStore::Slot(std::string_view key) {
  // Set only on the change from clean to dirty, so a steady stream of writes cannot keep pushing
  // the automatic save back.
  if (!dirty_) dirtySince_ = playTime_;
  dirty_ = true;
  auto it = values_.find(key);
  if (it != values_.end()) return &it->second;
  // Makes the absences remembered in PrefKeys stale, so their next Find looks again.
  ++added_;
  return &values_.emplace(std::string(key), PrefValue{}).first->second;
}

PrefValue* PrefStore::Slot(const PrefKey& key) {
  if (key.store_ != serial_ || !key.slot_) {
    key.slot_ = Slot(key.name_);
    key.store_ = serial_;
    return key.slot_;
  }
  // The remembered slot bypasses the lookup above, so the dirty marking has to be repeated here.
  if (!dirty_) dirtySince_ = playTime_;
  dirty_ = true;
  return key.slot_;
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) { *Slot(key) = value; }
void PrefStore::SetInt(const PrefKey& key, std::int32_t value) { *Slot(key) = value; }
void PrefStore::SetFloat(std::string_view key, float value) { *Slot(key) = value; }

void PrefStore::Assign(PrefValue& slot, std::string_view text) {
  // Reuse the existing text's buffer: score keys are rewritten on every tap.
  if (auto* s = std::get_if<std::string>(&slot)) {
    s->assign(text);
  } else {
    slot = std::string(text);
  }
}

void PrefStore::SetString(std::string_view key, std::string_view value) { Assign(*Slot(key), value); }
void PrefStore::SetString(const PrefKey& key, std::string_view value) { Assign(*Slot(key), value); }

bool PrefStore::Save() {
  // While the wait after a failed write runs, this returns false without touching the backend;
  // SaveNow skips the wait.
  if (failures_ > 0 && playTime_ < retryAt_) return false;
  return Flush();
}

bool PrefStore::SaveNow() { return Flush(); }

bool PrefStore::Flush() {
  if (!backend_->Save(values_)) {
    ++failures_;
    // The wait doubles with each failure in a row: 1, 2, 4, 8 seconds and so on, up to
    // kLongestRetrySeconds. Limiting the exponent to 16 keeps the power small however many
    // failures pile up. `dirty_` stays as it was, so pending changes remain due.
    retryAt_ = playTime_ + std::min(kLongestRetrySeconds, std::ldexp(1.0, std::min(failures_ - 1, 16)));
    problem_ = backend_->SaveProblem();
    if (problem_.empty()) problem_ = "the game's storage could not be written";
    return false;
  }
  failures_ = 0;
  problem_.clear();
  dirty_ = false;
  return true;
}

void PrefStore::Advance(double realSeconds) {
  if (realSeconds > 0) playTime_ += realSeconds;
  if (!dirty_) return;
  // After a failure `dirtySince_` does not move, so this can stay true on each call; Save then
  // holds back until `retryAt_`. The second test covers a failed save made before the automatic
  // one was due.
  const bool waited = playTime_ - dirtySince_ >= kAutoSaveSeconds;
  const bool retryDue = failures_ > 0 && playTime_ >= retryAt_;
  if (waited || retryDue) Save();
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t d) { return Store().GetInt(key, d); }
std::int32_t Prefs::GetInt(const PrefKey& key, std::int32_t d) { return Store().GetInt(key, d); }
float Prefs::GetFloat(std::string_view key, float d) { return Store().GetFloat(key, d); }
std::string Prefs::GetString(std::string_view key, std::string_view d) { return Store().GetString(key, d); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::SetInt(std::string_view key, std::int32_t v) { Store().SetInt(key, v); }
void Prefs::SetInt(const PrefKey& key, std::int32_t v) { Store().SetInt(key, v); }
void Prefs::SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
void Prefs::SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
void Prefs::SetString(const PrefKey& key, std::string_view v) { Store().SetString(key, v); }
bool Prefs::Save() { return Store().Save(); }
PrefStore& Prefs::Store() { return Engine::Current().GetPrefs(); }

}  // namespace engine
