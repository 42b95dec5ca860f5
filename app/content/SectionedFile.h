#pragma once
// A content file made of named sections, each read by its own function (the ad units, the SDK simulation): every
// section must be there and nothing else may be. One line in `error` names the file and the faulty field.
#include <optional>
#include <string>
#include <vector>

#include "app/content/ContentReader.h"
#include "engine/Json.h"

namespace app {

// `holds` completes "must be an object ..."; `unknown` completes "<key> is not ...".
template <class Content, class Section>
std::optional<Content> ReadSectionedFile(const engine::Json& json, const std::string& file,
                                         const std::vector<Section>& sections, const char* holds, const char* unknown,
                                         std::string* error) {
  ContentContext context(file);
  Content out;
  if (!json.is_object()) {
    context.Fail("", std::string("must be an object ") + holds);
  } else {
    for (const auto& [key, value] : json.items()) {
      bool known = false;
      for (const auto& s : sections) known = known || key == s.name;
      if (!known) context.Fail(key, std::string("is not ") + unknown);
    }
    for (const auto& s : sections) {
      if (context.Failed()) break;
      auto it = json.find(s.name);
      if (it == json.end()) {
        context.Fail(s.name, "is missing");
        break;
      }
      s.read(*it, s.name, context, out);
    }
  }
  if (context.Failed()) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return out;
}

// Reads the file's text and hands it to `read` (one of the readers above, bound to its sections).
template <class Read>
auto LoadSectionedFile(const std::string& file, std::string* error, Read read) -> decltype(read(engine::Json())) {
  ContentContext context(file);
  auto json = ReadContentFile(file, context);
  if (!json) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return read(*json);
}

}  // namespace app
