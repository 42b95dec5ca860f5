/*
 * Builds the two nodes a tap shows: a burst of particles and a floating score text. Registration
 * hands the engine one factory for each, and the factories read sizes, speeds and timing from the
 * shared scene content when they run. Colours, the text box and the drawing order are fixed here.
 */
#include "app/templates/EffectTemplates.h"

#include "game/Gameplay/ClickableObject.h"
#include "app/content/Art.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "app/scenes/SceneNames.h"
#include "app/templates/FloatingText.h"

namespace app {
namespace {

// World renderers draw in this order: background, target, tap sparks.
constexpr int kSparkSortingOrder = 20;
constexpr engine::Vector2 kTextBox{480, 120};
constexpr engine::Color kTextColor{1.0f, 0.93f, 0.35f, 1};

// One instance is one burst: it starts when the node is enabled and does not loop, so a new tap
// needs a new instance or a fresh enable.
engine::Node* MakeClickCfx(engine::Node* parent, const SceneContent& scene, const engine::Sprite& spark) {
  engine::Node* node = engine::Node::Create(names::kClickCfx, parent);
  auto* particles = node->AddComponent<engine::ParticleSystem>();
  const auto& fx = scene.tapEffect;
  particles->duration = fx.duration;
  particles->loop = false;
  particles->playOnEnable = true;
  particles->burstCount = fx.burstCount;
  particles->startLifetime = {fx.lifetime.x, fx.lifetime.y};
  particles->startSpeed = {fx.speed.x, fx.speed.y};
  particles->startSize = {fx.size.x, fx.size.y};
  particles->gravity = fx.gravity;
  particles->fadeOut = true;
  particles->sprite = spark;
  particles->sortingOrder = kSparkSortingOrder;
  return node;
}

// The label gets no text here; the score has to be set on the instance. FloatingText places the
// node and moves it, so only the box size is given to the Rect.
engine::Node* MakeTextScore(engine::Node* parent, const SceneContent& scene) {
  engine::Node* node = engine::Node::Create(names::kTextScore, parent);
  auto* rect = node->AddComponent<engine::ui::Rect>();
  rect->sizeDelta = kTextBox;
  auto* label = node->AddComponent<engine::ui::Label>();
  label->fontSize = scene.floatingText.fontSize;
  label->color = kTextColor;
  // Never in the way of a button under it.
  label->raycastTarget = false;
  auto* motion = node->AddComponent<FloatingText>();
  motion->rise = scene.floatingText.rise;
  // The lifetime comes from the game code, not the scene content. The fade fills what is left of
  // it after fadeAfter, so a fadeAfter at or beyond this value leaves almost no time to fade.
  motion->life = ClickableObject::kTextLife;
  motion->fadeAfter = scene.floatingText.fadeAfter;
  return node;
}

}  // namespace

// The factories outlive this call, so they capture the shared pointer by value and keep the
// content alive for as long as the templates stay registered.
void RegisterEffectTemplates(engine::Engine& engine, std::shared_ptr<const SceneContent> scene) {
  // Looked up once here, not on every tap.
  const engine::Sprite spark = LoadArt(scene->tapEffect.sprite, {64, 64}, engine::Sprite::kDefaultPixelsPerUnit);
  engine.RegisterTemplate(kClickCfxTemplate,
                          [scene, spark](engine::Node* parent) { return MakeClickCfx(parent, *scene, spark); });
  engine.RegisterTemplate(kTextScoreTemplate, [scene](engine::Node* parent) { return MakeTextScore(parent, *scene); });
}

}  // namespace app
