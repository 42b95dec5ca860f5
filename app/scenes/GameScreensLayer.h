#pragma once
// The game screens' part of the game scene: the popup service on its own canvas above the HUD, and the
// first-purchase tutorial with its hand anchors on a canvas above the popups and its input blocker in the HUD.
#include "app/content/GameContent.h"
#include "engine/Node.h"

namespace app {

// Builds the canvas "Popups" with the PopupManager (its Group is its own node, so the service sees every popup it
// makes) and the sub layer "SubPopups" as the bottom child.
engine::Node* BuildPopupLayer(const SceneContent& scene);

// Builds the canvas "Tutorial" with TutorialManager and its three anchors, on the HUD's shop button, on the first
// shop card's buy button and on the shop's close button. The input blocker goes into `hud` just below its buttons,
// so it dims the playfield and the texts while the buttons stay above it.
engine::Node* BuildTutorial(const SceneContent& scene, engine::Node* hud);

}  // namespace app
