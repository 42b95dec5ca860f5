#pragma once
// The game scene as a player gets it: content from assets/data, the tap effects, and the scene "Game" with its
// camera, background, target, managers, audio and HUD, and the scene "Loading" that opens every launch. Front ends
// call RegisterGame once at launch, then StartScene (or StartLaunch).
#include <string>

#include "app/content/GameContent.h"
#include "app/scenes/SceneOptions.h"
#include "engine/Engine.h"

namespace app {

// Loads and checks the content (the SDK stand-ins' simulation too, handed to them), registers the effect templates and
// the scene "Game". `engine` must be the current engine. On faulty content: false, one line in `error` naming the file,
// the field and the problem, and nothing is registered. The caller reports the line. `contentDir`: see LoadGameContent.
bool RegisterGame(engine::Engine& engine, std::string* error, const std::string& contentDir = {});
// The same with content the caller has already loaded (and looked at), so the files are read once.
bool RegisterGame(engine::Engine& engine, const GameContent& content, std::string* error);

// Loads the scene "Game" (at once outside a frame, at the frame's end inside one). False when it is not registered.
// Tests and tools enter the game this way; a launch goes through the loading scene.
bool StartGame(engine::Engine& engine);
// Loads the scene "Loading", the first scene of every launch; it hands over to "Game". False when not registered.
bool StartLaunch(engine::Engine& engine);

// Loads the scene of a --scene value (see app/scenes/SceneOptions.h): "game" is the launch (StartLaunch). False when
// it is not known or not registered.
bool StartScene(engine::Engine& engine, const std::string& sceneOption);

}  // namespace app
