/*
 * Reads a JSON content file within fixed limits and hands out its fields with kind and range
 * checked. ReadContentFile checks the file and passes its text to ParseContentJson; ObjectReader
 * then walks the parsed objects. They share one ContentContext that keeps the first fault, after
 * which Field yields null and getters return a fallback such as `min` or an empty text. Callers
 * can thus read fields in a straight line, but must check for a fault before using the results.
 * Readers hold plain pointers, so the context and the JSON must outlive them.
 */
#include "app/content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace app {
namespace {

std::string FormatNumber(double v) {
  std::ostringstream out;
  out.precision(7);  // limits come from floats: show 0.35, not 0.349999994
  out << v;
  return out.str();
}

std::string JoinFields(std::initializer_list<const char*> fields) {
  std::string out;
  for (const char* f : fields) {
    if (!out.empty()) out += ", ";
    out += f;
  }
  return out;
}

}  // namespace

// The first fault wins and later calls do nothing, which lets callers go on reading after a fault
// without hiding its cause. An empty path stands for the whole file and leaves out the middle part
// of the line.
void ContentContext::Fail(const std::string& path, const std::string& problem) {
  if (Failed()) return;
  // Field names and quoted values come from the file: a newline or an escape sequence in them must not split the
  // line or reach the terminal.
  error_ = engine::EscapeControls(file_ + ": " + (path.empty() ? problem : path + ": " + problem));
}

std::string Quote(const engine::Json& value) {
  std::string text = value.dump();
  // Keeps a fault line short: a text of 40 bytes stays whole, and a longer one is cut to 37 plus
  // three dots, again 40.
  if (text.size() > 40) {
    text.resize(37);
    text += "...";
  }
  return text;
}

std::optional<engine::Json> ParseContentJson(const std::string& text, ContentContext& context) {
  engine::JsonLimits limits;
  limits.maxDepth = kMaxContentDepth;
  // A key given twice in one object is a fault, not a silent choice between its two values.
  limits.refuseRepeatedKeys = true;
  engine::JsonFault fault;
  auto j = engine::ParseJson(std::string_view(text), limits, &fault);
  if (j) return j;
  // Text that is not JSON is reported for the file as a whole; a broken limit is reported with the
  // path of the place that broke it.
  if (fault.notJson)
    context.Fail("", "not valid JSON (" + fault.problem + ")");
  else
    context.Fail(fault.path, fault.problem);
  return std::nullopt;
}

std::optional<engine::Json> ReadContentFile(const std::string& fullPath, ContentContext& context) {
  std::error_code ec;
  const auto status = std::filesystem::status(fullPath, ec);
  if (!std::filesystem::exists(status)) {
    context.Fail("", "file is missing");
    return std::nullopt;
  }
  // Folders, pipes and devices stop here, before the open below, which could block on a pipe.
  if (!std::filesystem::is_regular_file(status)) {
    context.Fail("", "is not a regular file");
    return std::nullopt;
  }
  // Refused before reading: a file this size is a broken download or a mistake, never designer data.
  const auto size = std::filesystem::file_size(fullPath, ec);
  if (!ec && size > kMaxContentBytes) {
    context.Fail("", "file is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxContentBytes) +
                         " a content file may hold");
    return std::nullopt;
  }
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    context.Fail("", "file cannot be read");
    return std::nullopt;
  }
  // The file may grow after the size was taken: read at most one byte past the limit. The buffer starts at the size
  // taken and one byte more (cleared before the read, so not at the limit's size) and grows only if the file did.
  constexpr std::size_t kReadLimit = kMaxContentBytes + 1;
  // One byte more than the size lets the first read prove the end: a file of 1000 bytes asks for
  // 1001, gets 1000 and the loop stops. When the size could not be taken, reading starts with 64
  // KiB.
  std::size_t want = ec ? std::size_t{64 * 1024} : static_cast<std::size_t>(size) + 1;
  std::string text;
  for (;;) {
    const std::size_t had = text.size();
    // A file that filled its buffer gets at least twice the room on the next round, but never more
    // than kReadLimit.
    const std::size_t room = std::min(std::max(want, had * 2), kReadLimit);
    text.resize(room);
    in.read(text.data() + had, static_cast<std::streamsize>(room - had));
    // Reaching the end early sets the fail and end bits but not bad(), so a short read is normal
    // here and only a real input error is reported.
    if (in.bad()) {
      context.Fail("", "file cannot be read");
      return std::nullopt;
    }
    // Drops the part of the buffer that was not filled, so the size counts bytes really read and
    // the tests below can rely on it.
    text.resize(had + static_cast<std::size_t>(in.gcount()));
    if (text.size() < room || room == kReadLimit) break;
    want = room + 1;
  }
  // The extra byte in kReadLimit makes this test possible: a file that grew past the limit shows
  // up as one byte too many instead of being cut off unnoticed.
  if (text.size() > kMaxContentBytes) {
    context.Fail("", "file is more than the " + std::to_string(kMaxContentBytes) + " bytes a content file may hold");
    return std::nullopt;
  }
  return ParseContentJson(text, context);
}

