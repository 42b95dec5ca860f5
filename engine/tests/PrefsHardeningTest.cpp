// Saves against odd files, failing disks and a second copy of the game: what a curious player, a full or
// read-only disk, or two launches on one folder leave behind.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/FilePrefsBackend.h"
#include "engine/Log.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / ("tapgame-hostile-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

using testworld::ReadBytes;
using testworld::WriteBytes;

std::string Text(const PrefMap& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? "<absent>" : std::get<std::string>(it->second);
}

const PrefMap kOldScore{{"TotalScore", std::string("100")}};
const PrefMap kNewScore{{"TotalScore", std::string("200")}};

// Whatever stands where the save file goes, the load neither blocks nor reads without end: the thing is moved
// aside (a link itself, never its target) and the previous good copy is loaded.
TEST(PrefsHardeningTest, ASavePathThatIsNotARegularFileIsMovedAsideAndTheBackupLoads) {
  struct Odd {
    const char* name;
    void (*make)(const fs::path& at, const fs::path& folder);
  };
  const Odd cases[] = {
      {"symbolic link to /dev/zero", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }},
      {"named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
      // Refused as well rather than written through: a save would replace the link by a plain file.
      {"symbolic link to a good save",
       [](const fs::path& at, const fs::path& folder) {
         fs::create_directory(folder / "elsewhere");
         ASSERT_TRUE(FilePrefsBackend(folder / "elsewhere").Save(kNewScore));
         fs::create_symlink(folder / "elsewhere" / "prefs.txt", at);
       }},
  };
  for (const Odd& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    ASSERT_TRUE(FilePrefsBackend(folder.Path()).Save(kOldScore));
    ASSERT_TRUE(FilePrefsBackend(folder.Path()).Save(kOldScore));  // the backup too
    fs::remove(folder / "prefs.txt");
    c.make(folder / "prefs.txt", folder.Path());
    const auto kind = fs::symlink_status(folder / "prefs.txt").type();
    const std::string elsewhere = ReadBytes(folder / "elsewhere" / "prefs.txt");

    LogCapture log;
    FilePrefsBackend backend(folder.Path());
    EXPECT_EQ(Text(backend.Load(), "TotalScore"), "100");
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not a regular file"), std::string::npos) << warnings[0];
    EXPECT_EQ(fs::symlink_status(folder / "prefs.txt.damaged-1").type(), kind);

    ASSERT_TRUE(backend.Save(kNewScore));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "prefs.txt")));
    EXPECT_EQ(Text(FilePrefsBackend(folder.Path()).Load(), "TotalScore"), "200");
    EXPECT_EQ(ReadBytes(folder / "elsewhere" / "prefs.txt"), elsewhere);  // a link's target is never touched
  }
}

TEST(PrefsHardeningTest, LoadsAndSavesStopAtTheSizeCap) {
  Folder folder;
  ASSERT_TRUE(FilePrefsBackend(folder.Path()).Save(kOldScore));
  ASSERT_TRUE(FilePrefsBackend(folder.Path()).Save(kOldScore));
  // A well-formed file over the cap: nothing this game writes, so it is kept aside unread.
  PrefMap huge{{"TotalScore", std::string("1")}, {"pad", std::string(kMaxPrefsFileBytes, 'x')}};
  WriteBytes(folder / "prefs.txt", EncodePrefsText(huge));
  LogCapture log;
  FilePrefsBackend backend(folder.Path());
  EXPECT_EQ(Text(backend.Load(), "TotalScore"), "100");
  EXPECT_TRUE(fs::exists(folder / "prefs.txt.damaged-1"));
  ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("larger than"), std::string::npos);

  // And a store that would not load again is not saved: the file in place stays.
  ASSERT_TRUE(backend.Save(kOldScore));
  const std::string before = ReadBytes(folder / "prefs.txt");
  EXPECT_FALSE(backend.Save(huge));
  EXPECT_EQ(ReadBytes(folder / "prefs.txt"), before);
  EXPECT_NE(backend.SaveProblem().find("larger than"), std::string::npos) << backend.SaveProblem();
}

