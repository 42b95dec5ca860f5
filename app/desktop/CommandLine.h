#pragma once
// Reading the command line, shared by the window and the headless run: switches as "--name value" or
// "--name=value", and the window size both take.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next argument; false past the last one.
  bool Next() {
    if (++index_ >= args_.size()) return false;
    const std::string& a = args_[index_];
    name_ = a;
    value_.clear();
    inline_ = false;
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name_ = a.substr(0, eq);
      value_ = a.substr(eq + 1);
      inline_ = true;
    }
    return true;
  }

  const std::string& Name() const { return name_; }
  const std::string& Arg() const { return args_[index_]; }
  std::size_t Index() const { return index_; }
  bool HasInlineValue() const { return inline_; }

  // The switch's value, inline or the next argument. An absent or empty one fails with "NAME needs a value".
  bool TakeValue(std::string& dest, std::string& error) {
    if (inline_) {
      dest = value_;
    } else if (index_ + 1 < args_.size()) {
      dest = args_[++index_];
    } else {
      dest.clear();
    }
    if (!dest.empty()) return true;
    error = name_ + " needs a value";
    return false;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t index_ = static_cast<std::size_t>(-1);
  std::string name_, value_;
  bool inline_ = false;
};

// A whole decimal number without sign, at most maxValue.
inline bool ParseWhole(std::string_view text, std::uint64_t maxValue, std::uint64_t& out) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > maxValue) return false;
  out = value;
  return true;
}

// "540x960" into two sides of 64..8192.
inline bool ParseSize(std::string_view text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  std::uint64_t a = 0, b = 0;
  if (!ParseWhole(text.substr(0, x), 8192, a) || !ParseWhole(text.substr(x + 1), 8192, b) || a < 64 || b < 64)
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace desktop
