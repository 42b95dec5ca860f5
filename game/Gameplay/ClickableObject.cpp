/*
 * Handles one tap from start to end: it passes the tap to GameManager, squashes the node, then
 * spawns an effect and a score text at the tapped point. Each spawned node is given its lifetime
 * at once, so nothing here has to track it. The text reads its number after GameManager has
 * handled the tap.
 */
#include "game/Gameplay/ClickableObject.h"

#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Label.h"

void ClickableObject::OnClicked(engine::Vector2 clickWorldPos) {
  if (GameManager::Instance) GameManager::Instance->OnClick();
  PlayClickFeedback();
  SpawnClickCfx(clickWorldPos);
  SpawmTextScore(clickWorldPos);
}

void ClickableObject::PlayClickFeedback() {
  engine::Node* node = GetNode();
  // Two quick taps take 0.35 to 0.2625 and then to about 0.197.
  node->SetLocalScale(node->LocalScale() * kSquash);
  // Quick taps squash the squashed scale again; one reset after the last of them.
  CancelInvoke("ResetScale");
  Invoke("ResetScale", kResetDelay, [this] { ResetScale(); });
}

// Sets the fixed rest scale instead of undoing a squash, so one call is enough after any number of
// taps.
void ClickableObject::ResetScale() { GetNode()->SetLocalScale({kRestScale, kRestScale, kRestScale}); }

void ClickableObject::SpawnClickCfx(engine::Vector2 pos) {
  if (clickCfxPrefab.empty()) return;
  engine::Node* effect = engine::Resources::Instantiate(clickCfxPrefab, nullptr, {pos.x, pos.y, 0});
  if (!effect) return;
  float life = kEffectLifeWithoutParticles;
  // Emission time plus the longest particle life plus a 0.1 s margin: 1 s and 0.5 s give 1.6 s, so
  // late particles can finish.
  if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true))
    life = particles->duration + particles->MaxStartLifetime() + 0.1f;
  engine::Destroy(effect, life);
}

void ClickableObject::SpawmTextScore(engine::Vector2 pos) {
  if (textScorePrefab.empty()) return;
  engine::Node* text = engine::Resources::Instantiate(textScorePrefab, textScoreParent.Get(), {pos.x, pos.y, 0});
  if (!text) return;
  if (auto* label = text->GetComponentInChildren<engine::ui::Label>(true)) {
    const std::int64_t next = GameManager::Instance ? GameManager::Instance->GetClickScore() : 0;
    scoreText_.assign("+");
    UIManager::AppendWithDots(scoreText_, next);
    label->SetText(scoreText_);
  }
  engine::Destroy(text, kTextLife);
}

std::string ClickableObject::FormatWithDots(std::int64_t value) { return UIManager::FormatWithDots(value); }
