/*
 * Checks how a particle component emits, ages, draws and drops its particles, through whole engine
 * frames or by calling Simulate directly. Each test builds a world of its own, adds the component
 * to a node, and reads back the particle list, the play state or the draw commands. Enabling the
 * component emits at once, so tests that depend on the settings of the first burst switch the node
 * off, set the fields and only then activate it.
 */
#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/DrawSystem.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Commands are matched by the name of the node that carries the particle system, so that name has
// to be unique among the drawn nodes of a test.
int CommandsFrom(const std::string& source) {
  const auto cmds = Draw::Current().Commands();
  return static_cast<int>(std::count_if(cmds.begin(), cmds.end(), [&](auto& c) { return c.source == source; }));
}

TEST(ParticleSystemTest, BurstRendersForItsLifetimesThenStops) {
  testworld::TestWorld w;
  Node* n = Node::Create("ClickCfx");
  n->SetPosition({1, 2, 0});
  n->SetActive(false);  // configured before it plays, as a template does
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->duration = 0.5f;
  ps->startLifetime = {0.3f, 0.6f};
  ps->burstCount = 20;
  ps->startColor = {1, 0.8f, 0, 1};
  EXPECT_FLOAT_EQ(ps->MaxStartLifetime(), 0.6f);
  n->SetActive(true);

  // No frame has run yet: activation alone has to start the cycle and emit the whole burst at the
  // node's position.
  EXPECT_TRUE(ps->IsPlaying());
  ASSERT_EQ(ps->ParticleCount(), 20);
  for (auto& p : ps->Particles()) {
    EXPECT_GE(p.lifetime, 0.3f);
    EXPECT_LE(p.lifetime, 0.6f);
    EXPECT_EQ(p.position, Vector2(1, 2));
  }
  w.Step();
  EXPECT_EQ(CommandsFrom("ClickCfx"), 20);
  const DrawCommand* c = Draw::Current().FindSource("ClickCfx");
  EXPECT_EQ(c->kind, DrawKind::Rect);
  EXPECT_EQ(c->space, DrawSpace::World);

  // Particles fly out and fade as they age.
  w.Advance(0.25);
  float minAlpha = 1;
  for (auto& cmd : Draw::Current().Commands())
    if (cmd.source == "ClickCfx") minAlpha = std::min(minAlpha, cmd.color.a);
  // An alpha strictly between 0 and 1 shows that fading has begun while particles are still being
  // drawn.
  EXPECT_LT(minAlpha, 1);
  EXPECT_GT(minAlpha, 0);
  EXPECT_NE(ps->Particles().front().position, Vector2(1, 2));

  // After the longest life every particle is gone; the cycle ended at its duration.
  w.Advance(0.36);
  // The two advances add up to 0.61 s, just past the longest possible life of 0.6 s.
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(CommandsFrom("ClickCfx"), 0);
}

