#pragma once
// JSON of plain records: keys in field order, compact text.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// Compact text, no white space.
inline std::string ToJsonText(const Json& j) { return j.dump(); }
// Parsed text, or nothing (with the parser's reason in `error`) when it is not valid JSON.
std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr);

// Data assets: "levels" reads <assets>/data/levels.json. On failure logs one line naming the file and returns nothing.
std::optional<Json> LoadDataAsset(const std::string& name, std::string* error = nullptr);

}  // namespace engine
