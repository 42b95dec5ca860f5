/*
 * Writes log lines to stderr and hands them to registered sinks. All of it goes through one
 * LogState, which holds the sinks, the next id and the stderr switch. LogCapture is a sink tied to
 * an object's lifetime: it collects lines from its construction on and undoes its changes when
 * destroyed.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool stderrEnabled = true;
};

LogState& State() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

// Makes control characters visible as \x and two hex digits: a newline becomes \x0a. Other UTF-8
// text passes unchanged.
std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  auto escape = [&out](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) {
      escape(b);
    } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080..U+009F in UTF-8: both bytes escaped, so no terminal sees the control.
      escape(b);
      // Steps over the second byte as well, or the loop would meet it again and append it raw.
      escape(static_cast<unsigned char>(text[++i]));
    } else {
      out += text[i];
    }
  }
  return out;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& state = State();
  if (state.stderrEnabled) {
    // A string_view need not end in a NUL, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (state.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  // A sink may add or remove sinks; walk a copy.
  auto sinks = state.sinks;
  // Because of the copy, a sink removed during the walk still gets this line, and one added first
  // hears the next.
  for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  auto& state = State();
  // Ids are not handed out again, so removing an id twice cannot hit a newer sink.
  int id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->first == id) {
      sinks.erase(it);
      return;
    }
  }
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
bool Log::StderrEnabled() { return State().stderrEnabled; }

LogCapture::LogCapture(bool muteStderr) {
  // The sink holds this, so the object must stay at the same address until its destructor removes
  // the sink.
  id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
  if (muteStderr && Log::StderrEnabled()) {
    Log::SetStderrEnabled(false);
    // Set only when this capture did the muting; an inner capture thus leaves stderr off for the
    // outer one.
    restoreStderr_ = true;
  }
}

LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
  if (restoreStderr_) Log::SetStderrEnabled(true);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
