#include "app/web/BrowserStorage.h"

#include <cerrno>
#include <cstdlib>

#include "app/web/Browser.h"
#include "engine/FilePrefsBackend.h"
#include "engine/Log.h"

namespace web {
namespace {

// Any status other than 0, 1 or 2 becomes EACCES, so an unexpected number still counts as a
// failure.
int ToErrno(int status) {
  switch (status) {
    case 0:
      return 0;
    case 1:
      return ENOENT;
    case 2:
      return ENOSPC;
    default:
      return EACCES;
  }
}

// A string_view need not end in a zero byte, which c_str() supplies; the temporary copy lives
// until the calling expression ends.
std::string Key(std::string_view key) { return std::string(key); }

}  // namespace

bool LocalStorage::Available() { return tg_storage_available() != 0; }

int LocalStorage::Get(std::string_view key, std::string& out) {
  char* bytes = nullptr;
  int length = 0;
  int status = tg_storage_get(Key(key).c_str(), &bytes, &length);
  // Only a successful call hands over a buffer to free here; on failure `out` keeps its old
  // contents.
  if (status == 0) {
    out.assign(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
  }
  return ToErrno(status);
}

int LocalStorage::Set(std::string_view key, std::string_view value) {
  return ToErrno(tg_storage_set(Key(key).c_str(), value.data(), static_cast<int>(value.size())));
}

int LocalStorage::Remove(std::string_view key) { return ToErrno(tg_storage_remove(Key(key).c_str())); }

bool LocalStorage::Has(std::string_view key) { return tg_storage_has(Key(key).c_str()) != 0; }

std::unique_ptr<engine::PrefsBackend> WebPrefsBackend::Make() {
  if (!LocalStorage::Available()) {
    engine::Log::Warning("prefs: this browser keeps no local storage here; progress lives in memory only");
    ShowNoStorageNotice();
    return std::make_unique<engine::MemoryPrefsBackend>();
  }
  auto ops = std::make_shared<engine::KeyValueFileOps>(std::make_shared<LocalStorage>());
  return std::make_unique<WebPrefsBackend>(std::make_unique<engine::FilePrefsBackend>("tapgame", "prefs.txt", ops));
}

std::unique_ptr<engine::PrefsBackend> MakeStandInStorage(const std::string& fileName) {
  auto ops = std::make_shared<engine::KeyValueFileOps>(std::make_shared<LocalStorage>());
  return std::make_unique<engine::FilePrefsBackend>("tapgame", fileName, ops);
}

bool WebPrefsBackend::Save(const engine::PrefMap& values) {
  if (storage_->Save(values)) return true;
  ShowNoStorageNotice();
  return false;
}

void ShowNoStorageNotice() {
  static bool shown = false;
  if (shown) return;
  shown = true;
  tg_notice(kNoStorageNotice);
}

}  // namespace web
