#pragma once
// The browser's local storage as the store under the preference file (engine/KeyValueFileOps.h), and the
// preference backend of the page: the desktop's file format and recovery over local storage, or, where the
// browser keeps nothing (storage switched off, private windows, a full quota), the game in memory with one
// notice on screen that progress will not be kept.
#include <memory>
#include <string>
#include <string_view>

#include "engine/KeyValueFileOps.h"
#include "engine/Prefs.h"

namespace web {

// Entries hold the file's bytes one per UTF-16 unit (0-255), so any byte comes back as it was.
class LocalStorage : public engine::KeyValueStorage {
 public:
  // Whether the page may read and write local storage at all.
  static bool Available();

  int Get(std::string_view key, std::string& out) override;
  int Set(std::string_view key, std::string_view value) override;
  int Remove(std::string_view key) override;
  bool Has(std::string_view key) override;
};

// The text of the notice.
inline constexpr const char* kNoStorageNotice = "Progress will not be kept: this browser does not let the game save.";

class WebPrefsBackend : public engine::PrefsBackend {
 public:
  // Over local storage when it is available, else in memory (the notice then shows at once).
  static std::unique_ptr<engine::PrefsBackend> Make();

  explicit WebPrefsBackend(std::unique_ptr<engine::PrefsBackend> storage) : storage_(std::move(storage)) {}
  engine::PrefMap Load() override { return storage_->Load(); }
  // A failed save (a full quota) keeps the game going on what it holds and shows the notice, once.
  bool Save(const engine::PrefMap& values) override;

 private:
  std::unique_ptr<engine::PrefsBackend> storage_;
};

// A stand-in's own file (the consent answer, the activated remote values) in local storage beside the save, in the
// save's format. Its failures are the stand-in's own warnings: the notice is about the game's progress.
std::unique_ptr<engine::PrefsBackend> MakeStandInStorage(const std::string& fileName);

// Shows the notice unless it was shown already in this page.
void ShowNoStorageNotice();

}  // namespace web
