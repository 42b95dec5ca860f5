/*
 * Keeps a preference map in one checksummed text file with the last good copy beside it. Encode
 * and Decode turn the map into text and back; ReadPrefsFile wraps Decode and sorts the outcome
 * into a FileState, on which both Load and Save branch. Save writes and syncs a temporary file,
 * turns the current file into the backup, then renames the temporary one into place. Load falls
 * back to the backup when the main file cannot be used. LockFolder belongs before Load, because
 * Load deletes temporary files that another running copy could still be writing. Once Load meets a
 * file from a newer format, untouched_ makes later saves refuse.
 */
#include "engine/FilePrefsBackend.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/FloatText.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

// ---- The system calls ------------------------------------------------------------------------------------

int SystemFileOps::MakeDir(const fs::path& dir, mode_t mode) { return ::mkdir(dir.c_str(), mode) == 0 ? 0 : errno; }

// Returns 0, an errno value, or one of the two extra codes kNotARegularFile and kFileTooLarge; on
// failure out is left empty.
int SystemFileOps::ReadFile(const fs::path& file, std::string& out) {
  out.clear();
  // No link is followed and no pipe waited on: the check of what the file is comes before any read.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, because the lstat below may overwrite errno.
    const int err = errno;
    struct stat st {};
    // O_NOFOLLOW reports a link as ELOOP, but a loop among the parent folders gives the same
    // error. The lstat tells them apart: it succeeds for a link in the last position and fails for
    // a looping parent, in which case the plain errno is returned.
    if ((err == ELOOP || err == ENXIO || err == EWOULDBLOCK) && ::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return kNotARegularFile;
    return err;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNotARegularFile;
  }
  if (st.st_size > static_cast<off_t>(kMaxPrefsFileBytes)) {
    ::close(fd);
    return kFileTooLarge;
  }
  // Only a hint to avoid regrowth; the loop below reads until end of file, whatever size was
  // reported.
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  int err = 0;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      // It may have grown since the size was taken.
      if (out.size() > kMaxPrefsFileBytes) {
        err = kFileTooLarge;
        break;
      }
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      err = errno;
      break;
    }
  }
  ::close(fd);
  // Drops a partial read, so a caller cannot mistake the first half of a file for the whole.
  if (err != 0) out.clear();
  return err;
}

// Uses lstat, so a dangling link counts as existing. Any lstat error, not just a missing file,
// gives false.
bool SystemFileOps::Exists(const fs::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0;
}

// Truncates an existing file. The 0600 mode applies only when the file is created, and fd is -1 on
// failure.
int SystemFileOps::OpenForWrite(const fs::path& file, int& fd) {
  fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  return fd < 0 ? errno : 0;
}