ObjectReader::ObjectReader(ContentContext& context, std::string path, const engine::Json* value,
                           std::initializer_list<const char*> fields)
    : context_(&context), path_(std::move(path)), value_(value) {
  // A null value comes from Object() when its field could not be read. The fault is already
  // recorded, and the reader stays usable but its getters return fallbacks.
  if (!value_) return;
  if (!value_->is_object()) {
    context_->Fail(path_, "must be an object, got " + Quote(*value_));
    value_ = nullptr;
    return;
  }
  // Unknown fields first: a misspelt name is the cause, its "missing" twin only the symptom.
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool known = false;
    for (const char* f : fields) known = known || it.key() == f;
    if (!known) {
      context_->Fail(PathOf(it.key()), "unknown field (known fields: " + JoinFields(fields) + ")");
      value_ = nullptr;
      return;
    }
  }
}

std::string ObjectReader::PathOf(const std::string& field) const { return path_.empty() ? field : path_ + "." + field; }

// The common gate of the getters: null once a fault exists, and a missing field is itself a fault,
// so no field is optional. The pointer leads into the parsed JSON and is not owned by the caller.
const engine::Json* ObjectReader::Field(const char* field) {
  if (!value_ || context_->Failed()) return nullptr;
  auto it = value_->find(field);
  if (it == value_->end()) {
    context_->Fail(PathOf(field), "is missing");
    return nullptr;
  }
  return &*it;
}

bool ObjectReader::IsNumberAt(const std::string& path, const engine::Json& value) {
  if (value.is_number()) return true;
  context_->Fail(path, "must be a number, got " + Quote(value));
  return false;
}

// Takes a path and a value instead of a field name, so that Vector can check list entries too. On
// a fault it returns `min`.
float ObjectReader::NumberAt(const std::string& path, const engine::Json& value, float min, float max,
                             bool minExclusive) {
  if (!IsNumberAt(path, value)) return min;
  const double d = value.get<double>();
  // The game keeps a 32-bit float: the check is on that value, so 1e-50 is not "above 0" once it has become 0.
  const bool fits = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
  const float v = fits ? static_cast<float>(d) : 0.0f;
  // Catches a number that is not 0 but loses its precision or vanishes as a float, such as 1e-40.
  // A plain 0 is let through to the range test.
  const bool tooSmall = fits && d != 0 && !std::isnormal(v);
  const bool low = minExclusive ? !(v > min) : !(v >= min);
  if (!fits || tooSmall || low || !(v <= max)) {
    std::string range = std::string(minExclusive ? "above " : "at least ") + FormatNumber(min);
    // A `max` equal to the largest float means there is no upper limit, so the line does not
    // mention one.
    if (max < std::numeric_limits<float>::max()) range += " and at most " + FormatNumber(max);
    std::string got = Quote(value);
    if (tooSmall) got += ", too small for the game's 32-bit numbers";
    context_->Fail(path, "must be " + range + ", got " + got);
    return min;
  }
  return v;
}

