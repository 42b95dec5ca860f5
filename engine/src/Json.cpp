/*
 * Parses JSON text into a Json value under limits on depth and repeated keys, and names the place
 * where a limit was broken. The library's SAX parser drives JsonBuilder, whose handlers put each
 * value into the innermost open container; a handler that returns false stops the parse and leaves
 * the reason in the fault. ParseJson wraps this for callers, and LoadDataAsset adds reading a file
 * under data/ and logging what went wrong.
 */
#include "engine/Json.h"

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Builds the value from the parser's events. Keys are appended to the ordered object directly, with their own
// index beside them, so a repeated key is found without searching the object.
class JsonBuilder {
 public:
  using Int = Json::number_integer_t;
  using Unsigned = Json::number_unsigned_t;
  using Float = Json::number_float_t;

  explicit JsonBuilder(const JsonLimits& limits) : limits_(limits) {}

  Json& Root() { return root_; }
  JsonFault& Fault() { return fault_; }

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool v) { return Put(Json(v)) != nullptr; }
  bool number_integer(Int v) { return Put(Json(v)) != nullptr; }
  bool number_unsigned(Unsigned v) { return Put(Json(v)) != nullptr; }
  bool number_float(Float v, const std::string&) { return Put(Json(v)) != nullptr; }
  bool string(std::string& v) { return Put(Json(std::move(v))) != nullptr; }
  bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) { return Open(Json::object(), true); }
  bool start_array(std::size_t) { return Open(Json::array(), false); }
  bool key(std::string& k) {
    // The key comes before its value and waits in the frame until Put uses it.
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() {
    frames_.pop_back();
    return true;
  }
  bool end_array() {
    frames_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    fault_ = {{}, e.what(), true};
    return false;
  }

 private:
  struct Frame {
    // Points into the tree under root_. It stays valid because a container gets no new elements
    // while a child of it is open.
    Json* value = nullptr;
    bool object = false;
    std::string key;                                    // objects: the key whose value comes next
    std::unordered_map<std::string, std::size_t> keys;  // objects: position of each key
  };

  // "a.b[3].c": where the next value goes.
  std::string Path() const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      const bool last = i + 1 == frames_.size();
      if (f.object) {
        if (!path.empty()) path += '.';
        path += f.key;
      } else {
        const std::size_t size = f.value->size();
        // An outer list already holds the child being built, so that child's index is size - 1. In
        // the innermost list the value is not in yet, so its index is size: after two elements the
        // next is [2].
        path += "[" + std::to_string(last ? size : size - 1) + "]";
      }
    }
    return path;
  }

  bool Open(Json&& container, bool object) {
    // Checked before anything is placed: with maxDepth 2, the third bracket of "[[[" is refused.
    if (static_cast<int>(frames_.size()) >= limits_.maxDepth) {
      fault_ = {Path(), "is nested deeper than " + std::to_string(limits_.maxDepth) + " lists and objects"};
      return false;
    }
    Json* placed = Put(std::move(container));
    if (!placed) return false;
    // The frame points at the container where Put stored it, not at the moved-from argument, so
    // later values land in the tree.
    frames_.push_back({placed, object, {}, {}});
    return true;
  }

  // The value's place in its container (the containers above it stay put while it is open).
  Json* Put(Json&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& f = frames_.back();
    if (!f.object) {
      auto& array = f.value->get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    auto& object = f.value->get_ref<Json::object_t&>();
    // object.size() is the position the new entry is about to get, so this must run before
    // emplace_back below. For a repeated key the first position stays.
    auto [it, added] = f.keys.try_emplace(f.key, object.size());
    if (!added) {
      if (limits_.refuseRepeatedKeys) {
        fault_ = {Path(), "is given more than once"};
        return nullptr;
      }
      // The last value wins but keeps the first one's place: {"a":1,"b":2,"a":3} becomes a 3, then
      // b 2.
      Json& slot = (object.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
      slot = std::move(value);
      return &slot;
    }
    object.emplace_back(f.key, std::move(value));
    return &object.back().second;
  }

  JsonLimits limits_;
  Json root_;
  std::vector<Frame> frames_;
  JsonFault fault_;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, const JsonLimits& limits, JsonFault* fault) {
  JsonBuilder builder(limits);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
  } catch (const Json::exception& e) {
    // Exceptions thrown while the value is built end up as the same kind of fault as a syntax
    // error, so callers see one form of failure.
    builder.Fault() = {{}, e.what(), true};
  }
  if (!ok) {
    if (fault) *fault = std::move(builder.Fault());
    return std::nullopt;
  }
  return std::move(builder.Root());
}

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
  JsonFault fault;
  auto j = ParseJson(std::string_view(text), JsonLimits{}, &fault);
  // Limit faults carry a path and read like "a.b[3]: is given more than once"; syntax errors have
  // none and stand alone.
  if (!j && error) *error = fault.path.empty() ? fault.problem : fault.path + ": " + fault.problem;
  return j;
}

std::optional<Json> LoadDataAsset(const std::string& name, std::string* error) {
  std::string path = Resources::AssetPath("data/" + name + ".json");
  // Binary mode hands the parser the bytes as stored, without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::string why = path + ": cannot be read";
    if (error) *error = why;
    Log::Error(why);
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string reason;
  // An empty file gives empty text, which the parser refuses, so it is reported below as not valid
  // JSON.
  auto j = ParseJson(ss.str(), &reason);
  if (!j) {
    std::string why = path + ": not valid JSON (" + reason + ")";
    if (error) *error = why;
    Log::Error(why);
  }
  return j;
}

}  // namespace engine