// write may accept fewer bytes than asked, so the view is shortened by what was taken and the rest
// is tried again. Empty data succeeds without a call.
int SystemFileOps::Write(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress and no error would otherwise loop forever.
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int SystemFileOps::Fsync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int SystemFileOps::Close(int fd) {
  // On Linux the descriptor is gone even when close reports EINTR; retrying could close someone else's.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

int SystemFileOps::Rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Fails with EEXIST when newName is taken instead of replacing it, which MoveAside relies on and
// which makes Save remove the old backup first.
int SystemFileOps::Link(const fs::path& existing, const fs::path& newName) {
  return ::link(existing.c_str(), newName.c_str()) == 0 ? 0 : errno;
}

int SystemFileOps::Unlink(const fs::path& file) { return ::unlink(file.c_str()) == 0 ? 0 : errno; }

// Syncing the folder makes a rename inside it durable; syncing the file alone covers only its
// contents.
int SystemFileOps::FsyncDir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = Fsync(fd);
  ::close(fd);
  return err;
}

// Answers EROFS without touching the disk, as the overrides below do. LinkUnsupported does not
// list EROFS, so MoveAside stops at the refused link and does not go on to a rename.
int ReadOnlyFileOps::MakeDir(const fs::path&, mode_t) { return EROFS; }
int ReadOnlyFileOps::OpenForWrite(const fs::path&, int& fd) {
  fd = -1;
  return EROFS;
}
int ReadOnlyFileOps::Write(int, std::string_view) { return EROFS; }
int ReadOnlyFileOps::Fsync(int) { return EROFS; }
int ReadOnlyFileOps::Rename(const fs::path&, const fs::path&) { return EROFS; }
int ReadOnlyFileOps::Link(const fs::path&, const fs::path&) { return EROFS; }
int ReadOnlyFileOps::Unlink(const fs::path&) { return EROFS; }
int ReadOnlyFileOps::FsyncDir(const fs::path&) { return EROFS; }

// ---- The file format ---------------------------------------------------------------------------------------
//
//   tapgame-prefs 1 <body bytes> <crc32 of body, 8 hex digits>
//   <kind>\t<key>\t<value>          one line per key, sorted by key; kind i (int32), f (float), s (text)
//
// Keys and texts escape backslash, tab, newline, CR, other control bytes and DEL (\\ \t \n \r \xHH); every
// other byte, UTF-8 or not, is kept as is. Floats use the shortest decimal that reads back to the same bits;
// NaNs, whose payload decimal cannot carry, are written as nan:<8 hex digits of the bits>.

namespace {

constexpr std::string_view kMagic = "tapgame-prefs";
constexpr std::string_view kVersion = "1";
constexpr char kHex[] = "0123456789abcdef";

// Builds the byte table of the reflected CRC-32 at compile time. For i = 128, seven shifts bring c
// to 1, and the eighth step finds the low bit set and yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// Standard CRC-32 with all bits inverted at start and end: "123456789" gives cbf43926, and an
// empty body gives 0.
std::uint32_t Crc32(std::string_view data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Works from the top four bits down and keeps leading zeros, so 0x1F becomes 0000001f. ParseHex32
// needs that fixed width.
void AppendHex32(std::string& out, std::uint32_t v) {
  for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xF];
}

// Returns -1 for anything else, uppercase included, so each value has a single accepted spelling.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Exactly 8 lowercase hex digits.
bool ParseHex32(std::string_view s, std::uint32_t& out) {
  if (s.size() != 8) return false;
  std::uint32_t v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  // Assigned only after all digits passed, so out is unchanged on failure.
  out = v;
  return true;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    // char may be signed; compared directly, a UTF-8 byte of 0x80 or above could be negative and
    // be escaped as a control byte.
    auto b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          out += "\\x";
          out += kHex[b >> 4];
          out += kHex[b & 0xF];
        } else {
          out += ch;
        }
    }
  }
}

