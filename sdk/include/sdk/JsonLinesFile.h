#pragma once
// Appends one JSON object per line to a file a person can read (analytics.jsonl, attribution.jsonl). A file that
// cannot be opened or written gets one warning and is then left alone; the game goes on.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Json.h"

namespace sdk {

class JsonLinesFile {
 public:
  // An empty path writes nothing (tests, in-memory runs).
  void Open(std::filesystem::path path);
  void Close();
  bool IsOpen() const { return out_.is_open(); }
  const std::filesystem::path& Path() const { return path_; }
  void Append(const engine::Json& line);

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace sdk