// A folder named like the backup made every save after the first fail.
TEST(PrefsHardeningTest, AFolderWhereTheBackupGoesIsMovedAside) {
  Folder folder;
  FilePrefsBackend backend(folder.Path());
  ASSERT_TRUE(backend.Save(kOldScore));
  fs::create_directory(folder / "prefs.txt.bak");
  fs::create_directory(folder / "prefs.txt.tmp");
  LogCapture log;
  EXPECT_TRUE(backend.Save(kNewScore));
  EXPECT_TRUE(backend.Save(kNewScore));
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);  // one for each thing moved
  EXPECT_TRUE(fs::is_regular_file(folder / "prefs.txt.bak"));
  EXPECT_FALSE(fs::exists(folder / "prefs.txt.tmp"));
  EXPECT_EQ(Text(FilePrefsBackend(folder.Path()).Load(), "TotalScore"), "200");
}

// Fails every step that would write, with a chosen errno, until healed.
class BrokenDisk : public SystemFileOps {
 public:
  int err = EROFS;
  bool healed = false;
  int MakeDir(const fs::path& d, mode_t m) override { return healed ? SystemFileOps::MakeDir(d, m) : err; }
  int OpenForWrite(const fs::path& f, int& fd) override {
    fd = -1;
    return healed ? SystemFileOps::OpenForWrite(f, fd) : err;
  }
};

// A read-only data folder printed thousands of identical lines; now one per cause, and one when it heals.
TEST(PrefsHardeningTest, AFailingDiskIsReportedOncePerCause) {
  Folder folder;
  ASSERT_TRUE(FilePrefsBackend(folder.Path()).Save(kOldScore));
  auto disk = std::make_shared<BrokenDisk>();
  FilePrefsBackend backend(folder.Path(), "prefs.txt", disk);
  LogCapture log;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(backend.Save(kNewScore));
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(backend.SaveProblem().find(std::error_code(EROFS, std::generic_category()).message()), std::string::npos)
      << backend.SaveProblem();
  disk->err = ENOSPC;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(backend.Save(kNewScore));
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
  disk->healed = true;
  EXPECT_TRUE(backend.Save(kNewScore));
  EXPECT_TRUE(backend.SaveProblem().empty());
  EXPECT_EQ(log.Count("works again"), 1);
  EXPECT_EQ(Text(FilePrefsBackend(folder.Path()).Load(), "TotalScore"), "200");
}

// A later format is not damage: the older copy is not loaded in its place, and nothing is saved over it.
TEST(PrefsHardeningTest, AFileOfANewerVersionIsKeptUntouchedAndTheRunPlaysInMemory) {
  Folder folder;
  ASSERT_TRUE(FilePrefsBackend(folder.Path()).Save(kOldScore));
  ASSERT_TRUE(FilePrefsBackend(folder.Path()).Save(kOldScore));
  std::string newer = "tapgame-prefs 2 5 00000000\nhello";
  WriteBytes(folder / "prefs.txt", newer);
  const std::string backup = ReadBytes(folder / "prefs.txt.bak");

  LogCapture log;
  FilePrefsBackend backend(folder.Path());
  EXPECT_TRUE(backend.Load().empty());
  ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("written by a newer version"), std::string::npos);
  EXPECT_TRUE(backend.KeepsFileUntouched());
  EXPECT_FALSE(backend.Save(kNewScore));
  EXPECT_FALSE(backend.Save(kNewScore));
  EXPECT_NE(backend.SaveProblem().find("newer version"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder / "prefs.txt"), newer);
  EXPECT_EQ(ReadBytes(folder / "prefs.txt.bak"), backup);
  EXPECT_FALSE(fs::exists(folder / "prefs.txt.damaged-1"));
  EXPECT_EQ(log.Texts(LogLevel::Warning).size() + log.Texts(LogLevel::Error).size(), 1u);
}