std::int64_t ObjectReader::Int64(const char* field, std::int64_t min, std::int64_t max) {
  const engine::Json* v = Field(field);
  if (!v) return min;
  const std::string path = PathOf(field);
  if (!IsNumberAt(path, *v)) return min;
  std::int64_t result = 0;
  bool fits = true;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    // Checked before the cast: 18446744073709551615 would otherwise turn into -1 and could pass a
    // range that allows negative numbers.
    fits = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    result = fits ? static_cast<std::int64_t>(u) : 0;
  } else if (v->is_number_integer()) {
    result = v->get<std::int64_t>();
  } else {
    // Designers write big thresholds as 1e15; such a number is fine as long as it is whole and fits.
    const double d = v->get<double>();
    // 1.5 differs from its floor of 1 and is refused; 1e15 equals its floor and goes on.
    if (d != std::floor(d)) {
      context_->Fail(path, "must be a whole number, got " + Quote(*v));
      return min;
    }
    // The upper bound is 2^63 and excluded, because the largest 64-bit integer has no exact double
    // and would round up to it. Casting a double outside these bounds is undefined.
    fits = d >= -9223372036854775808.0 && d < 9223372036854775808.0;
    result = fits ? static_cast<std::int64_t>(d) : 0;
  }
  if (!fits || result < min || result > max) {
    std::string range = "at least " + std::to_string(min);
    // The upper end only where it is a real limit, or the one broken, not the width of the integer type.
    const bool typeLimit =
        max == std::numeric_limits<std::int64_t>::max() || max == std::numeric_limits<std::int32_t>::max();
    // With min 1 and max 2147483647, 0 is answered with "at least 1" alone, while 3000000000 also
    // gets "and at most 2147483647".
    if (!typeLimit || !fits || result > max) range += " and at most " + std::to_string(max);
    context_->Fail(path, "must be a whole number " + range + ", got " + Quote(*v));
    return min;
  }
  return result;
}

std::int32_t ObjectReader::Int32(const char* field, std::int32_t min, std::int32_t max) {
  // The cast loses nothing, because Int64 returns either `min` or a value inside the 32-bit limits
  // passed to it.
  return static_cast<std::int32_t>(Int64(field, min, max));
}

float ObjectReader::Float(const char* field, float min, float max, bool minExclusive) {
  const engine::Json* v = Field(field);
  if (!v) return min;
  return NumberAt(PathOf(field), *v, min, max, minExclusive);
}

engine::Vector2 ObjectReader::Vector(const char* field, float min, float max, bool minExclusive) {
  const engine::Json* v = Field(field);
  if (!v) return {min, min};
  const std::string path = PathOf(field);
  if (!v->is_array() || v->size() != 2) {
    context_->Fail(path, "must be a list of two numbers, got " + Quote(*v));
    return {min, min};
  }
  // Both entries are checked even if the first is faulty; Fail keeps the first fault, so the line
  // then names [0].
  const float x = NumberAt(path + "[0]", (*v)[0], min, max, minExclusive);
  const float y = NumberAt(path + "[1]", (*v)[1], min, max, minExclusive);
  return {x, y};
}

engine::Vector2 ObjectReader::Range(const char* field, float min, float max, bool minExclusive) {
  const engine::Vector2 r = Vector(field, min, max, minExclusive);
  // Ok() has to come first. For [5, "a"] with min 0, Vector returns {5, 0}, which looks reversed,
  // and Field would then return null for the dereference below. Equal ends such as [3, 3] are
  // accepted.
  if (Ok() && r.x > r.y) {
    context_->Fail(PathOf(field), "must be [lowest, highest] with lowest <= highest, got " + Quote(*Field(field)));
    return {min, min};
  }
  return r;
}

