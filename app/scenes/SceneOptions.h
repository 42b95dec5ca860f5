#pragma once
// The scenes a person can start from the command line (--scene), shared by both front ends' option readers.
#include <string>

namespace app {

inline constexpr const char* kSceneOptionHelp = "game (default) or native-ads-demo";
inline bool IsSceneOption(const std::string& name) { return name == "game" || name == "native-ads-demo"; }

}  // namespace app