// Strict: only the escapes we write, and no raw control byte, since either means the file was damaged.
bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x20 || b == 0x7F) return false;
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    // A backslash as the last character has nothing to escape.
    if (++i == in.size()) return false;
    switch (in[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // i stands on the x, and both digits must lie inside the text. For the four characters
        // \x01, i is 1 and i + 2 is 3, which still fits; with one digit fewer it would not.
        if (i + 2 >= in.size()) return false;
        int hi = HexDigit(in[i + 1]);
        int lo = HexDigit(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>((hi << 4) | lo);
        // Skips the two digits; the loop's own increment then moves past the second one.
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

void AppendFloat(std::string& out, float f) {
  if (std::isnan(f)) {
    out += "nan:";
    AppendHex32(out, FloatBits(f));
    return;
  }
  AppendShortestFloat(out, f);
}

// Each kind of value has one form: the bits after nan: must really be a NaN, and plain text must
// not be one. So nan:3f800000, the bits of 1.0, is refused. out may have been written even when
// the result is false.
bool ParseFloat(std::string_view s, float& out) {
  if (s.starts_with("nan:")) {
    std::uint32_t bits = 0;
    if (!ParseHex32(s.substr(4), bits)) return false;
    out = FloatFromBits(bits);
    return std::isnan(out);
  }
  float v = 0;
  if (!ParseFloatText(s, v) || std::isnan(v)) return false;
  out = v;
  return true;
}

// The whole text must be the number: 12x parses as 12 but stops before the x and is refused.
// from_chars also rejects leading spaces, a plus sign and values out of range.
template <typename Int>
bool ParseDecimal(std::string_view s, Int& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Sorting by key makes equal maps give identical bytes whatever order the map iterates in. A map
// holding only the int coins = 5 gives the ten-byte body i, tab, coins, tab, 5, newline, and the
// header starts with "tapgame-prefs 1 10 ".
std::string Encode(const PrefMap& values) {
  // Points into values instead of copying the entries, so the map must not change while this runs.
  std::vector<const PrefMap::value_type*> entries;
  entries.reserve(values.size());
  for (auto& entry : values) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });

  std::string body;
  body.reserve(values.size() * 32);
  for (auto* entry : entries) {
    const PrefValue& value = entry->second;
    body += std::holds_alternative<std::int32_t>(value) ? 'i' : std::holds_alternative<float>(value) ? 'f' : 's';
    body += '\t';
    AppendEscaped(body, entry->first);
    body += '\t';
    if (auto* i = std::get_if<std::int32_t>(&value)) {
      // The longest int32, -2147483648, takes 11 characters, so to_chars cannot run out of room
      // and its error code needs no check.
      char buf[16];
      auto r = std::to_chars(buf, buf + sizeof buf, *i);
      body.append(buf, r.ptr);
    } else if (auto* f = std::get_if<float>(&value)) {
      AppendFloat(body, *f);
    } else {
      AppendEscaped(body, std::get<std::string>(value));
    }
    body += '\n';
  }

  std::string out;
  // The header needs at most 46 bytes even with a 20-digit body size.
  out.reserve(body.size() + 48);
  out += kMagic;
  out += ' ';
  out += kVersion;
  out += ' ';
  out += std::to_string(body.size());
  out += ' ';
  AppendHex32(out, Crc32(body));
  out += '\n';
  out += body;
  return out;
}

// Empty reason: the text decoded into values. `newer`: the header names a later format version.
std::string Decode(std::string_view text, PrefMap& values, bool& newer) {
  // Checks run from cheap to detailed: magic, version, size, checksum, then the lines. On a
  // failure partway through the lines, values still holds the entries read so far, so both callers
  // clear it.
  newer = false;
  values.clear();
  std::size_t eol = text.find('\n');
  if (eol == std::string_view::npos) return "no header line";
  std::string_view header = text.substr(0, eol);
  std::string_view body = text.substr(eol + 1);

  std::array<std::string_view, 4> fields;
  std::size_t count = 0;
  // Splits at single spaces. The <= lets an empty last field count, so a doubled or trailing space
  // changes the number of fields and the header is refused.
  for (std::size_t pos = 0; pos <= header.size();) {
    std::size_t space = std::min(header.find(' ', pos), header.size());
    if (count == fields.size()) return "bad header";
    fields[count++] = header.substr(pos, space - pos);
    pos = space + 1;
  }
  if (count != 4 || fields[0] != kMagic) return "bad header";
  // Tested before size and checksum, so those two may change meaning in a later version. The
  // header must still have four fields and the same magic to be recognised as newer.
  if (fields[1] != kVersion) {
    unsigned version = 0;
    // Version 2 counts as newer. 0, 02, text or a number too large for unsigned does not, and
    // ReadPrefsFile then treats the file as damaged.
    newer = ParseDecimal(fields[1], version) && version > 1 && fields[1][0] != '0';
    return "unsupported format version " + std::string(fields[1]);
  }
  std::size_t size = 0;
  std::uint32_t crc = 0;
  if (!ParseDecimal(fields[2], size) || !ParseHex32(fields[3], crc)) return "bad header";
  // Catches a cut-off or extended file, with a clearer message than a checksum mismatch.
  if (body.size() != size) {
    return "body is " + std::to_string(body.size()) + " bytes, header says " + std::to_string(size);
  }
  if (Crc32(body) != crc) return "checksum mismatch";

  std::string key;
  std::string text2;
  int lineNo = 1;
  while (!body.empty()) {
    ++lineNo;
    std::size_t end = body.find('\n');
    if (end == std::string_view::npos) return "line " + std::to_string(lineNo) + " has no end";
    std::string_view line = body.substr(0, end);
    body.remove_prefix(end + 1);
    auto bad = [&] { return "line " + std::to_string(lineNo) + " is malformed"; };

    std::size_t tab1 = line.find('\t');
    // The kind is exactly one character, so the first tab must be at index 1. This also refuses an
    // empty line before line[0] is read.
    if (tab1 != 1) return bad();
    std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return bad();
    std::string_view value = line.substr(tab2 + 1);
    // Tabs inside keys and texts are written escaped, so a third raw tab means a broken line.
    if (value.find('\t') != std::string_view::npos) return bad();
    if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key)) return bad();

    PrefValue parsed;
    switch (line[0]) {
      case 'i': {
        std::int32_t i = 0;
        if (!ParseDecimal(value, i)) return bad();
        parsed = i;
        break;
      }
      case 'f': {
        float f = 0;
        if (!ParseFloat(value, f)) return bad();
        parsed = f;
        break;
      }
      case 's':
        if (!Unescape(value, text2)) return bad();
        parsed = text2;
        break;
      default:
        return bad();
    }
    // Encode writes a key once, so a repeat means a bad file. The order of the keys is not
    // checked.
    if (!values.emplace(key, std::move(parsed)).second) {
      return "line " + std::to_string(lineNo) + " repeats a key";
    }
  }
  return {};
}

