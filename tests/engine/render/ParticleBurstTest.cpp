/*
 * Follows a particle burst from emission to its end by stepping frames by hand. MakeBurst sets the
 * fields before the component wakes; the tests then watch the particles age, the object
 * deactivate, and Play, Stop, Clear and Emit change what is in flight. Lifetimes between 0.5 and 1
 * second decide how far a test may advance before particles disappear.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleBurst.h"

namespace engine::test {
namespace {

class ParticleBurstTest : public RenderTest {
 protected:
  ParticleBurst* MakeBurst(bool playOnAwake = true) {
    BuildScope scope;  // set the fields before OnEnable plays it
    GameObject* go = GameObject::Create("Splash");
    go->transform()->set_position({0, 1, 0});
    burst = go->AddComponent<ParticleBurst>();
    burst->playOnAwake = playOnAwake;
    burst->count = 10;
    burst->minLifetime = 0.5f;
    burst->maxLifetime = 1.0f;
    return burst;
  }
  ParticleBurst* burst = nullptr;
};

TEST_F(ParticleBurstTest, BurstFlysFadesAndEndsHidden) {
  MakeBurst()->stopAction = BurstStopAction::Deactivate;
  EXPECT_TRUE(burst->isPlaying());  // playOnAwake
  ASSERT_EQ(burst->particleCount(), 10);
  for (const auto& p : burst->particles()) {
    EXPECT_TRUE(Near(p.position, {0, 1, 0}));
    EXPECT_FLOAT_EQ(p.color.a, 1.0f);
    float speed = p.velocity.magnitude();
    EXPECT_GE(speed, burst->minSpeed - 1e-4f);
    EXPECT_LE(speed, burst->maxSpeed + 1e-4f);
  }
  // A copy, since the particles change as frames run. Index i still means the same particle
  // afterwards because none has ended.
  std::vector<ParticleBurst::Particle> start = burst->particles();

  Advance(0.25f);
  ASSERT_EQ(burst->particleCount(), 10);  // none lives shorter than 0.5 s
  for (std::size_t i = 0; i < start.size(); ++i) {
    const auto& p = burst->particles()[i];
    EXPECT_LT(p.velocity.y, start[i].velocity.y);  // gravity pulls down
    EXPECT_LT(p.color.a, 1.0f);
    EXPECT_LT(p.size, burst->startSize);
  }

  // 15 frames have run; 48 more make 63, or 1.05 s, past the longest life of 1 s.
  Advance(0.8f);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 0);
  EXPECT_FALSE(burst->gameObject()->activeSelf());

  burst->Play();  // shows it again
  EXPECT_TRUE(burst->gameObject()->activeSelf());
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 10);
}

TEST_F(ParticleBurstTest, SpreadStopAndClear) {
  MakeBurst(false)->spreadAngle = 0.0f;
  EXPECT_FALSE(burst->isPlaying());
  burst->transform()->set_rotation(Quaternion::Euler(0, 0, -90));  // up turns to +x
  burst->Play();
  for (const auto& p : burst->particles())
    EXPECT_TRUE(Near(p.velocity.normalized(), Vector3::right));

  // Stop leaves the particles flying: five frames are about 0.08 s, well inside the shortest life
  // of 0.5 s.
  burst->Stop();
  EXPECT_FALSE(burst->isPlaying());
  RunFrames(5);
  EXPECT_TRUE(burst->IsAlive());  // in flight until their lives end
  burst->Clear();
  EXPECT_FALSE(burst->IsAlive());
  burst->Emit(3);
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 3);
}

}  // namespace
}  // namespace engine::test