// As particles of a burst die at different times, the survivors keep their order and move on exactly as each
// would alone (a stale or shifted entry would show as a wrong position, age or order).
TEST(ParticleSystemTest, SurvivorsKeepOrderAndMotionWhileOthersDie) {
  testworld::TestWorld w;
  Node* n = Node::Create("Fx");
  n->SetActive(false);
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->burstCount = 40;
  ps->startLifetime = {0.05f, 0.5f};
  ps->gravity = 9.8f;
  n->SetActive(true);
  // This copy of the fresh burst is the model to compare with. No world frame runs in this test,
  // so Simulate is the only thing that ages the particles.
  std::vector<ParticleSystem::Particle> expected(ps->Particles().begin(), ps->Particles().end());
  ASSERT_EQ(expected.size(), 40u);
  bool someDiedBeforeOthers = false;
  for (int frame = 0; frame < 40; ++frame) {
    // Uneven steps are mixed on purpose of coverage: 14 of 0.02 s and 26 of 1/60 s make about 0.71
    // s, past the 0.5 s maximum life, so the list must end empty.
    const float dt = frame % 3 == 0 ? 0.02f : 1.0f / 60;
    ps->Simulate(dt);
    std::vector<ParticleSystem::Particle> alive;
    for (auto p : expected) {
      // The order of these steps is part of the check, since results are compared exactly: age
      // first, drop at the lifetime, then gravity changes the velocity, and the new velocity moves
      // the particle.
      p.age += dt;
      if (p.age >= p.lifetime) continue;
      p.velocity.y -= 9.8f * dt;
      p.position = p.position + p.velocity * dt;
      alive.push_back(p);
    }
    // The lifetime serves as the front particle's identity. If it changes while others live on,
    // the survivors had to move up in the list; this must be tested before `expected` is replaced.
    if (!alive.empty() && alive.size() < expected.size() && alive.front().lifetime != expected.front().lifetime)
      someDiedBeforeOthers = true;
    expected = alive;
    ASSERT_EQ(ps->Particles().size(), expected.size()) << "frame " << frame;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto& got = ps->Particles()[i];
      EXPECT_EQ(got.position, expected[i].position) << "frame " << frame << ", particle " << i;
      EXPECT_EQ(got.velocity, expected[i].velocity) << "frame " << frame << ", particle " << i;
      EXPECT_EQ(got.age, expected[i].age) << "frame " << frame << ", particle " << i;
      EXPECT_EQ(got.lifetime, expected[i].lifetime) << "frame " << frame << ", particle " << i;
    }
  }
  EXPECT_TRUE(someDiedBeforeOthers);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(ParticleSystemTest, LoopsEmitEachCycleAndTimeScaleFreezesThem) {
  testworld::TestWorld w;
  Node* n = Node::Create("Sparkle");
  n->SetActive(false);
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->duration = 0.5f;
  ps->startLifetime = 2;
  ps->burstCount = 3;
  ps->sprite = Sprite::FromAsset("sprites/spark.svg", 32, 32);
  n->SetActive(true);
  // Particles live 2 s, so none has died by now and three bursts of 3 are all present.
  w.Advance(1.01);
  EXPECT_EQ(ps->ParticleCount(), 9);  // at 0, 0.5 and 1.0 s
  EXPECT_EQ(Draw::Current().FindSource("Sparkle")->sprite, "sprites/spark.svg");
  EXPECT_EQ(Draw::Current().FindSource("Sparkle")->kind, DrawKind::Sprite);

  Time::SetTimeScale(0);
  // Unscaled, the next 5 s would span ten cycles and outlast every particle present.
  auto before = ps->Particles().front().position;
  w.Advance(5);
  EXPECT_EQ(ps->ParticleCount(), 9);
  EXPECT_EQ(ps->Particles().front().position, before);
  Time::SetTimeScale(1);

  // After Stop no cycle may emit again, and 2.1 s outlasts the 2 s life of even the youngest
  // particle.
  ps->Stop();
  w.Advance(2.1);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, DisablingClearsAndEnablingPlaysAgain) {
  testworld::TestWorld w;
  Node* n = Node::Create("Fx");
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->burstCount = 5;
  w.Step();
  // Clearing and replaying are both checked before another frame runs, so they have to happen
  // inside the activation calls themselves.
  n->SetActive(false);
  EXPECT_FALSE(ps->IsAlive());
  w.Step();
  EXPECT_EQ(CommandsFrom("Fx"), 0);
  n->SetActive(true);
  EXPECT_EQ(ps->ParticleCount(), 5);

  // This time the component is toggled instead of its node, and the flag alone must keep it from
  // playing.
  ps->playOnEnable = false;
  ps->SetEnabled(false);
  ps->SetEnabled(true);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, SameSeedSameBurst) {
  // Each run has a fresh world, so both start from the same random state. The position is returned
  // by value because the world and its component end with the lambda.
  auto run = [] {
    testworld::TestWorld w;
    auto* ps = Node::Create("Fx")->AddComponent<ParticleSystem>();
    w.Advance(0.3);
    return ps->Particles().front().position;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