// The two extra codes are not errno values, so they are handled before the system's message table
// is asked.
std::string ErrText(int err) {
  if (err == kNotARegularFile) return "not a regular file";
  if (err == kFileTooLarge)
    return "larger than the " + std::to_string(kMaxPrefsFileBytes) + " bytes a save file may hold";
  return std::error_code(err, std::generic_category()).message();
}

// Paths come from the environment and the command line: printable in one line.
std::string Shown(const fs::path& p) { return EscapeControls(p.string()); }

// Errors meaning that no hard link can be made here, though another method may work. MoveAside
// then renames, and Save copies the backup instead.
bool LinkUnsupported(int err) {
  return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
}

// Damaged files are moved aside. Unreadable and Newer ones stay where they are, since their
// contents may be intact.
enum class FileState { Good, Missing, Damaged, Unreadable, Newer };

struct ReadResult {
  FileState state = FileState::Missing;
  PrefMap values;
  std::string problem;  // why it is damaged or unreadable
  int err = 0;          // when unreadable
  // The raw text as read; Save writes it to the backup where hard links do not work.
  std::string bytes;
};

ReadResult ReadPrefsFile(FileOps& ops, const fs::path& file) {
  ReadResult r;
  int err = ops.ReadFile(file, r.bytes);
  // The default state is already Missing, so a missing file needs nothing set.
  if (err == ENOENT) return r;
  if (err == kNotARegularFile || err == kFileTooLarge) {
    // Not something this game wrote: moved aside like a damaged file.
    r.state = FileState::Damaged;
    r.problem = ErrText(err);
    return r;
  }
  if (err != 0) {
    r.state = FileState::Unreadable;
    r.err = err;
    r.problem = ErrText(err);
    return r;
  }
  bool newer = false;
  r.problem = Decode(r.bytes, r.values, newer);
  // An empty file lands in Damaged, because Decode finds no header line in it.
  r.state = r.problem.empty() ? FileState::Good : newer ? FileState::Newer : FileState::Damaged;
  if (r.state != FileState::Good) r.values.clear();
  return r;
}

