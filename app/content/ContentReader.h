#pragma once
// Strict reading of designer JSON: every field must be known, present and of the right kind and range. The first
// fault becomes one line "<file>: <field path>: <problem>"; later reads keep quiet and return harmless defaults, so a
// loader can read straight through and check Ok() once at the end.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Math.h"

namespace app {

// The file being read and its first fault.
class ContentContext {
 public:
  explicit ContentContext(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Keeps only the first fault. `path` may be empty for a fault of the whole file.
  void Fail(const std::string& path, const std::string& problem);

 private:
  std::string file_;
  std::string error_;
};

// Limits no designer file comes near (the game's files are a few kilobytes, nested four deep); past them a file is
// refused before it can exhaust memory, time or the stack.
inline constexpr std::size_t kMaxContentBytes = 1024 * 1024;
inline constexpr int kMaxContentDepth = 64;

// Parses a content file's text. Unlike a plain parse it rejects a field named twice in one object, which would
// otherwise silently keep only one of the two values, and lists and objects nested deeper than kMaxContentDepth.
// Time is linear in the text's length.
std::optional<engine::Json> ParseContentJson(const std::string& text, ContentContext& context);
// Reads and parses a file; a missing, unreadable, non-regular or oversized file is a fault of the whole file.
std::optional<engine::Json> ReadContentFile(const std::string& fullPath, ContentContext& context);

// One JSON object of a content file, read field by field.
class ObjectReader {
 public:
  // `value` must be an object holding only `fields`; nullptr means the object itself is missing (already reported).
  ObjectReader(ContentContext& context, std::string path, const engine::Json* value,
               std::initializer_list<const char*> fields);

  bool Ok() const { return !context_->Failed(); }
  ContentContext& Context() const { return *context_; }
  // "levels[2].unlockScore" for a field of this object.
  std::string PathOf(const std::string& field) const;

  std::int64_t Int64(const char* field, std::int64_t min, std::int64_t max = std::numeric_limits<std::int64_t>::max());
  std::int32_t Int32(const char* field, std::int32_t min, std::int32_t max = std::numeric_limits<std::int32_t>::max());
  // A finite number in [min, max]; with minExclusive the minimum itself is refused.
  float Float(const char* field, float min, float max, bool minExclusive = false);
  // Two numbers, each in [min, max].
  engine::Vector2 Vector(const char* field, float min, float max, bool minExclusive = false);
  // A range [lo, hi] of two numbers in [min, max] with lo <= hi.
  engine::Vector2 Range(const char* field, float min, float max, bool minExclusive = false);
  // A file under the asset folder, e.g. folder "sprites/" and extension ".svg". Paths that could leave the asset
  // folder (absolute, "..", backslashes) are refused.
  std::string Asset(const char* field, const char* folder, const char* extension);
  // A text; with nonEmpty an empty (or blank-only) text is refused.
  std::string Text(const char* field, bool nonEmpty);
  // true or false.
  bool Bool(const char* field);
  // One of the given names; returns its position in the list.
  std::int32_t Choice(const char* field, std::initializer_list<const char*> names);
  // Like Asset, or null for "none" (an empty result).
  std::string AssetOrNull(const char* field, const char* folder, const char* extension);
  // A nested object.
  ObjectReader Object(const char* field, std::initializer_list<const char*> fields);
  // The elements of an array field with at least `minCount` elements; empty on a fault.
  std::vector<const engine::Json*> Array(const char* field, std::size_t minCount = 0);

  // Element readers for arrays found through Array().
  std::string AssetAt(const std::string& path, const engine::Json& value, const char* folder, const char* extension);

 private:
  const engine::Json* Field(const char* field);
  bool IsNumberAt(const std::string& path, const engine::Json& value);
  float NumberAt(const std::string& path, const engine::Json& value, float min, float max, bool minExclusive);

  ContentContext* context_;
  std::string path_;
  const engine::Json* value_ = nullptr;
};

// A short quote of a JSON value for error lines.
std::string Quote(const engine::Json& value);

}  // namespace app
