#pragma once
// The preference file's steps over a store of named texts instead of a file system (the browser's local
// storage), so the browser keeps the same text, the same previous good copy and the same recovery from damage as
// the desktop file. A path is a key. A file is written whole when it is closed: one store entry replaced in one
// step, or not at all (a full store). Folders always exist; a link is a copy (files are only ever written whole).
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/FilePrefsBackend.h"

namespace engine {

// Named texts. Every call returns 0 or an errno value: ENOENT (no such entry), ENOSPC (the store is full),
// EACCES (the store refuses access).
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  virtual int Get(std::string_view key, std::string& out) = 0;
  virtual int Set(std::string_view key, std::string_view value) = 0;
  virtual int Remove(std::string_view key) = 0;
  virtual bool Has(std::string_view key) = 0;
};

// In memory, optionally with a capacity (keys and values together, in bytes) past which a set fails with ENOSPC.
class MemoryKeyValueStorage : public KeyValueStorage {
 public:
  explicit MemoryKeyValueStorage(std::optional<std::size_t> capacityBytes = std::nullopt) : capacity_(capacityBytes) {}
  int Get(std::string_view key, std::string& out) override;
  int Set(std::string_view key, std::string_view value) override;
  int Remove(std::string_view key) override;
  bool Has(std::string_view key) override;

  const std::map<std::string, std::string, std::less<>>& Entries() const { return entries_; }
  std::map<std::string, std::string, std::less<>>& Entries() { return entries_; }
  void SetCapacity(std::optional<std::size_t> capacityBytes) { capacity_ = capacityBytes; }

 private:
  std::size_t UsedBytes() const;

  std::optional<std::size_t> capacity_;
  std::map<std::string, std::string, std::less<>> entries_;
};

class KeyValueFileOps : public FileOps {
 public:
  explicit KeyValueFileOps(std::shared_ptr<KeyValueStorage> storage) : storage_(std::move(storage)) {}

  int MakeDir(const std::filesystem::path& dir, mode_t mode) override;
  int ReadFile(const std::filesystem::path& file, std::string& out) override;
  bool Exists(const std::filesystem::path& file) override;
  int OpenForWrite(const std::filesystem::path& file, int& fd) override;
  int Write(int fd, std::string_view data) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Link(const std::filesystem::path& existing, const std::filesystem::path& newName) override;
  int Unlink(const std::filesystem::path& file) override;
  int FsyncDir(const std::filesystem::path& dir) override;

  KeyValueStorage& Storage() { return *storage_; }

 private:
  struct OpenFile {
    std::string key;
    std::string bytes;
  };

  std::shared_ptr<KeyValueStorage> storage_;
  std::unordered_map<int, OpenFile> open_;
  int nextFd_ = 3;
};

}  // namespace engine