// ---- Saving and loading ---------------------------------------------------------------------------------

struct Failure {
  // Points to a string literal at each use, so nothing has to own or free it.
  const char* step;
  fs::path path;
  int err;
};

// Moves a damaged file to the first free <name>.damaged-<N>; a link first, so an earlier copy is never
// replaced even if another process takes the name meanwhile.
int MoveAside(FileOps& ops, const fs::path& folder, const std::string& name, const fs::path& file, fs::path& movedTo) {
  for (int n = 1; n < 100000; ++n) {
    fs::path candidate = folder / (name + ".damaged-" + std::to_string(n));
    if (ops.Exists(candidate)) continue;
    int err = ops.Link(file, candidate);
    // Another process took the name between the check and the link; try the next number.
    if (err == EEXIST) continue;
    if (err == 0) {
      ops.Unlink(file);
      movedTo = candidate;
      return 0;
    }
    if (!LinkUnsupported(err)) return err;
    // Rename would replace an existing file, so it is used only where linking is not possible. A
    // folder also comes this way, since Linux refuses to hard-link folders with EPERM.
    err = ops.Rename(file, candidate);
    if (err == 0) movedTo = candidate;
    return err;
  }
  return EEXIST;
}

}  // namespace

FilePrefsBackend::FilePrefsBackend(fs::path folder, std::string fileName)
    : FilePrefsBackend(std::move(folder), std::move(fileName), nullptr) {}

// A null ops selects the real system calls.
FilePrefsBackend::FilePrefsBackend(fs::path folder, std::string fileName, std::shared_ptr<FileOps> ops)
    : folder_(std::move(folder)), ops_(ops ? std::move(ops) : std::make_shared<SystemFileOps>()) {
  if (fileName.empty()) fileName = "prefs.txt";
  // With an empty folder, file_ stays empty, which LockFolder, Load and Save take to mean that
  // there is no data folder.
  if (!folder_.empty()) {
    file_ = folder_ / fileName;
    backup_ = folder_ / (fileName + ".bak");
  }
}

// Tries XDG_DATA_HOME, then HOME, then the user's passwd entry. Relative paths are passed over,
// since they would make the save location depend on the working directory. Returns an empty path
// if nothing absolute is found.
fs::path FilePrefsBackend::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    fs::path p(xdg);
    if (p.is_absolute()) return p / "tapgame";
  }
  fs::path home;
  if (const char* h = std::getenv("HOME"); h && *h) home = h;
  if (!home.is_absolute()) {
    home.clear();
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
      // pw_dir points into buf, so the path is copied out before buf goes away.
      home = found->pw_dir;
    }
  }
  if (!home.is_absolute()) return {};
  return home / ".local" / "share" / "tapgame";
}

FilePrefsBackend::~FilePrefsBackend() {
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

// Calling it again while the lock is held returns Locked at once. why may be null and is written
// only on failure.
FilePrefsBackend::LockResult FilePrefsBackend::LockFolder(std::string* why) {
  if (lockFd_ >= 0) return LockResult::Locked;
  auto say = [why](std::string text) {
    if (why) *why = std::move(text);
  };
  if (file_.empty()) {
    say("no data folder (neither XDG_DATA_HOME nor HOME names one)");
    return LockResult::Unavailable;
  }
  fs::path partial;
  // Adds one level at a time: for /home/u/x it checks /, /home, /home/u, then /home/u/x. MakeDir's
  // result is not looked at; if a folder is still missing, opening the lock file below fails and
  // reports it.
  for (const fs::path& part : folder_) {
    partial /= part;
    if (!ops_->Exists(partial)) ops_->MakeDir(partial, 0700);
  }
  // A separate file, because Save replaces the preference file by rename, and a lock on that file
  // would stay with the old one.
  const fs::path lockFile = folder_ / (file_.filename().string() + ".lock");
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    say("cannot lock " + Shown(folder_) + ": " + ErrText(errno));
    return LockResult::Unavailable;
  }
  // The lock belongs to this open file, so it also holds against a second backend in the same process, and it
  // goes with the process however that ends; the file itself stays (removing it would race a new copy).
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may change errno.
    const int err = errno;
    if (err == EINTR) continue;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      say("another copy of the game is using " + Shown(folder_));
      return LockResult::HeldElsewhere;
    }
    say("cannot lock " + Shown(folder_) + ": " + ErrText(err));
    return LockResult::Unavailable;
  }
  lockFd_ = fd;
  return LockResult::Locked;
}

