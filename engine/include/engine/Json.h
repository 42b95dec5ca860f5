#pragma once
// JSON of plain records: keys in field order, compact text.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Compact text, no white space.
inline std::string ToJsonText(const Json& j) { return j.dump(); }

// How ParseJson treats text that is valid JSON but hostile: nesting that would exhaust the stack of whatever walks
// the value later (copies, dumps), and a field named twice in one object.
struct JsonLimits {
  int maxDepth = 64;                // objects and lists inside one another
  bool refuseRepeatedKeys = false;  // otherwise the last of the repeated values is kept, as a plain parse does
};

// Why a text was refused: `path` names where ("levels[2].unlockScore"; empty for the whole text).
struct JsonFault {
  std::string path;
  std::string problem;
  bool notJson = false;  // the text is not JSON at all; `problem` is the parser's message
};

// Parsed text, or nothing with the reason. Time and memory stay linear in the text's length, however many fields an
// object has (the ordered object type alone would search all earlier keys on each insertion).
std::optional<Json> ParseJson(std::string_view text, const JsonLimits& limits, JsonFault* fault);
// Parsed text, or nothing (with the parser's reason in `error`) when it is not valid JSON or nested too deeply.
std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr);

// Data assets: "levels" reads <assets>/data/levels.json. On failure logs one line naming the file and returns nothing.
std::optional<Json> LoadDataAsset(const std::string& name, std::string* error = nullptr);

}  // namespace engine