// Two copies on one folder tore each other's temporary file; the second one now cannot take the folder.
TEST(PrefsHardeningTest, OneCopyOfTheGameHoldsTheFolder) {
  Folder folder;
  const fs::path data = folder / "data";  // made by the lock
  auto first = std::make_unique<FilePrefsBackend>(data);
  std::string why;
  EXPECT_EQ(first->LockFolder(&why), FilePrefsBackend::LockResult::Locked) << why;
  FilePrefsBackend second(data);
  EXPECT_EQ(second.LockFolder(&why), FilePrefsBackend::LockResult::HeldElsewhere);
  EXPECT_EQ(why, "another copy of the game is using " + data.string());
  // Another process sees it the same way.
  const int fd = ::open((data / "prefs.txt.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  first.reset();
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  EXPECT_EQ(second.LockFolder(&why), FilePrefsBackend::LockResult::Locked) << why;
}

// A backend that fails while `failing` holds; counts its attempts.
class FlakyBackend : public MemoryPrefsBackend {
 public:
  bool* failing;
  int* attempts;
  FlakyBackend(bool* f, int* a) : failing(f), attempts(a) {}
  bool Save(const PrefMap& values) override {
    ++*attempts;
    return !*failing && MemoryPrefsBackend::Save(values);
  }
  std::string SaveProblem() const override { return *failing ? "disk full" : ""; }
};

// A crash cost everything since the last flush point: now at most 30 seconds of play, saved at a frame's end.
TEST(PrefsHardeningTest, PendingChangesReachStorageAfterThirtySecondsOfPlay) {
  testworld::TestWorld w;
  w.Step();
  w.Engine().GetPrefs().SetString("MaxScoreReached", "99");
  w.Advance(29.9);
  EXPECT_EQ(w.Storage().SaveCount(), 0);
  w.Advance(0.2);
  EXPECT_EQ(w.Storage().SaveCount(), 1);
  EXPECT_EQ(std::get<std::string>(w.Storage().Stored().at("MaxScoreReached")), "99");
  w.Advance(120);  // nothing new: nothing written
  EXPECT_EQ(w.Storage().SaveCount(), 1);
  // Writes on every frame still cost one save per 30 seconds.
  for (int f = 0; f < 60 * 60; ++f) {
    w.Engine().GetPrefs().SetString("MaxScoreReached", std::to_string(100 + f));
    w.Step();
  }
  EXPECT_EQ(w.Storage().SaveCount(), 3);
}

TEST(PrefsHardeningTest, FailedSavesAreRetriedWithBackOff) {
  bool failing = true;
  int attempts = 0;
  EngineOptions options;
  options.prefsBackend = std::make_unique<FlakyBackend>(&failing, &attempts);
  Engine engine(std::move(options));
  PrefStore& store = engine.GetPrefs();
  store.SetInt("SHOP_ITEM_LEVEL_1", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.SaveProblem(), "disk full");
  // Flush points that come during the back-off do not touch the disk.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(store.Save());
  EXPECT_EQ(attempts, 1);
  // Retries at 1, 2, 4 ... seconds of play, at most a minute apart.
  std::vector<double> tries;
  double t = 0;
  for (int frame = 0; frame < 60 * 400; ++frame) {
    const int before = attempts;
    engine.Tick(1.0 / 60);
    t += 1.0 / 60;
    if (attempts != before) tries.push_back(t);
  }
  ASSERT_GE(tries.size(), 8u);
  EXPECT_NEAR(tries[0], 1, 0.05);
  EXPECT_NEAR(tries[1], 3, 0.05);
  EXPECT_NEAR(tries[2], 7, 0.05);
  for (std::size_t i = 1; i < tries.size(); ++i) EXPECT_LE(tries[i] - tries[i - 1], 60.05);
  EXPECT_TRUE(store.HasUnsavedChanges());
  failing = false;
  for (int frame = 0; frame < 60 * 61 && store.HasUnsavedChanges(); ++frame) engine.Tick(1.0 / 60);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(store.SaveProblem().empty());
  EXPECT_TRUE(store.Save());  // no back-off once it works
}

}  // namespace
}  // namespace engine