PrefMap FilePrefsBackend::Load() {
  if (file_.empty()) return {};
  const std::string name = file_.filename().string();
  // Leftovers of a save that never finished; the current file is still the good one.
  ops_->Unlink(folder_ / (name + ".tmp"));
  ops_->Unlink(folder_ / (name + ".bak.tmp"));

  // Setting untouched_ blocks later saves. lastFailure_ gets the same cause that Save passes for
  // this case, so its refusals do not log the matter again.
  auto keepUntouched = [&](const fs::path& file) {
    untouched_ = Shown(file) + " was written by a newer version of the game";
    lastFailure_ = "untouched";
    problem_ = "the save was written by a newer version of the game";
    Log::Warning("prefs: " + untouched_ + "; it is kept untouched and this run plays without saving");
    return PrefMap{};
  };

  ReadResult current = ReadPrefsFile(*ops_, file_);
  if (current.state == FileState::Good) return std::move(current.values);
  if (current.state == FileState::Newer) return keepUntouched(file_);

  std::string report;
  // Moving the file away lets the next Save find the name free. The report is held back so that
  // one log line can also tell how the backup fared.
  if (current.state == FileState::Damaged) {
    fs::path movedTo;
    int err = MoveAside(*ops_, folder_, name, file_, movedTo);
    report = "prefs: " + Shown(file_) + " is damaged (" + current.problem + ")";
    report +=
        err == 0 ? "; kept as " + Shown(movedTo) : "; could not move it aside (" + ErrText(err) + "), left in place";
  } else if (current.state == FileState::Unreadable) {
    report = "prefs: could not read " + Shown(file_) + ": " + current.problem;
  }

  ReadResult backup = ReadPrefsFile(*ops_, backup_);
  switch (backup.state) {
    case FileState::Good:
      if (report.empty()) {
        Log::Info("prefs: " + Shown(file_) + " is missing; loaded the previous copy " + Shown(backup_));
      } else {
        Log::Warning(report + "; loaded the previous copy " + Shown(backup_));
      }
      return std::move(backup.values);
    // A newer backup blocks saving too, since a later Save would remove it to make room for its
    // own.
    case FileState::Newer:
      if (!report.empty()) Log::Warning(report);
      return keepUntouched(backup_);
    // Both files missing is the normal first start and logs nothing.
    case FileState::Missing:
      if (!report.empty()) Log::Warning(report + "; no previous copy, starting with no saved preferences");
      return {};
    case FileState::Damaged: {
      fs::path movedTo;
      // Takes the main file's name, so both kinds of damaged file share one numbering: the backup
      // may become prefs.txt.damaged-2 when number 1 is taken.
      int err = MoveAside(*ops_, folder_, name, backup_, movedTo);
      report += report.empty() ? "prefs: " : "; ";
      report += "previous copy " + Shown(backup_) + " is damaged (" + backup.problem + ")";
      report += err == 0 ? "; kept as " + Shown(movedTo) : "; could not move it aside (" + ErrText(err) + ")";
      Log::Warning(report + "; starting with no saved preferences");
      return {};
    }
    case FileState::Unreadable:
      report += report.empty() ? "prefs: " : "; ";
      Log::Warning(report + "could not read previous copy " + Shown(backup_) + ": " + backup.problem +
                   "; starting with no saved preferences");
      return {};
  }
  // Each state above returns; this covers only a value outside the enum.
  return {};
}

