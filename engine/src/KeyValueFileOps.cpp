/*
 * Offers file operations on top of a key-value store, with the path text as key and the file's
 * bytes as value. A file opened for writing lives in open_ under a made-up descriptor; writes
 * collect there and reach the store in one Set when it is closed. Results are 0 or an errno code,
 * as for the system calls they stand in for. MemoryKeyValueStorage is a store held in memory, with
 * an optional size limit.
 */
#include "engine/KeyValueFileOps.h"

#include <cerrno>

namespace engine {

// ---- In memory ----------------------------------------------------------------------------------------------

int MemoryKeyValueStorage::Get(std::string_view key, std::string& out) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return ENOENT;
  out = it->second;
  return 0;
}

int MemoryKeyValueStorage::Set(std::string_view key, std::string_view value) {
  if (capacity_) {
    auto it = entries_.find(key);
    // The entry being replaced does not count against the limit. With capacity 10 and "ab" holding
    // 4 bytes, an 8-byte value for "ab" still fits: 0 + 2 + 8 = 10.
    std::size_t used = UsedBytes() - (it == entries_.end() ? 0 : it->first.size() + it->second.size());
    if (used + key.size() + value.size() > *capacity_) return ENOSPC;
  }
  entries_.insert_or_assign(std::string(key), std::string(value));
  return 0;
}

int MemoryKeyValueStorage::Remove(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return ENOENT;
  entries_.erase(it);
  return 0;
}

bool MemoryKeyValueStorage::Has(std::string_view key) { return entries_.find(key) != entries_.end(); }

std::size_t MemoryKeyValueStorage::UsedBytes() const {
  std::size_t used = 0;
  for (const auto& [k, v] : entries_) used += k.size() + v.size();
  return used;
}

// ---- File steps -----------------------------------------------------------------------------------------------

int KeyValueFileOps::MakeDir(const std::filesystem::path&, mode_t) { return EEXIST; }

int KeyValueFileOps::ReadFile(const std::filesystem::path& file, std::string& out) {
  // Cleared first, so that a failed lookup does not leave an earlier file's bytes in out.
  out.clear();
  return storage_->Get(file.generic_string(), out);
}

bool KeyValueFileOps::Exists(const std::filesystem::path& file) { return storage_->Has(file.generic_string()); }

int KeyValueFileOps::OpenForWrite(const std::filesystem::path& file, int& fd) {
  fd = nextFd_++;
  // Nothing reaches the store yet: until Close, readers still find the old content, or no entry
  // for a new file.
  open_[fd] = OpenFile{file.generic_string(), {}};
  return 0;
}

int KeyValueFileOps::Write(int fd, std::string_view data) {
  auto it = open_.find(fd);
  if (it == open_.end()) return EBADF;
  it->second.bytes.append(data);
  return 0;
}

// This only checks the descriptor. Success does not mean the bytes are stored; that waits for
// Close.
int KeyValueFileOps::Fsync(int fd) { return open_.count(fd) ? 0 : EBADF; }

int KeyValueFileOps::Close(int fd) {
  auto it = open_.find(fd);
  if (it == open_.end()) return EBADF;
  OpenFile file = std::move(it->second);
  // The descriptor is gone before the store is asked, so it cannot be used again even when Set
  // fails.
  open_.erase(it);
  // A full store shows up here and not in Write, so callers must check the result of Close.
  return storage_->Set(file.key, file.bytes);
}

int KeyValueFileOps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::string bytes;
  if (int err = storage_->Get(from.generic_string(), bytes)) return err;
  // The new entry is in place before the old one goes: a stop in between leaves two good copies, never none.
  if (int err = storage_->Set(to.generic_string(), bytes)) return err;
  storage_->Remove(from.generic_string());
  return 0;
}

int KeyValueFileOps::Link(const std::filesystem::path& existing, const std::filesystem::path& newName) {
  if (storage_->Has(newName.generic_string())) return EEXIST;
  std::string bytes;
  if (int err = storage_->Get(existing.generic_string(), bytes)) return err;
  // The new name gets its own copy of the bytes; unlike a hard link, later writes to one name do
  // not show in the other.
  return storage_->Set(newName.generic_string(), bytes);
}

int KeyValueFileOps::Unlink(const std::filesystem::path& file) { return storage_->Remove(file.generic_string()); }

int KeyValueFileOps::FsyncDir(const std::filesystem::path&) { return 0; }

}  // namespace engine
