#pragma once
// The tap's two effect templates: the particle burst at the tapped point and the floating score text.
#include <memory>

#include "app/content/GameContent.h"
#include "engine/Engine.h"

namespace app {

inline constexpr const char* kClickCfxTemplate = "Effects/ClickCfx";
inline constexpr const char* kTextScoreTemplate = "Effects/TextScore";

// Registers both templates with `engine`; their look comes from the scene content.
void RegisterEffectTemplates(engine::Engine& engine, std::shared_ptr<const SceneContent> scene);

}  // namespace app
