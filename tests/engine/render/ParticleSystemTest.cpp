#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "support/RenderFixture.h"

namespace {

using engine::ParticleShape;
using engine::ParticleSpace;
using engine::ParticleSystem;
using DrawKind = engine::NullRenderBackend::DrawKind;

class ParticleSystemTest : public RenderFixture {
protected:
    // A system that has not played, on an object at `position`; the test sets it up and plays it.
    ParticleSystem& system(glm::vec3 position = {0, 0, 0}, const std::string& name = "Sparks") {
        engine::SceneObject* o = rt.createObject(name);
        o->setActive(false);
        o->transform().setLocalPosition(position);
        auto* p = o->addComponent<ParticleSystem>();
        p->playOnEnable = false;
        p->rateOverTime = 0;
        p->randomSeed = 11;
        o->setActive(true);
        return *p;
    }
};

// A cycle's bursts and rate, the end of a cycle that does not loop, and "alive" until the last particle
// has died.
TEST_F(ParticleSystemTest, BurstsAndRateEmitWithinTheCycleAndTheSystemLivesOnItsParticles) {
    ParticleSystem& p = system();
    p.duration = 1;
    p.looping = false;
    p.startLifetime = 2;
    p.rateOverTime = 10;
    p.bursts = {{0.0f, 20}, {0.5f, 5}};
    p.play();
    EXPECT_TRUE(p.isAlive());

    p.simulate(0.25f);
    EXPECT_EQ(p.particleCount(), 22); // the burst at 0 and 2.5 of the rate
    for (int i = 0; i < 3; ++i) {
        p.simulate(0.25f);
    }
    EXPECT_EQ(p.particleCount(), 35); // both bursts and a second's rate
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isAlive());

    p.simulate(1.2f); // the first particles are 1.95 s old
    EXPECT_EQ(p.particleCount(), 35);
    p.simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 13); // the first burst and the rate's first two are gone
    p.simulate(1.0f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isAlive());
}

// A looping system fires its bursts every cycle, also when one long step spans several cycles; the cap
// holds whatever is asked for.
TEST_F(ParticleSystemTest, LoopingFiresEveryCycleAndTheCapHolds) {
    ParticleSystem& p = system();
    p.duration = 0.5f;
    p.startLifetime = 100;
    p.bursts = {{0.25f, 3}};
    p.play();
    p.simulate(1.1f); // two cycles and a bit: 0.25 and 0.75
    EXPECT_EQ(p.particleCount(), 6);
    EXPECT_NEAR(p.cycleTime(), 0.1f, 1e-5f);
    for (int i = 0; i < 10; ++i) {
        p.simulate(0.1f); // 1.25 and 1.75
    }
    EXPECT_EQ(p.particleCount(), 12);

    p.maxParticles = 15;
    p.emit(10);
    EXPECT_EQ(p.particleCount(), 15);

    // A rate past any count, set by code (data refuses it), or one that is no number: the count is held
    // before it becomes an integer, which it would overflow. A script's huge emit costs a full system.
    EXPECT_FALSE(ParticleSystem::staticType().findField("rateOverTime")->set(p, engine::Value(1e30f)));
    p.maxParticles = 20;
    for (const float rate :
         {1e30f, std::numeric_limits<float>::infinity(), -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        p.rateOverTime = rate;
        p.simulate(0.01f);
        EXPECT_LE(p.particleCount(), 20);
    }
    EXPECT_EQ(p.particleCount(), 20) << "the first rate filled the system";
    p.rateOverTime = 0;
    p.emit(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(p.particleCount(), 20);
}

// Stop ends emission and keeps what lives (or clears it); clear empties and emission goes on; play
// again starts a new cycle.
TEST_F(ParticleSystemTest, StopClearAndPlayAgain) {
    ParticleSystem& p = system();
    p.startLifetime = 1;
    p.rateOverTime = 100;
    p.play();
    p.simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 10);
    p.stop();
    p.simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 10);
    EXPECT_TRUE(p.isAlive());
    p.stop(true);
    EXPECT_FALSE(p.isAlive());

    p.play();
    p.simulate(0.1f);
    p.clear();
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(p.isAlive()); // still emitting
    p.simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 10);
}