std::string ObjectReader::AssetAt(const std::string& path, const engine::Json& value, const char* folder,
                                  const char* extension) {
  const std::string want = std::string("must be a file under ") + folder + " ending in " + extension;
  if (!value.is_string()) {
    context_->Fail(path, want + ", got " + Quote(value));
    return {};
  }
  const std::string s = value.get<std::string>();
  const std::string f = folder;
  const std::string e = extension;
  // The length must exceed folder and extension together, so there is a name between them and the
  // subtraction below cannot wrap. With "art/" and ".png", "art/.png" is refused and "art/a.png"
  // passes. Whether the file exists is not checked here.
  const bool shaped = s.size() > f.size() + e.size() && s.compare(0, f.size(), f) == 0 &&
                      s.compare(s.size() - e.size(), e.size(), e) == 0;
  // Content never reaches outside the asset folder.
  const bool escapes = s.find("..") != std::string::npos || s.find('\\') != std::string::npos ||
                       s.find("//") != std::string::npos || s.find('\0') != std::string::npos;
  if (!shaped || escapes) {
    context_->Fail(path, want + ", got " + Quote(value));
    return {};
  }
  return s;
}

std::string ObjectReader::Asset(const char* field, const char* folder, const char* extension) {
  const engine::Json* v = Field(field);
  if (!v) return {};
  return AssetAt(PathOf(field), *v, folder, extension);
}

std::string ObjectReader::Text(const char* field, bool nonEmpty) {
  const engine::Json* v = Field(field);
  if (!v) return {};
  if (!v->is_string()) {
    context_->Fail(PathOf(field), "must be a text, got " + Quote(*v));
    return {};
  }
  std::string s = v->get<std::string>();
  // Spaces, tabs and line breaks alone count as empty, but an accepted text is returned untrimmed.
  if (nonEmpty && s.find_first_not_of(" \t\r\n") == std::string::npos) {
    context_->Fail(PathOf(field), "must not be empty");
    return {};
  }
  return s;
}

bool ObjectReader::Bool(const char* field) {
  const engine::Json* v = Field(field);
  if (!v) return false;
  if (!v->is_boolean()) {
    context_->Fail(PathOf(field), "must be true or false, got " + Quote(*v));
    return false;
  }
  return v->get<bool>();
}

// Returns the position of the matching name, so the order of `names` is part of the contract with
// the caller. A fault returns 0 as well, the same as the first name, so only the context tells
// them apart.
std::int32_t ObjectReader::Choice(const char* field, std::initializer_list<const char*> names) {
  const engine::Json* v = Field(field);
  if (!v) return 0;
  if (v->is_string()) {
    std::int32_t i = 0;
    for (const char* name : names) {
      if (v->get<std::string>() == name) return i;
      ++i;
    }
  }
  std::string list;
  for (const char* name : names) list += std::string(list.empty() ? "" : " or ") + "\"" + name + "\"";
  context_->Fail(PathOf(field), "must be " + list + ", got " + Quote(*v));
  return 0;
}

std::string ObjectReader::AssetOrNull(const char* field, const char* folder, const char* extension) {
  const engine::Json* v = Field(field);
  // Only a written null means "no asset"; leaving the field out is still a fault, recorded by
  // Field.
  if (!v || v->is_null()) return {};
  return AssetAt(PathOf(field), *v, folder, extension);
}

ObjectReader ObjectReader::Object(const char* field, std::initializer_list<const char*> fields) {
  // If Field finds nothing, the new reader gets a null value and its getters return fallbacks, so
  // callers need no check between nested objects.
  return ObjectReader(*context_, PathOf(field), Field(field), fields);
}

// The entries point into the parsed JSON and their kind is not checked yet. An empty result can
// mean a fault or, with a minCount of 0, a list that really is empty.
std::vector<const engine::Json*> ObjectReader::Array(const char* field, std::size_t minCount) {
  std::vector<const engine::Json*> out;
  const engine::Json* v = Field(field);
  if (!v) return out;
  if (!v->is_array()) {
    context_->Fail(PathOf(field), "must be a list, got " + Quote(*v));
    return out;
  }
  if (v->size() < minCount) {
    context_->Fail(PathOf(field), "must hold at least " + std::to_string(minCount) + " entr" +
                                      (minCount == 1 ? "y" : "ies") + ", got " + std::to_string(v->size()));
    return out;
  }
  for (const auto& e : *v) out.push_back(&e);
  return out;
}

}  // namespace app
