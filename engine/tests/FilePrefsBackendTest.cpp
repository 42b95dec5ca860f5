/*
 * Checks that preferences survive awkward values, damaged files, failing system calls and a
 * process killed in mid-save. The tests work in real temporary folders, while FaultyOps stands
 * between the backend and the file system, counts the steps that change something and can stop or
 * fail at a chosen one. A trial save yields the number of steps, and the save is then repeated
 * once for each. Loads afterwards mostly go through a new backend, as after a restart, and the
 * captured log tells silent recovery from warnings and errors.
 */
#include "engine/FilePrefsBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "engine/Log.h"
#include "tests/support/FileBytes.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The pid separates processes running at once, the counter separates folders within one
    // process, and the random number guards against leftovers of an earlier run that had the same
    // pid.
    path_ = fs::temp_directory_path() / ("tapgame-prefs-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter++) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // A test may have taken away write permission, without which the entries inside cannot be
    // deleted. Errors go into ec because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

using testworld::ReadBytes;
using testworld::WriteBytes;

// Floats compare by bits so NaN payloads and the sign of zero count.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  // Values of different kinds differ even when they print alike, such as int 1 and float 1. The
  // check also guarantees that the std::get below finds a float in b.
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

bool SameMap(const PrefMap& a, const PrefMap& b) {
  // With equal sizes, finding each key of a in b is enough; no search the other way is needed.
  if (a.size() != b.size()) return false;
  for (auto& [key, value] : a) {
    auto it = b.find(key);
    if (it == b.end() || !SameValue(value, it->second)) return false;
  }
  return true;
}

std::string Describe(const PrefMap& m) {
  std::ostringstream out;
  out << "{";
  for (auto& [key, value] : m) {
    out << " '" << key << "'=";
    std::visit([&](auto& v) { out << v; }, value);
  }
  out << " }";
  return out.str();
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so the names are sorted before tests compare them
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

float FloatBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// kOld and kNew differ in shared values and also in their keys: TUTORIAL_DONE is in the old one
// alone, MaxScoreReached in the new one alone. A mixture of the two therefore equals neither,
// which is how a torn save is noticed.
const PrefMap kOld{{"TotalScore", std::string("100")}, {"BGM_VOLUME", 0.5f}, {"TUTORIAL_DONE", 1}};
const PrefMap kNew{{"TotalScore", std::string("-9223372036854775808")},
                   {"MaxScoreReached", std::string("9223372036854775807")},
                   {"BGM_VOLUME", 0.7f},
                   {"SHOP_ITEM_LEVEL_7", 3},
                   {"dataKey", std::string("{\"day\":2,\n\"skins\":[1,2]}")}};

// Wraps the real calls. Counts every step that changes the file system; at step `cutAt` the process is
// taken to be killed: that step and all later ones do not happen (a write gets half its bytes out first).
// At step `failAt` the step instead reports `failErrno` and the save carries on handling it.
class FaultyOps : public SystemFileOps {
 public:
  // Steps count from 0, so -1 matches none and a FaultyOps left at its defaults merely counts and
  // logs.
  int cutAt = -1;
  int failAt = -1;
  int failErrno = EIO;
  int steps = 0;
  std::vector<std::string> log;  // "<step> <file name>" for every step taken or attempted

  int MakeDir(const fs::path& dir, mode_t mode) override {
    // The pattern of the overrides below: ask Step first, and on a nonzero errno return it without
    // touching the file system.
    if (int e = Step("mkdir", dir)) return e;
    return SystemFileOps::MakeDir(dir, mode);
  }
  int ReadFile(const fs::path& file, std::string& out) override {
    // Reading changes nothing and so is not counted, but a killed process cannot read either.
    if (dead_) return EIO;
    return SystemFileOps::ReadFile(file, out);
  }
  bool Exists(const fs::path& file) override { return !dead_ && SystemFileOps::Exists(file); }
  int OpenForWrite(const fs::path& file, int& fd) override {
    if (int e = Step("open", file)) return e;
    return SystemFileOps::OpenForWrite(file, fd);
  }
  int Write(int fd, std::string_view data) override {
    // Step has not run yet, so steps still holds this write's own number. If the kill falls here,
    // 50 of 100 bytes reach the file before Step reports the death.
    if (!dead_ && steps == cutAt) SystemFileOps::Write(fd, data.substr(0, data.size() / 2));
    if (int e = Step("write", {})) return e;
    return SystemFileOps::Write(fd, data);
  }
  int Fsync(int fd) override {
    if (int e = Step("fsync", {})) return e;
    return SystemFileOps::Fsync(fd);
  }
  // An injected failure releases the descriptor as well, so the loops over many failing steps do
  // not use them up.
  int Close(int fd) override {
    // A killed process's descriptors are closed by the kernel, without any sync.
    if (int e = Step("close", {})) {
      ::close(fd);
      return e;
    }
    return SystemFileOps::Close(fd);
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    // The target's name is logged, not the source's; the failure test searches for "rename
    // prefs.txt" to find the moment the new file takes its place.
    if (int e = Step("rename", to)) return e;
    return SystemFileOps::Rename(from, to);
  }
  int Link(const fs::path& existing, const fs::path& newName) override {
    if (int e = Step("link", newName)) return e;
    return SystemFileOps::Link(existing, newName);
  }
  int Unlink(const fs::path& file) override {
    if (int e = Step("unlink", file)) return e;
    return SystemFileOps::Unlink(file);
  }
  int FsyncDir(const fs::path& dir) override {
    if (int e = Step("fsyncdir", dir)) return e;
    return SystemFileOps::FsyncDir(dir);
  }

 private:
  // Numbers and logs a step, then returns the errno to report, or 0 to go ahead. A kill is final:
  // with cutAt 3, steps 0 to 2 happen, and 3 and everything after it are refused. A failure hits
  // one step: with failAt 3, step 4 runs normally if the save still gets there.
  int Step(const char* what, const fs::path& p) {
    if (dead_) return EIO;
    int k = steps++;
    log.push_back(std::string(what) + " " + p.filename().string());
    if (k == cutAt) {
      dead_ = true;
      return EIO;
    }
    return k == failAt ? failErrno : 0;
  }
  bool dead_ = false;
};

class FilePrefsBackendTest : public ::testing::Test {
 protected:
  // A new backend for each call, so nothing held in memory can stand in for what is on disk.
  FilePrefsBackend Backend() { return FilePrefsBackend(folder_.Path()); }
  fs::path File() const { return folder_.Path() / "prefs.txt"; }
  fs::path Bak() const { return folder_.Path() / "prefs.txt.bak"; }
  fs::path Damaged(int n) const { return folder_.Path() / ("prefs.txt.damaged-" + std::to_string(n)); }

  TempFolder folder_;
};

TEST_F(FilePrefsBackendTest, RoundTripsEveryKindWithAwkwardKeysTextsAndFloats) {
  // The keys and texts hold the format's own tab, newline and backslash. Explicit lengths, such as
  // 7 for the key with a zero byte, keep what follows that byte; building from a plain C string
  // would stop there.
  PrefMap values{
      {"TotalScore", std::string("9223372036854775807")},
      {"MaxScoreReached", std::string("-9223372036854775808")},
      {"", std::string("value of the empty key")},
      {"empty text", std::string()},
      {"tab\there", std::string("a\tb")},
      {"tab\\there", std::string("a\\tb")},  // the escaped spelling of the key above, literally
      {"new\nline", std::string("line1\nline2\r\n")},
      {"quotes \"'`", std::string("\"quoted\" 'single'")},
      {"unicode ключ 🎮", std::string("Ünïcødé ✓ 日本")},
      {"raw bytes", std::string("\x01\x7f\x80\xff\xfe", 5)},
      {std::string("nul\0key", 7), std::string("a\0b\0", 4)},
      {"backslash at end\\", std::string("\\")},
      {"looks like a header", std::string("tapgame-prefs 1 0 00000000\ni\tx\t1")},
      {"trailing blanks ", std::string("  42  ")},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int zero", 0},
      {"int minus one", -1},
      {"float 0.7", 0.7f},
      {"float third", 1.0f / 3.0f},
      {"float zero", 0.0f},
      {"float negative zero", -0.0f},
      {"float denorm min", std::numeric_limits<float>::denorm_min()},
      {"float negative denorm", -std::numeric_limits<float>::denorm_min()},
      {"float largest denorm", FloatBits(0x007fffffu)},
      {"float min normal", std::numeric_limits<float>::min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float lowest", std::numeric_limits<float>::lowest()},
      {"float epsilon", std::numeric_limits<float>::epsilon()},
      {"float 2^24+2", 16777218.0f},
      {"float inf", std::numeric_limits<float>::infinity()},
      {"float -inf", -std::numeric_limits<float>::infinity()},
      {"float quiet nan", std::numeric_limits<float>::quiet_NaN()},
      {"float nan payload", FloatBits(0x7fa12345u)},
      {"float negative nan", FloatBits(0xffc00001u)},
  };
  LogCapture log;
  ASSERT_TRUE(Backend().Save(values));
  PrefMap loaded = Backend().Load();
  EXPECT_TRUE(SameMap(values, loaded)) << Describe(loaded);
  EXPECT_TRUE(log.Lines().empty());

  // What was loaded saves to the same bytes: nothing drifts across restarts.
  std::string first = ReadBytes(File());
  ASSERT_TRUE(Backend().Save(loaded));
  EXPECT_EQ(ReadBytes(File()), first);
}

TEST_F(FilePrefsBackendTest, FileIsSortedReadableTextIndependentOfInsertionOrder) {
  PrefMap forward, backward;
  std::vector<std::string> keys;
  for (int i = 0; i < 40; ++i) keys.push_back("SHOP_ITEM_LEVEL_" + std::to_string(i));
  for (auto& k : keys) forward.emplace(k, 1);
  // Same entries in the opposite order, so a writer that followed insertion order would produce
  // different bytes.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) backward.emplace(*it, 1);
  forward.emplace("BGM_VOLUME", 0.7f);
  forward.emplace("TotalScore", std::string("42"));
  backward.emplace("TotalScore", std::string("42"));
  backward.emplace("BGM_VOLUME", 0.7f);

  ASSERT_TRUE(Backend().Save(forward));
  std::string a = ReadBytes(File());
  ASSERT_TRUE(Backend().Save(backward));
  EXPECT_EQ(ReadBytes(File()), a);

  // Searching backwards from position 0 can match at the start alone, which makes this a test for
  // the prefix.
  EXPECT_EQ(a.rfind("tapgame-prefs 1 ", 0), 0u) << a;
  // The float is written in a short form that reads back to the same bits, not as 0.699999988.
  EXPECT_NE(a.find("\nf\tBGM_VOLUME\t0.7\n"), std::string::npos) << a;
  EXPECT_NE(a.find("\ns\tTotalScore\t42\n"), std::string::npos) << a;
  // The order goes by characters, not numbers: "10" comes before "2" because '1' is less than '2'.
  // The tab keeps the second search from hitting a key such as SHOP_ITEM_LEVEL_20.
  EXPECT_LT(a.find("SHOP_ITEM_LEVEL_10"), a.find("SHOP_ITEM_LEVEL_2\t"));
  EXPECT_LT(a.find("BGM_VOLUME"), a.find("SHOP_ITEM_LEVEL_0"));
}

TEST_F(FilePrefsBackendTest, SaveKeepsThePreviousFileAsBackupAndLeavesNoTemporaries) {
  ASSERT_TRUE(Backend().Save(kOld));
  std::string oldBytes = ReadBytes(File());
  ASSERT_TRUE(Backend().Save(kNew));
  EXPECT_EQ(ReadBytes(Bak()), oldBytes);
  EXPECT_EQ(FileNames(folder_.Path()), (std::vector<std::string>{"prefs.txt", "prefs.txt.bak"}));

  struct stat st {};
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner and
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilePrefsBackendTest, NoFileAtAllLoadsEmptyWithoutAnyLogLine) {
  LogCapture log;
  EXPECT_TRUE(Backend().Load().empty());
  // A folder that does not exist counts as having no file, not as an error.
  EXPECT_TRUE(FilePrefsBackend(folder_.Path() / "never" / "made").Load().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePrefsBackendTest, MissingFileFallsBackToBackupAndLeftoverTempIsRemoved) {
  ASSERT_TRUE(Backend().Save(kOld));
  ASSERT_TRUE(Backend().Save(kNew));
  fs::remove(File());
  // What an interrupted save could leave behind. Load must delete both leftovers and take no
  // values from them.
  WriteBytes(folder_.Path() / "prefs.txt.tmp", "tapgame-prefs 1 999 0000");
  WriteBytes(folder_.Path() / "prefs.txt.bak.tmp", "half a copy");

  LogCapture log;
  EXPECT_TRUE(SameMap(Backend().Load(), kOld));
  // A missing main file is not treated as damage, so falling back to the backup stays silent.
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  EXPECT_EQ(FileNames(folder_.Path()), (std::vector<std::string>{"prefs.txt.bak"}));
}

// Builds a file with a correct header around the given body, so only the line parser can reject it.
std::string WithValidHeader(std::string_view body) {
  // CRC-32 computed bit by bit: start with all ones, shift right, apply the reflected polynomial
  // whenever a 1 drops out, and invert at the end. An empty body gives 00000000.
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : body) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  c ^= 0xFFFFFFFFu;
  // Eight hex digits and the terminating zero.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", c);
  return "tapgame-prefs 1 " + std::to_string(body.size()) + " " + hex + "\n" + std::string(body);
}

TEST(FilePrefsFormat, ValidHeaderAroundGoodBodyLoads) {
  // Guards the damage cases below: the hand-made header is right, so their rejection is the body's doing.
  TempFolder folder;
  // In the file the value reads \x00\\, the escapes for a zero byte and for one backslash, so two
  // bytes are loaded.
  WriteBytes(folder.Path() / "prefs.txt", WithValidHeader("i\tTUTORIAL_DONE\t2\ns\tk\t\\x00\\\\\n"));
  LogCapture log;
  PrefMap loaded = FilePrefsBackend(folder.Path()).Load();
  EXPECT_TRUE(SameMap(loaded, PrefMap{{"TUTORIAL_DONE", 2}, {"k", std::string("\0\\", 2)}})) << Describe(loaded);
  EXPECT_TRUE(log.Lines().empty());
}

// Flips just the bits set in mask: 0x20 turns the leading 't' into 'T', and '1' ^ '0' turns
// version 1 into 0.
std::string FlipAt(const std::string& good, std::size_t pos, int mask) {
  std::string out = good;
  out[pos] = static_cast<char>(out[pos] ^ mask);
  return out;
}

struct Damage {
  const char* name;
  // Gets the bytes of a good file and returns the bad ones. Cases that ignore the argument build
  // their file from scratch.
  std::string (*apply)(const std::string& good);
};

// Down to the version flip, the entries cut, extend or alter a saved file so that its header no
// longer fits. From the unknown kind on, length and checksum are right and a single rule of the
// body is broken: 2147483648 is one above the largest 32-bit int, and 3f800000 is the bit pattern
// of 1.0, not of a NaN.
const Damage kDamages[] = {
    {"empty file", [](const std::string&) { return std::string(); }},
    {"cut to 5 bytes", [](const std::string& g) { return g.substr(0, 5); }},
    {"cut inside header", [](const std::string& g) { return g.substr(0, g.find('\n') - 3); }},
    {"cut before header end", [](const std::string& g) { return g.substr(0, g.find('\n')); }},
    {"only header", [](const std::string& g) { return g.substr(0, g.find('\n') + 1); }},
    {"cut mid body", [](const std::string& g) { return g.substr(0, g.size() / 2 + 20); }},
    {"last newline lost", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
    {"garbage appended", [](const std::string& g) { return g + "i\tx\t1\n"; }},
    {"flip in magic", [](const std::string& g) { return FlipAt(g, 0, 0x20); }},
    {"flip in checksum", [](const std::string& g) { return FlipAt(g, g.find('\n') - 1, 0x01); }},
    {"flip in first line", [](const std::string& g) { return FlipAt(g, g.find('\n') + 3, 0x04); }},
    {"flip in last value", [](const std::string& g) { return FlipAt(g, g.size() - 2, 0x01); }},
    {"format version 0", [](const std::string& g) { return FlipAt(g, g.find(' ') + 1, '1' ^ '0'); }},
    {"unknown kind", [](const std::string&) { return WithValidHeader("q\tkey\t1\n"); }},
    {"int out of range", [](const std::string&) { return WithValidHeader("i\tkey\t2147483648\n"); }},
    {"int with blank", [](const std::string&) { return WithValidHeader("i\tkey\t 1\n"); }},
    {"float overflow", [](const std::string&) { return WithValidHeader("f\tkey\t1e40\n"); }},
    {"bare nan", [](const std::string&) { return WithValidHeader("f\tkey\tnan\n"); }},
    {"nan bits not nan", [](const std::string&) { return WithValidHeader("f\tkey\tnan:3f800000\n"); }},
    {"unknown escape", [](const std::string&) { return WithValidHeader("s\tkey\t\\q\n"); }},
    {"short hex escape", [](const std::string&) { return WithValidHeader("s\tkey\t\\x4\n"); }},
    {"raw control byte", [](const std::string&) { return WithValidHeader("s\tkey\ta\x01\n"); }},
    {"missing field", [](const std::string&) { return WithValidHeader("s\tkey\n"); }},
    {"extra field", [](const std::string&) { return WithValidHeader("s\tkey\ta\tb\n"); }},
    {"repeated key", [](const std::string&) { return WithValidHeader("i\tkey\t1\ni\tkey\t2\n"); }},
};

TEST_F(FilePrefsBackendTest, DamagedFileLoadsBackupKeepsDamagedCopyAndWarnsOnce) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TempFolder folder;
    FilePrefsBackend backend(folder.Path());
    // Two saves leave kNew in the main file and kOld in the backup, so getting kOld below proves
    // that the backup was read.
    ASSERT_TRUE(backend.Save(kOld));
    ASSERT_TRUE(backend.Save(kNew));
    std::string bad = damage.apply(ReadBytes(backend.FilePath()));
    WriteBytes(backend.FilePath(), bad);

    LogCapture log;
    PrefMap loaded = FilePrefsBackend(folder.Path()).Load();
    EXPECT_TRUE(SameMap(loaded, kOld)) << Describe(loaded);
    fs::path kept = folder.Path() / "prefs.txt.damaged-1";
    // The damaged file is kept byte for byte under the new name and is gone from its old place.
    EXPECT_EQ(ReadBytes(kept), bad);
    EXPECT_FALSE(fs::exists(backend.FilePath()));
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(backend.FilePath().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(kept.string()), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  }
}

TEST_F(FilePrefsBackendTest, EarlierDamagedCopiesAreNeverOverwritten) {
  ASSERT_TRUE(Backend().Save(kOld));
  // Takes the first number, so the backend has to move on to the next free one.
  WriteBytes(Damaged(1), "someone else's first copy");
  WriteBytes(File(), "broken one");
  LogCapture log;
  EXPECT_TRUE(Backend().Load().empty());  // no backup yet: fresh start, the damaged file kept aside
  // The damaged file has been moved away, so this save finds nothing to turn into a backup, and
  // the next load starts empty again.
  ASSERT_TRUE(Backend().Save(kOld));
  WriteBytes(File(), "broken two");
  EXPECT_TRUE(Backend().Load().empty());
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);

  EXPECT_EQ(ReadBytes(Damaged(1)), "someone else's first copy");
  EXPECT_EQ(ReadBytes(Damaged(2)), "broken one");
  EXPECT_EQ(ReadBytes(Damaged(3)), "broken two");
}

TEST_F(FilePrefsBackendTest, BothCopiesDamagedStartsFreshKeepingBoth) {
  ASSERT_TRUE(Backend().Save(kOld));
  ASSERT_TRUE(Backend().Save(kNew));
  WriteBytes(File(), "bad main");
  WriteBytes(Bak(), "bad backup");
  LogCapture log;
  EXPECT_TRUE(Backend().Load().empty());
  auto warnings = log.Texts(LogLevel::Warning);
  // One warning covers both files. The numbering below shows that the main file is set aside
  // before the backup.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(Bak().string()), std::string::npos) << warnings[0];
  EXPECT_EQ(ReadBytes(Damaged(1)), "bad main");
  EXPECT_EQ(ReadBytes(Damaged(2)), "bad backup");
}

TEST_F(FilePrefsBackendTest, SavesAfterARecoveryNeverReplaceTheGoodBackupWithDamage) {
  ASSERT_TRUE(Backend().Save(kOld));
  ASSERT_TRUE(Backend().Save(kNew));
  WriteBytes(File(), "bad");
  LogCapture log;
  ASSERT_TRUE(SameMap(Backend().Load(), kOld));

  PrefMap next = kOld;
  next["TotalScore"] = std::string("101");
  ASSERT_TRUE(Backend().Save(next));
  EXPECT_TRUE(SameMap(FilePrefsBackend(folder_.Path()).Load(), next));
  // The file was missing at that save, so the backup still holds the last good state before the damage.
  WriteBytes(File(), "bad again, after the game loaded");
  log.Clear();
  ASSERT_TRUE(Backend().Save(kNew));  // damage found at save time is kept aside too, never made the backup
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(ReadBytes(Damaged(2)), "bad again, after the game loaded");
  // With the main file gone, the load must use the backup. It still holds kOld, so neither damaged
  // file has replaced it.
  fs::remove(File());
  EXPECT_TRUE(SameMap(Backend().Load(), kOld));
}

// History before the interrupted save: none, one earlier save, two (so a backup exists too).
struct History {
  const char* name;
  // Oldest first: the last entry is in the main file when the save under test begins, the one
  // before it in the backup.
  std::vector<PrefMap> saves;
};

TEST_F(FilePrefsBackendTest, SaveKilledAtEveryStepLeavesExactlyTheOldOrTheNewValues) {
  const History histories[] = {{"first save", {}}, {"second save", {kOld}}, {"third save", {kNew, kOld}}};
  for (const History& history : histories) {
    SCOPED_TRACE(history.name);
    // Before a first save the old state is the empty map, so a kill there must load as no values
    // at all.
    const PrefMap old = history.saves.empty() ? PrefMap{} : history.saves.back();
    // ASSERT macros need a function returning void, and a failing one leaves just this lambda, not
    // the test.
    auto prepare = [&](const fs::path& dir) {
      for (auto& m : history.saves) ASSERT_TRUE(FilePrefsBackend(dir).Save(m));
    };

    int total = 0;
    {
      TempFolder folder;
      // The "data" folder does not exist before the first save, so with an empty history its
      // creation is among the steps that get interrupted.
      prepare(folder.Path() / "data");
      auto ops = std::make_shared<FaultyOps>();
      ASSERT_TRUE(FilePrefsBackend(folder.Path() / "data", "prefs.txt", ops).Save(kNew));
      total = ops->steps;
    }
    // A save with fewer steps would suggest that the counting is broken, and the loop below would
    // then prove little.
    ASSERT_GE(total, 5);

    bool sawOld = false, sawNew = false;
    // Runs up to and including total. At k == total no step is cut, so the save must succeed,
    // which checks the set-up itself.
    for (int k = 0; k <= total; ++k) {
      SCOPED_TRACE("killed at step " + std::to_string(k));
      TempFolder folder;
      const fs::path dir = folder.Path() / "data";
      prepare(dir);
      auto ops = std::make_shared<FaultyOps>();
      ops->cutAt = k;
      {
        LogCapture quiet;  // the "dead" process's own error line is not part of what the next run sees
        EXPECT_EQ(FilePrefsBackend(dir, "prefs.txt", ops).Save(kNew), k == total);
      }

      LogCapture log;
      PrefMap loaded = FilePrefsBackend(dir).Load();
      bool isOld = SameMap(loaded, old), isNew = SameMap(loaded, kNew);
      EXPECT_TRUE(isOld || isNew) << "torn load " << Describe(loaded);
      sawOld |= isOld;
      sawNew |= isNew;
      // A killed save leaves no damage to report, so the next run recovers without a word.
      EXPECT_TRUE(log.Lines().empty());

      // The next run saves normally and keeps nothing of the interrupted one.
      ASSERT_TRUE(FilePrefsBackend(dir).Save(kNew));
      EXPECT_TRUE(SameMap(FilePrefsBackend(dir).Load(), kNew));
      for (auto& name : FileNames(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    // Both outcomes have to occur across the steps; seeing just one would mean that the kills
    // never fell on both sides of the switch to the new file.
    EXPECT_TRUE(sawOld && sawNew);
  }
}

TEST_F(FilePrefsBackendTest, SaveFailingAtAnyStepReportsOnceAndKeepsTheOldFile) {
  ASSERT_TRUE(Backend().Save(kNew));
  ASSERT_TRUE(Backend().Save(kOld));
  const std::string oldBytes = ReadBytes(File());

  // A trial save with no fault, whose log gives each step's name. Each step adds one line, so a
  // position in the log is also a step number.
  auto probe = std::make_shared<FaultyOps>();
  ASSERT_TRUE(FilePrefsBackend(folder_.Path(), "prefs.txt", probe).Save(kOld));
  const int total = probe->steps;
  const auto finalRename = std::find(probe->log.begin(), probe->log.end(), "rename prefs.txt");
  ASSERT_NE(finalRename, probe->log.end());
  const int renameStep = static_cast<int>(finalRename - probe->log.begin());
  // The expected text comes from the same library call, since its wording varies between systems.
  const std::string eioText = std::error_code(EIO, std::generic_category()).message();

  PrefMap changed = kOld;
  changed["TotalScore"] = std::string("250");
  for (int k = 0; k < total; ++k) {
    SCOPED_TRACE("failing step " + std::to_string(k) + ": " + probe->log[static_cast<std::size_t>(k)]);
    auto ops = std::make_shared<FaultyOps>();
    ops->failAt = k;
    LogCapture log;
    EXPECT_FALSE(FilePrefsBackend(folder_.Path(), "prefs.txt", ops).Save(changed));
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(eioText), std::string::npos) << errors[0];
    EXPECT_FALSE(fs::exists(folder_.Path() / "prefs.txt.tmp"));
    // Up to and including a failed rename, the old file is untouched. Steps after it still make
    // Save return false, although the new values are already in place, as the load below confirms.
    if (k <= renameStep) {
      EXPECT_EQ(ReadBytes(File()), oldBytes);
    }
    // Whatever failed, the file in place is whole; put the old one back for the next step.
    PrefMap loaded = Backend().Load();
    EXPECT_TRUE(SameMap(loaded, k <= renameStep ? kOld : changed)) << Describe(loaded);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    // Two saves put kOld back in the main file and kNew in the backup, so the next round does not
    // start from what this one left.
    ASSERT_TRUE(Backend().Save(kNew));
    ASSERT_TRUE(Backend().Save(kOld));
  }
}

TEST_F(FilePrefsBackendTest, WorksWhereHardLinksAreRefused) {
  class NoLinks : public FaultyOps {
    // EPERM is what Linux reports for a file system without hard links. The override does not go
    // through Step, so refused links are not counted.
    int Link(const fs::path&, const fs::path&) override { return EPERM; }
  };
  auto ops = std::make_shared<NoLinks>();
  FilePrefsBackend backend(folder_.Path(), "prefs.txt", ops);
  ASSERT_TRUE(backend.Save(kOld));
  std::string oldBytes = ReadBytes(File());
  ASSERT_TRUE(backend.Save(kNew));
  // The backup must still be an exact copy of the previous file, made without a link.
  EXPECT_EQ(ReadBytes(Bak()), oldBytes);
  WriteBytes(File(), "bad");
  LogCapture log;
  EXPECT_TRUE(SameMap(backend.Load(), kOld));
  EXPECT_EQ(ReadBytes(Damaged(1)), "bad");
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(FileNames(folder_.Path()), (std::vector<std::string>{"prefs.txt.bak", "prefs.txt.damaged-1"}));
}

// Runs `body` where permissions bind: as is for a normal user; as root in a child process that dropped
// to the "nobody" user. Returns body's result, or nullopt when privileges could not be dropped.
std::optional<int> RunUnprivileged(int (*body)(const fs::path&), const fs::path& folder) {
  // Root ignores permission bits, so a read-only folder would not stop its save.
  if (::geteuid() != 0) return body(folder);
  pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first, because after giving up root the process may no longer change it.
    // Status 200 marks that failure and does not clash with the 0 to 4 of the body used here.
    // _exit ends the child without running the exit handlers inherited from the test program.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(200);
    ::_exit(body(folder));
  }
  int status = 0;
  // A failed fork, a failed wait or a crashed child counts as a failed test, whereas nullopt makes
  // the caller skip.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (WEXITSTATUS(status) == 200) return std::nullopt;
  return WEXITSTATUS(status);
}

// 0 when the save failed as it should; otherwise which expectation broke.
int SaveIntoReadOnlyFolder(const fs::path& folder) {
  // Reports by number instead of by test macros, because expectations failing in a forked child
  // would not be counted in the parent.
  LogCapture log;
  if (FilePrefsBackend(folder).Save(kNew)) return 1;
  auto errors = log.Texts(LogLevel::Error);
  if (errors.size() != 1) return 2;
  if (errors[0].find((folder / "prefs.txt").string()) == std::string::npos) return 3;
  if (errors[0].find(std::error_code(EACCES, std::generic_category()).message()) == std::string::npos) return 4;
  return 0;
}

TEST_F(FilePrefsBackendTest, UnwritableFolderFailsWithOneErrorAndKeepsTheOldFile) {
  ASSERT_TRUE(Backend().Save(kOld));
  const std::string oldBytes = ReadBytes(File());
  // Read and execute stay on for others too, so that the "nobody" user can still enter the folder
  // and is stopped by the write alone.
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  std::optional<int> result = RunUnprivileged(&SaveIntoReadOnlyFolder, folder_.Path());
  // Restored before any skip or check can end the test.
  fs::permissions(folder_.Path(), fs::perms::owner_all);
  if (!result) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*result, 0);
  EXPECT_EQ(ReadBytes(File()), oldBytes);
  EXPECT_TRUE(SameMap(Backend().Load(), kOld));
}

TEST_F(FilePrefsBackendTest, FirstSaveCreatesPrivateFolders) {
  // Neither level exists yet, so both have to be created, and both must be private, not just the
  // last.
  const fs::path dir = folder_.Path() / "share" / "tapgame";
  ASSERT_TRUE(FilePrefsBackend(dir).Save(kOld));
  for (const fs::path& p : {folder_.Path() / "share", dir}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  EXPECT_TRUE(SameMap(FilePrefsBackend(dir).Load(), kOld));
}

TEST_F(FilePrefsBackendTest, NoFolderMeansSavesFailLoudly) {
  FilePrefsBackend backend{fs::path()};
  LogCapture log;
  EXPECT_TRUE(backend.Load().empty());
  EXPECT_FALSE(backend.Save(kOld));
  // The single error belongs to Save; loading without a folder adds none.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

// Sets an environment variable for one scope, restoring the previous value.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied, because changing the environment may invalidate the pointer from getenv. An empty
    // old_ records that the variable was unset, which is not the same as set to an empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FilePrefsDefaultFolder, UsesAbsoluteXdgDataHomeElseHome) {
  struct Case {
    // A null pointer unsets the variable, while "" sets it to nothing. Both lead to HOME, as does
    // a relative path.
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/x", "/home/u", "/data/x/tapgame"},
      {"relative/dir", "/home/u", "/home/u/.local/share/tapgame"},
      {"", "/home/u", "/home/u/.local/share/tapgame"},
      {nullptr, "/home/u", "/home/u/.local/share/tapgame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(FilePrefsBackend::DefaultFolder(), fs::path(c.expected));
  }
  // Without HOME the account's home directory is used; the result is never relative.
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  EnvVar home("HOME", nullptr);
  fs::path fallback = FilePrefsBackend::DefaultFolder();
  // Empty is accepted as well, as an account may have no home directory to fall back on.
  EXPECT_TRUE(fallback.empty() || (fallback.is_absolute() && fallback.filename() == "tapgame")) << fallback;
}

}  // namespace
}  // namespace engine