// Speed along the shape's direction, gravity, and the two simulation spaces: a local system's particles
// move with their object, a world one's do not once emitted.
TEST_F(ParticleSystemTest, ParticlesFlyFallAndFollowTheirSpace) {
    for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        SCOPED_TRACE(space == ParticleSpace::Local ? "local" : "world");
        ParticleSystem& p = system({1, 2, 3});
        p.transform().setLocalEulerAngles({0, 90, 0}); // its +Z is world +X
        p.simulationSpace = space;
        p.shape = ParticleShape::Cone;
        p.radius = 0;
        p.angle = 0;
        p.startSpeed = 2;
        p.startLifetime = 10;
        p.gravityModifier = 1;
        p.play();
        p.emit(1);
        for (int i = 0; i < 100; ++i) {
            p.simulate(0.01f);
        }
        // Two metres along world +X; about g/2 down (the steps add velocity before moving).
        const glm::vec3 at = p.particlePosition(0);
        EXPECT_NEAR(at.x, 3.0f, 1e-3f);
        EXPECT_NEAR(at.y, 2.0f - 9.81f * 0.0001f * 5050, 1e-3f);
        EXPECT_NEAR(at.z, 3.0f, 1e-3f);

        p.transform().setLocalPosition({1, 2, 13});
        const float expectedZ = space == ParticleSpace::Local ? 13.0f : 3.0f;
        EXPECT_NEAR(p.particlePosition(0).z, expectedZ, 1e-3f);
    }
}

// Where each shape starts its particles and which way it sends them.
TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheirParticles) {
    struct Case {
        ParticleShape shape;
        float radius;
        float angle;
    };
    // shape, radius (m), cone angle (degrees)
    const Case cases[] = {{ParticleShape::Sphere, 2.0f, 0.0f}, {ParticleShape::Cone, 0.5f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape == ParticleShape::Sphere ? "sphere" : "cone");
        ParticleSystem& p = system();
        p.shape = c.shape;
        p.radius = c.radius;
        p.angle = c.angle;
        p.startSpeed = 1;
        p.startLifetime = 10;
        p.emit(200);
        std::vector<glm::vec3> start;
        for (int i = 0; i < p.particleCount(); ++i) {
            start.push_back(p.particlePosition(i));
        }
        p.simulate(1.0f);
        float widest = 0;
        for (int i = 0; i < p.particleCount(); ++i) {
            const glm::vec3 direction = p.particlePosition(i) - start[static_cast<size_t>(i)];
            EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
            if (c.shape == ParticleShape::Sphere) {
                EXPECT_LE(glm::length(start[static_cast<size_t>(i)]), c.radius + 1e-4f);
                // Outwards, from the centre through the start.
                EXPECT_GT(glm::dot(direction, start[static_cast<size_t>(i)]), -1e-4f);
            } else {
                EXPECT_NEAR(start[static_cast<size_t>(i)].z, 0.0f, 1e-6f);
                EXPECT_LE(glm::length(glm::vec2(start[static_cast<size_t>(i)])), c.radius + 1e-4f);
                const float off = glm::degrees(std::acos(std::clamp(direction.z, -1.0f, 1.0f)));
                EXPECT_LE(off, c.angle + 0.01f);
                widest = std::max(widest, off);
            }
        }
        if (c.shape == ParticleShape::Cone) {
            EXPECT_GT(widest, c.angle * 0.8f) << "the cone's directions do not spread";
        }
        rt.destroy(&p.sceneObject());
    }
}

