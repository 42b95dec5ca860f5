#pragma once
// The scene every launch opens in ("Loading"): the game's background, its title, the progress bar in the HUD's
// style and the persistent services, which start there side by side and live on in the game scene.
#include "app/content/GameContent.h"
#include "app/content/LoadingContent.h"

namespace app {

// Builds the loading scene as the scene being built.
void BuildLoadingScene(const LoadingContent& loading, const SceneContent& scene);

// The persistent services that are not made yet (the game scene calls it too, so it also runs on its own): the game
// record service, the ads facade, the two ad managers, the native ads manager and the audio service; with `launch`
// (the loading scene) also the remote configuration service.
void BuildPersistentServices(const SceneContent& scene, bool launch);

}  // namespace app
