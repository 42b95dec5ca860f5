#include "engine/Json.h"

#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<Json> LoadDataAsset(const std::string& name, std::string* error) {
  std::string path = Resources::AssetPath("data/" + name + ".json");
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
  auto j = ParseJson(ss.str(), &reason);
  if (!j) {
    std::string why = path + ": not valid JSON (" + reason + ")";
    if (error) *error = why;
    Log::Error(why);
  }
  return j;
}

}  // namespace engine