// Each system draws from a generator of its own: playing takes one number from the shared sequence and
// emitting takes none, so gameplay's draws stay where they were. A fixed seed repeats the particles.
TEST_F(ParticleSystemTest, EmissionLeavesTheSharedRandomSequenceAlone) {
    engine::Random::seed(5);
    engine::Random::next();
    const uint32_t second = engine::Random::next();

    engine::Random::seed(5);
    ParticleSystem& a = system();
    a.randomSeed = 0;
    a.shape = ParticleShape::Sphere;
    a.rateOverTime = 500;
    a.play();
    for (int i = 0; i < 20; ++i) {
        a.simulate(0.05f);
    }
    EXPECT_GT(a.particleCount(), 400);
    EXPECT_EQ(engine::Random::next(), second);

    // Same seed, same particles; seeded from the shared generator, two systems differ.
    ParticleSystem& b = system();
    ParticleSystem& c = system();
    b.randomSeed = c.randomSeed = 42;
    for (ParticleSystem* p : {&b, &c}) {
        p->shape = ParticleShape::Sphere;
        p->play();
        p->emit(5);
    }
    ParticleSystem& d = system();
    d.randomSeed = 0;
    d.shape = ParticleShape::Sphere;
    d.play();
    d.emit(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b.particlePosition(i), c.particlePosition(i));
    }
    EXPECT_NE(b.particlePosition(0), d.particlePosition(0));
}

// In a frame: a live system plays when enabled, simulates after the updates and is drawn as one
// transparent draw of camera-facing quads, coloured and sized over each particle's life.
TEST_F(ParticleSystemTest, AFrameDrawsOneQuadPerParticleInOneDraw) {
    camera("Camera", {0, 0, -10});
    engine::SceneObject* o = rt.createObject("Puff");
    o->setActive(false);
    auto* p = o->addComponent<ParticleSystem>();
    p->randomSeed = 3;
    p->rateOverTime = 0;
    p->bursts = {{0.0f, 40}};
    p->startLifetime = 1;
    p->startSpeed = 0;
    p->startSize = 2;
    p->startColor = {1, 1, 1, 1};
    p->colorOverLifetime.colorKeys = {{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 1}}};
    p->colorOverLifetime.alphaKeys = {{0, 1}, {1, 0}};
    p->sizeOverLifetime.keys = {{0, 1, -1, -1}, {1, 0, -1, -1}};
    p->material = &material("Smoke", {0.5f, 0.5f, 1, 1}, engine::RenderQueue::Transparent);
    o->setActive(true);
    rt.step(); // plays, bursts: every particle is new
    ASSERT_EQ(p->particleCount(), 40);
    rt.step(0.25);
    rt.step(0.25); // half their lives
    ASSERT_EQ(recorded().draws().size(), 1u);
    const auto& d = recorded().draws()[0];
    EXPECT_EQ(d.kind, DrawKind::Quads);
    EXPECT_EQ(d.object, "Puff");
    EXPECT_EQ(d.material, "Smoke");
    EXPECT_EQ(d.queue, engine::RenderQueue::Transparent);
    EXPECT_EQ(d.color, (engine::Color{0.5f, 0.5f, 1, 1})); // the material's tint
    EXPECT_EQ(d.triangles, 80u);
    ASSERT_EQ(d.vertices.size(), 160u);
    // The camera looks along +Z: a quad spans x and y, and its size has gone from 2 to 1.
    const auto& v = d.vertices;
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(v[3].position.y - v[0].position.y, 1.0f, 1e-3f);
    EXPECT_NEAR(v[2].position.z - v[0].position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(v[0].color.g, 0.5f, 0.02f);
    EXPECT_NEAR(v[0].color.a, 0.5f, 0.02f);
    EXPECT_EQ(renderer.stats().drawCalls, 1);

    p->setEnabled(false); // not drawn, not simulated
    rt.step(2.0);
    EXPECT_TRUE(recorded().draws().empty());
    EXPECT_EQ(p->particleCount(), 40);
}

} // namespace
