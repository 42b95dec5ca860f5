#pragma once
// Desktop storage for the preference store: one text file in the user's data folder, replaced atomically on
// every save, with the previous good copy kept beside it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "engine/Prefs.h"

namespace engine {

// The file system steps a save or load takes. Every call returns 0 or an errno value. Tests wrap the system
// implementation to fail or cut short a save at any step.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int MakeDir(const std::filesystem::path& dir, mode_t mode) = 0;  // EEXIST when already there
  virtual int ReadFile(const std::filesystem::path& file, std::string& out) = 0;
  virtual bool Exists(const std::filesystem::path& file) = 0;
  // Creates or truncates the file (mode 0600) for writing; the descriptor goes to fd.
  virtual int OpenForWrite(const std::filesystem::path& file, int& fd) = 0;
  virtual int Write(int fd, std::string_view data) = 0;  // all of data, or an error
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int Link(const std::filesystem::path& existing, const std::filesystem::path& newName) = 0;
  virtual int Unlink(const std::filesystem::path& file) = 0;
  virtual int FsyncDir(const std::filesystem::path& dir) = 0;
};

// The real POSIX calls.
class SystemFileOps : public FileOps {
 public:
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
};

// Files, all in the folder: <name> (current), <name>.bak (the copy before the last save), <name>.tmp and
// <name>.bak.tmp (only while a save runs), <name>.damaged-<N> (unreadable files moved aside, never deleted).
class FilePrefsBackend : public PrefsBackend {
 public:
  explicit FilePrefsBackend(std::filesystem::path folder, std::string fileName = "prefs.txt");
  FilePrefsBackend(std::filesystem::path folder, std::string fileName, std::shared_ptr<FileOps> ops);

  PrefMap Load() override;
  bool Save(const PrefMap& values) override;

  // $XDG_DATA_HOME/tapgame when that is an absolute path, else $HOME/.local/share/tapgame; empty when
  // neither gives a home (saves then fail with an error line).
  static std::filesystem::path DefaultFolder();

  const std::filesystem::path& FilePath() const { return file_; }
  const std::filesystem::path& BackupPath() const { return backup_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path backup_;
  std::shared_ptr<FileOps> ops_;
};

}  // namespace engine
