#pragma once
// The designer data of the loading scene, read from assets/data/loading.json: how long the bar takes, which
// scene it hands over to, where its title, bar and label sit, and the consent manager's test settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/content/GameContent.h"
#include "engine/Json.h"

namespace app {

struct LoadingContent {
  std::int32_t timeLoading = 3;  // seconds the bar takes from its first fill to full
  std::string nameScene = "Game";
  bool consentTest = false;  // the consent manager's test mode
  std::vector<std::string> testDeviceHashIDs;
  engine::Vector2 referenceResolution{1080, 1920};
  WidgetContent title, bar, label;
  std::string titleText;
  std::string labelText;
};

std::optional<LoadingContent> ReadLoading(const engine::Json& json, const std::string& file, std::string* error);
// Reads <assetDir>/data/loading.json. On the first fault: nothing, and one line naming the file, field and problem.
std::optional<LoadingContent> LoadLoadingContent(const std::string& assetDir, std::string* error);

}  // namespace app
