#pragma once
// The HUD canvas of the game scene, laid out for a portrait phone from the scene content: the score big at the top
// with the score per tap and per second under it, the power bar and its multiplier under the target, the reward
// button and its countdown at the bottom centre, shop and skins in the bottom corners, settings top right.
#include "app/content/GameContent.h"
#include "engine/Node.h"

namespace app {

// Builds the canvas as a root of the scene being built, with UIManager, PowerSliderController, the reward button's
// animation and the countdown text wired. Returns the parent for floating score texts.
engine::Node* BuildHud(const SceneContent& scene);

}  // namespace app
