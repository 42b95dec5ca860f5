#pragma once
// The diagnostic log: one line per message, to every sink (stderr by default, captures in tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // A sink receives every line; returns an id for RemoveSink.
  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The stderr sink can be muted (tests capture instead).
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();
};

// Text from outside (a file name, a key, a value) made fit for one log line: control bytes, DEL and the C1
// controls (which terminals take as commands) become \xHH; everything else is kept.
std::string EscapeControls(std::string_view text);

// Collects every line written while it lives; mutes stderr meanwhile unless told otherwise.
class LogCapture {
 public:
  explicit LogCapture(bool muteStderr = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Lines of one level, texts only.
  std::vector<std::string> Texts(LogLevel level) const;
  // How many lines of any level contain the fragment.
  int Count(std::string_view fragment) const;
  bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_ = 0;
  bool restoreStderr_ = false;
};

}  // namespace engine
