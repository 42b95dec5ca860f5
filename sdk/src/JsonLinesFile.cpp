/*
 * Appends JSON records to a file, one per line, and gives up with a single warning once opening or
 * writing fails.
 */
#include "sdk/JsonLinesFile.h"

#include "engine/Log.h"

namespace sdk {

void JsonLinesFile::Open(std::filesystem::path path) {
  Close();
  path_ = std::move(path);
  failed_ = false;
  // An empty path means no file, which is not a failure.
  if (path_.empty()) return;
  out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_) {
    failed_ = true;
    engine::Log::Warning("cannot open '" + path_.string() + "' for writing; its records are not kept");
  }
}

void JsonLinesFile::Close() {
  if (out_.is_open()) out_.close();
}

void JsonLinesFile::Append(const engine::Json& line) {
  if (failed_ || !out_.is_open()) return;
  // Bad UTF-8 in a text becomes U+FFFD instead of an exception.
  out_ << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  // Flushing per line keeps finished records if the program stops abruptly, and shows write errors
  // at once.
  out_.flush();
  if (!out_) {
    failed_ = true;
    engine::Log::Warning("cannot write to '" + path_.string() + "'; its records are no longer kept");
  }
}

}  // namespace sdk
