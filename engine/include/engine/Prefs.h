#pragma once
// The key-value preference store: writes go to memory, only Save() reaches the backend's storage.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

namespace engine {

// One stored value: a key holds exactly one kind.
using PrefValue = std::variant<std::int32_t, float, std::string>;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using PrefMap = std::unordered_map<std::string, PrefValue, StringHash, std::equal_to<>>;

// A key that remembers where its value sits in the store it was last used with, so a key read or written many
// times a second (the score, a shop item's level) is hashed once per store rather than at every use. An absent key
// is looked up again only after a key was added. Each owner keeps its own (the place is not shared between threads).
class PrefKey {
 public:
  PrefKey() = default;
  explicit PrefKey(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

 private:
  friend class PrefStore;
  std::string name_;
  mutable std::uint64_t store_ = 0;  // serial of the store the fields below belong to; 0 for none
  mutable PrefValue* slot_ = nullptr;
  mutable std::uint64_t absentWith_ = 0;  // with no slot: the store's count of added keys when it was not there
};

// Where the store keeps its data between runs.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  // The stored keys; an empty map when nothing was stored yet. Never throws: damage is handled inside.
  virtual PrefMap Load() = 0;
  // Writes every key; false (with a log line) when storage could not be written.
  virtual bool Save(const PrefMap& values) = 0;
  // Why the last save did not reach storage, in words for the player; empty while saving works.
  virtual std::string SaveProblem() const { return {}; }
};

// Keeps the "stored" copy in memory; tests read it to see what reached storage.
class MemoryPrefsBackend : public PrefsBackend {
 public:
  MemoryPrefsBackend() = default;
  explicit MemoryPrefsBackend(PrefMap initial) : stored_(std::move(initial)) {}
  PrefMap Load() override { return stored_; }
  bool Save(const PrefMap& values) override {
    stored_ = values;
    ++saves_;
    return true;
  }
  const PrefMap& Stored() const { return stored_; }
  PrefMap& Stored() { return stored_; }
  int SaveCount() const { return saves_; }

 private:
  PrefMap stored_;
  int saves_ = 0;
};

// The store itself, owned by the engine.
//
// Besides the game's own flush points, the store writes pending changes once they have waited kAutoSaveSeconds of
// play, at the end of a frame (never inside a tap), so a crash costs at most that much. A failed save is retried
// with back-off (1 s, doubling up to kLongestRetrySeconds of play); saves asked for meanwhile wait for the retry.
class PrefStore {
 public:
  static constexpr double kAutoSaveSeconds = 30;
  static constexpr double kLongestRetrySeconds = 60;

  explicit PrefStore(std::unique_ptr<PrefsBackend> backend);

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::int32_t GetInt(const PrefKey& key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The stored text without a copy, or nullptr when the key is absent or not a text.
  const std::string* FindString(std::string_view key) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetInt(const PrefKey& key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void SetString(const PrefKey& key, std::string_view value);

  // Flushes every value to the backend; false when the backend failed, or when an earlier failure's retry is not
  // due yet (nothing is tried then).
  bool Save();
  // Flushes now, due or not: the last save of a run.
  bool SaveNow();
  bool HasUnsavedChanges() const { return dirty_; }
  // Real seconds of play: called once at the end of every frame. Saves when changes have waited long enough, or
  // a failed save's retry is due.
  void Advance(double realSeconds);
  // Why saving does not work at the moment (the backend's words); empty after a good save.
  const std::string& SaveProblem() const { return problem_; }

  const PrefMap& Values() const { return values_; }
  PrefsBackend& Backend() { return *backend_; }

 private:
  PrefValue* Slot(std::string_view key);
  PrefValue* Slot(const PrefKey& key);
  // The key's value, or nullptr while the key is absent.
  const PrefValue* Find(const PrefKey& key) const;
  static void Assign(PrefValue& slot, std::string_view text);
  bool Flush();

  std::unique_ptr<PrefsBackend> backend_;
  // Keys are never removed and the map's nodes never move, so a PrefKey's remembered place stays good for as long
  // as this store lives; the serial tells a store apart from an earlier one at the same address.
  std::uint64_t serial_;
  std::uint64_t added_ = 0;  // keys added since the store was made
  PrefMap values_;
  bool dirty_ = false;
  double playTime_ = 0;
  double dirtySince_ = 0;  // play time of the oldest unsaved change
  double retryAt_ = 0;     // play time before which a failed save is not tried again
  int failures_ = 0;       // failed saves in a row
  std::string problem_;
};

// Facade over the current engine's store.
class Prefs {
 public:
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static std::int32_t GetInt(const PrefKey& key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetInt(const PrefKey& key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void SetString(const PrefKey& key, std::string_view value);
  static bool Save();
  static PrefStore& Store();
};

}  // namespace engine