// On failure the temporary file is removed, and problem_ holds a short text for the player.
bool FilePrefsBackend::Save(const PrefMap& values) {
  auto fail = [this](const std::string& cause, const std::string& line, const std::string& forPlayer) {
    // One line per cause: a disk that keeps failing the same way is reported once, not at every retry.
    if (cause != lastFailure_) Log::Error(line);
    lastFailure_ = cause;
    problem_ = forPlayer;
    return false;
  };
  // Passes problem_ back in, so the message Load set for the player stays as it was.
  if (!untouched_.empty()) return fail("untouched", "prefs: not saving: " + untouched_, problem_);
  if (file_.empty()) {
    const std::string why = "no data folder (neither XDG_DATA_HOME nor HOME names one)";
    return fail("no folder", "prefs: could not save: " + why, "no data folder");
  }
  const std::string name = file_.filename().string();
  const fs::path tmp = folder_ / (name + ".tmp");
  FileOps& ops = *ops_;

  // Something that is not a regular file where a file of ours goes (a folder named like the backup, say) is moved
  // aside like a damaged file, so it cannot fail every save after it.
  auto clearWay = [&](const fs::path& path, int err) -> int {
    // These errors suggest something other than a plain file under the name, such as EISDIR when a
    // folder is opened for writing. Other errors come back unchanged; 0 means the way is clear and
    // the caller may try again.
    if (err != EISDIR && err != EPERM && err != ENOTEMPTY && err != EEXIST) return err;
    fs::path movedTo;
    if (int e = MoveAside(ops, folder_, name, path, movedTo)) return e;
    Log::Warning("prefs: " + Shown(path) + " was not a regular file; kept as " + Shown(movedTo));
    return 0;
  };

  auto run = [&]() -> std::optional<Failure> {
    if (!ops.Exists(folder_)) {
      // Create each missing level private to the user.
      fs::path partial;
      for (const fs::path& part : folder_) {
        partial /= part;
        if (ops.Exists(partial)) continue;
        int err = ops.MakeDir(partial, 0700);
        // EEXIST is fine: another process may have created the folder since the check.
        if (err != 0 && err != EEXIST) return Failure{"create folder", partial, err};
      }
    }

    const std::string content = Encode(values);
    // ReadFile refuses anything larger, so a bigger file would count as damaged at the next Load.
    if (content.size() > kMaxPrefsFileBytes) return Failure{"encode", file_, kFileTooLarge};
    int fd = -1;
    int openErr = ops.OpenForWrite(tmp, fd);
    if (openErr != 0 && clearWay(tmp, openErr) == 0) openErr = ops.OpenForWrite(tmp, fd);
    if (openErr != 0) return Failure{"create", tmp, openErr};
    int err = ops.Write(fd, content);
    const char* step = "write";
    if (err == 0) {
      err = ops.Fsync(fd);
      step = "fsync";
    }
    // Closed even after a failed write, so the descriptor does not leak; the earlier error is the
    // one reported.
    int closeErr = ops.Close(fd);
    if (err == 0 && closeErr != 0) {
      err = closeErr;
      step = "close";
    }
    if (err != 0) return Failure{step, tmp, err};

    // Keep the current file as the previous good copy. The current file stays in place throughout, so a
    // stop at any point leaves it readable; only a file that reads back whole becomes the backup.
    ReadResult current = ReadPrefsFile(ops, file_);
    switch (current.state) {
      case FileState::Missing:
        break;
      // Replacing a file that cannot be read could destroy the last good copy, so the save stops
      // here.
      case FileState::Unreadable:
        return Failure{"read", file_, current.err};
      case FileState::Newer:
        // Written meanwhile by a newer copy of the game (the lock keeps copies apart, but not older builds).
        return Failure{"keep newer", file_, EEXIST};
      case FileState::Damaged: {
        fs::path movedTo;
        if (int e = MoveAside(ops, folder_, name, file_, movedTo)) return Failure{"move aside", file_, e};
        Log::Warning("prefs: " + Shown(file_) + " was damaged (" + current.problem + ") before saving; kept as " +
                     Shown(movedTo));
        break;
      }
      case FileState::Good: {
        // Link does not replace an existing name, so the old backup goes first. Until the link is
        // made, the current file, just read back whole, is the only copy.
        int e = ops.Unlink(backup_);
        if (e != 0 && e != ENOENT) e = clearWay(backup_, e);
        if (e != 0 && e != ENOENT) return Failure{"remove", backup_, e};
        // Both names now refer to the same file. The rename below gives file_ to the new contents,
        // and the old ones remain under the backup's name.
        e = ops.Link(file_, backup_);
        if (e != 0 && LinkUnsupported(e)) {
          // No hard links here: write a copy and put it in place whole.
          const fs::path backupTmp = folder_ / (name + ".bak.tmp");
          int bfd = -1;
          if ((e = ops.OpenForWrite(backupTmp, bfd)) != 0) return Failure{"create", backupTmp, e};
          // Writes the bytes already checked by ReadPrefsFile rather than reading the file a
          // second time.
          e = ops.Write(bfd, current.bytes);
          if (e == 0) e = ops.Fsync(bfd);
          int ce = ops.Close(bfd);
          if (e == 0) e = ce;
          if (e == 0) e = ops.Rename(backupTmp, backup_);
          if (e != 0) {
            ops.Unlink(backupTmp);
            return Failure{"copy to", backup_, e};
          }
        } else if (e != 0) {
          return Failure{"link", backup_, e};
        }
        break;
      }
    }

    // Replaces the current file in one step, so a reader finds either the old or the new one. From
    // here the new file is current, even if the folder sync below fails and Save returns false.
    if (int e = ops.Rename(tmp, file_)) return Failure{"rename onto", file_, e};
    // Some file systems cannot sync a folder (EINVAL); there is nothing more to do on them.
    if (int e = ops.FsyncDir(folder_); e != 0 && e != EINVAL && e != ENOTSUP && e != EOPNOTSUPP) {
      return Failure{"fsync folder", folder_, e};
    }
    return std::nullopt;
  };

  std::optional<Failure> failure = run();
  if (!failure) {
    // A remaining lastFailure_ means an earlier save failed, so recovery is logged once and then
    // forgotten.
    if (!lastFailure_.empty()) Log::Info("prefs: saving to " + Shown(file_) + " works again");
    lastFailure_.clear();
    problem_.clear();
    return true;
  }
  // After a failed folder sync the temporary name is already gone, and this does nothing.
  ops.Unlink(tmp);
  const std::string what =
      std::string(failure->step) + " " + Shown(failure->path) + " failed: " + ErrText(failure->err);
  // The player's version is short: the cause first, the file's own name after it.
  const std::string forPlayer =
      ErrText(failure->err) + " (" + failure->step + " " + Shown(failure->path.filename()) + ")";
  // Step, path and error together identify the cause, as in write|/d/prefs.txt.tmp|28; if any of
  // them changes, the failure is logged again.
  return fail(std::string(failure->step) + "|" + failure->path.string() + "|" + std::to_string(failure->err),
              "prefs: could not save " + Shown(file_) + ": " + what, forPlayer);
}

std::string EncodePrefsText(const PrefMap& values) { return Encode(values); }

// Unlike Decode, leaves values empty on failure. newer can be true only when ok is false.
PrefsDecodeResult DecodePrefsText(std::string_view text, PrefMap& values) {
  PrefsDecodeResult r;
  r.problem = Decode(text, values, r.newer);
  r.ok = r.problem.empty();
  if (!r.ok) values.clear();
  return r;
}

}  // namespace engine
