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

// A save file may hold at most this much (a game's store is a few kilobytes): a load reads no further, and a save
// that would be larger is refused, so what is saved can always be loaded.
inline constexpr std::size_t kMaxPrefsFileBytes = 8 * 1024 * 1024;

// ReadFile's answers that are not errno values.
inline constexpr int kNotARegularFile = -1;  // a folder, a symbolic link, a device, a pipe ...
inline constexpr int kFileTooLarge = -2;     // more than kMaxPrefsFileBytes

// The save file's text. Decoding is strict; `newer` marks a file of a later format version, which this build
// cannot read and must not replace.
std::string EncodePrefsText(const PrefMap& values);
struct PrefsDecodeResult {
  bool ok = false;
  bool newer = false;
  std::string problem;  // why it did not decode
};
PrefsDecodeResult DecodePrefsText(std::string_view text, PrefMap& values);

// The file system steps a save or load takes. Every call returns 0 or an errno value. Tests wrap the system
// implementation to fail or cut short a save at any step.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int MakeDir(const std::filesystem::path& dir, mode_t mode) = 0;  // EEXIST when already there
  // Reads a regular file whole, up to kMaxPrefsFileBytes; never follows a symbolic link, never waits on a pipe.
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

// For reading a save that must stay as it is: every step that would change the folder fails (EROFS), so a damaged
// file is left where it is instead of being moved aside.
class ReadOnlyFileOps : public SystemFileOps {
 public:
  int MakeDir(const std::filesystem::path&, mode_t) override;
  int OpenForWrite(const std::filesystem::path&, int& fd) override;
  int Write(int, std::string_view) override;
  int Fsync(int) override;
  int Rename(const std::filesystem::path&, const std::filesystem::path&) override;
  int Link(const std::filesystem::path&, const std::filesystem::path&) override;
  int Unlink(const std::filesystem::path&) override;
  int FsyncDir(const std::filesystem::path&) override;
};

// Files, all in the folder: <name> (current), <name>.bak (the copy before the last save), <name>.tmp and
// <name>.bak.tmp (only while a save runs), <name>.damaged-<N> (unreadable files moved aside, never deleted),
// <name>.lock (held while a copy of the game uses the folder).
//
// Only regular files are read: a symbolic link, folder, device or pipe in the place of one is moved aside like a
// damaged file (a link's target is left as it is). A file written by a newer version of the game is left untouched:
// the run plays on what is in memory and saves nothing.
// A failing save logs one line per cause (not per attempt), and one line when saving works again.
class FilePrefsBackend : public PrefsBackend {
 public:
  explicit FilePrefsBackend(std::filesystem::path folder, std::string fileName = "prefs.txt");
  FilePrefsBackend(std::filesystem::path folder, std::string fileName, std::shared_ptr<FileOps> ops);
  ~FilePrefsBackend() override;
  FilePrefsBackend(const FilePrefsBackend&) = delete;
  FilePrefsBackend& operator=(const FilePrefsBackend&) = delete;

  PrefMap Load() override;
  bool Save(const PrefMap& values) override;
  std::string SaveProblem() const override { return problem_; }

  enum class LockResult { Locked, HeldElsewhere, Unavailable };
  // Takes the folder for this copy of the game: an advisory lock on <name>.lock, held while the backend lives
  // (the folder is made if missing). HeldElsewhere: another copy has it. Unavailable: no lock can be taken there
  // (no folder, a read-only one); saves will say why. `why` gets one line for either.
  LockResult LockFolder(std::string* why = nullptr);

  // $XDG_DATA_HOME/tapgame when that is an absolute path, else $HOME/.local/share/tapgame; empty when
  // neither gives a home (saves then fail with an error line).
  static std::filesystem::path DefaultFolder();

  const std::filesystem::path& FilePath() const { return file_; }
  const std::filesystem::path& BackupPath() const { return backup_; }
  // Set when the file was written by a newer version: nothing is saved over it.
  bool KeepsFileUntouched() const { return !untouched_.empty(); }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path backup_;
  std::shared_ptr<FileOps> ops_;
  std::string untouched_;    // why saves are off for good in this run
  std::string lastFailure_;  // the cause last logged, so a repeated one is not
  std::string problem_;      // why the last save failed, for the player; empty after a good one
  int lockFd_ = -1;
};

}  // namespace engine
