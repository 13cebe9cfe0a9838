#include "game/Gameplay/Combat/Bomb.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "support/CombatFixture.h"
#include "support/CoreFixture.h"

namespace {

using combattest::ExplosionProbe;
using coretest::near;
using engine::layerBit;
using engine::SceneObject;
using Gameplay::Bomb;

constexpr float kRadius = 4.0f;
constexpr float kForce = 300.0f;

class BombTest : public combattest::CombatTest {
protected:
    // A 0.5 m box bomb, set up before its object wakes (waking is its cloning: the routine starts then).
    SceneObject* bomb(const glm::vec3& position, float delay, bool gravity = true) {
        SceneObject* o = object("Bomb", position);
        o->setActive(false);
        o->addComponent<engine::BoxShape>()->setSize(glm::vec3(0.5f));
        o->addComponent<engine::RigidBody>()->setUseGravity(gravity);
        Bomb* b = o->addComponent<Bomb>();
        b->explosionRadius = kRadius;
        b->explosionMask = layerBit(0) | layerBit(kProps);
        b->explosionForce = kForce;
        b->minExplodeDelay = delay;
        b->fxExplode.name = "Boom";
        b->fxDecal.name = "Scorch";
        b->decalMask = layerBit(kGround);
        o->setActive(true);
        return o;
    }
    ExplosionProbe* probeAt(const glm::vec3& position, int layer = kProps) {
        SceneObject* o = object("Target", position, layer);
        o->addComponent<engine::SphereShape>()->setRadius(0.25f);
        return o->addComponent<ExplosionProbe>();
    }
    // Steps until the bomb's object is gone (at most `limit` frames).
    void stepUntilGone(const engine::Handle<SceneObject>& b, int limit = 200) {
        for (int i = 0; i < limit && b.get(); ++i) {
            step();
        }
        ASSERT_FALSE(b.get()) << "the bomb never exploded";
    }
};

// Resting on the ground long before its delay ends, the bomb explodes in the first frame whose time has
// reached the delay, once, and is gone at the end of that frame.
TEST_F(BombTest, TouchedBeforeTheDelayExplodesInTheFrameTheDelayEnds) {
    slab("Ground", 0.0f, kGround);
    ExplosionProbe* probe = probeAt({1.0f, 0.25f, 0.0f});
    engine::Handle<SceneObject> b(bomb({0.0f, 0.3f, 0.0f}, 0.31f));

    step(10);
    ASSERT_TRUE(b->getComponent<Bomb>()->touched());
    double explodedAt = -1.0;
    while (b.get() && frameNumber() < 100) {
        step();
        if (!probe->calls.empty() && explodedAt < 0.0) {
            explodedAt = now();
            EXPECT_FALSE(b.get()) << "gone at the end of the frame it exploded in";
        }
    }
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_GE(explodedAt, 0.31 - 1e-9);
    EXPECT_LT(explodedAt - 0.02, 0.31 - 1e-9) << "a frame later than the delay";
    EXPECT_FLOAT_EQ(probe->calls[0].force, kForce);
    EXPECT_FLOAT_EQ(probe->calls[0].radius, kRadius);
}

// Hovering untouched past its delay, the bomb waits; once it falls onto the ground it explodes in the
// frame whose physics step reported the first contact.
TEST_F(BombTest, UntouchedAtTheDelayExplodesInTheFrameOfItsFirstContact) {
    slab("Ground", 0.0f, kGround);
    ExplosionProbe* probe = probeAt({1.0f, 0.25f, 0.0f});
    engine::Handle<SceneObject> b(bomb({0.0f, 1.0f, 0.0f}, 0.1f, false));

    step(30);
    ASSERT_TRUE(b.get());
    EXPECT_TRUE(probe->calls.empty());

    b->getComponent<engine::RigidBody>()->setUseGravity(true);
    int64_t lastUntouched = frameNumber();
    while (b.get() && frameNumber() < 200) {
        step();
        if (b.get() && !b->getComponent<Bomb>()->touched()) {
            lastUntouched = frameNumber();
        }
    }
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].frame, lastUntouched + 1);
    EXPECT_GT(lastUntouched, 31) << "it fell for a while first";
}

// The effect is cloned at the bomb's centre, unturned, and plays; the decal lies on the tilted ground
// under the bomb, 0.05 m off it along the normal, its up axis along the normal, and moves with the ground.
TEST_F(BombTest, ExplosionPlaysTheEffectAndPutsTheDecalOnTheGroundBelow) {
    SceneObject* ground = object("Slope", glm::vec3(0.0f), kGround);
    ground->addComponent<engine::BoxShape>()->setSize({20.0f, 1.0f, 20.0f});
    ground->transform().setRotation(engine::Rotation::fromEuler({0.0f, 0.0f, 15.0f}));
    const glm::vec3 normal = ground->transform().up();
    const glm::vec3 centre = ground->transform().position() + normal * 0.5f; // a point of the top face
    ExplosionProbe* probe = probeAt({1.0f, 1.0f, 0.0f});
    engine::Handle<SceneObject> b(bomb(centre + normal * 0.3f, 0.2f));
    b->transform().setRotation(ground->transform().rotation());

    stepUntilGone(b);
    ASSERT_EQ(probe->calls.size(), 1u);
    const glm::vec3 at = probe->calls[0].position;

    SceneObject* fx = rt().findObject("Boom");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(near(fx->transform().position(), at));
    EXPECT_TRUE(coretest::sameRotation(fx->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(fx->getComponent<engine::ParticleSystem>()->isEmitting());

    SceneObject* decal = rt().findObject("Scorch");
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->transform().parent(), &ground->transform());
    // Straight below the centre, on the plane through `centre` with this normal.
    glm::vec3 hit = at;
    hit.y = centre.y - (normal.x * (at.x - centre.x) + normal.z * (at.z - centre.z)) / normal.y;
    EXPECT_TRUE(near(decal->transform().position(), hit + normal * 0.05f, 1e-3f));
    EXPECT_TRUE(near(decal->transform().up(), normal, 1e-4f));

    const glm::vec3 before = decal->transform().position();
    ground->transform().translate({0.0f, 2.0f, 0.0f});
    EXPECT_TRUE(near(decal->transform().position(), before + glm::vec3(0.0f, 2.0f, 0.0f)));
}

// The bomb rests on a platform that is not on the decal mask; a slab on the mask lies some depth below
// the bomb's centre (the ray runs from 1 m above the centre to 1 m below it).
TEST_F(BombTest, DecalOnlyOnTheMaskWithinReachBelow) {
    struct Case {
        const char* name;
        float depth;   // of the slab's top below the bomb's centre
        int slabLayer; // the slab's layer
        bool decal;
    };
    const Case cases[] = {
        {"mask slab within reach", 0.9f, kGround, true},
        {"mask slab out of reach", 1.2f, kGround, false},
        {"slab not on the mask", 0.9f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* platform = slab("Platform", 5.0f, 0);
        const glm::vec3 start{0.0f, 5.25f, 0.0f};
        SceneObject* under = slab("Under", start.y - c.depth, c.slabLayer);
        engine::Handle<SceneObject> b(bomb(start, 0.1f));

        stepUntilGone(b);
        SceneObject* decal = rt().findObject("Scorch");
        EXPECT_EQ(decal != nullptr, c.decal);
        if (decal) {
            EXPECT_EQ(decal->transform().parent(), &under->transform());
            EXPECT_NEAR(decal->transform().position().y, start.y - c.depth + 0.05f, 0.02f);
        }
        for (SceneObject* o : {platform, under, rt().findObject("Boom"), decal}) {
            if (o) {
                rt().destroy(o);
            }
        }
        step();
    }
}

// Every collider inside the sphere on the mask counts, each reaching the first receiver at or above its
// object: one receiver with five colliders inside hears five times, its sixth collider outside does not
// count, and receivers off the mask or out of range hear nothing. A second delivery does nothing, and the
// bomb's own routine later destroys it without delivering again.
TEST_F(BombTest, OneCallPerColliderInRangeAndOnlyOneExplosion) {
    slab("Ground", 0.0f, kGround);
    SceneObject* enemy = object("Enemy", {0.0f, 1.0f, 2.0f}, kProps);
    ExplosionProbe* enemyProbe = enemy->addComponent<ExplosionProbe>();
    SceneObject* hips = child(enemy, "Hips", glm::vec3(0.0f));
    const glm::vec3 bones[] = {{0.0f, 0.0f, 0.0f},  {0.0f, 0.5f, 0.0f}, {0.3f, 0.5f, 0.0f},
                               {-0.3f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 5.0f}};
    for (const glm::vec3& local : bones) {
        SceneObject* bone = child(hips, "Bone", local);
        bone->setLayer(kProps);
        bone->addComponent<engine::SphereShape>()->setRadius(0.1f);
    }
    ExplosionProbe* offMask = probeAt({1.0f, 0.25f, 0.0f}, kGround);
    ExplosionProbe* far = probeAt({0.0f, 0.25f, kRadius + 1.0f});
    SceneObject* crate = object("Crate", {-1.0f, 0.25f, 0.0f}, kProps); // no receiver
    crate->addComponent<engine::BoxShape>();

    engine::Handle<SceneObject> b(bomb({0.0f, 0.25f, 0.0f}, 0.5f));
    Bomb* bombComponent = b->getComponent<Bomb>();
    const glm::vec3 at{0.0f, 0.25f, 0.0f};
    bombComponent->AddExplodion(at);
    bombComponent->AddExplodion(at);

    ASSERT_EQ(enemyProbe->calls.size(), 5u);
    for (const combattest::ExplosionCall& call : enemyProbe->calls) {
        EXPECT_TRUE(near(call.position, at));
        EXPECT_FLOAT_EQ(call.force, kForce);
        EXPECT_FLOAT_EQ(call.radius, kRadius);
    }
    EXPECT_TRUE(bombComponent->exploded());
    EXPECT_TRUE(offMask->calls.empty());
    EXPECT_TRUE(far->calls.empty());

    stepUntilGone(b);
    EXPECT_EQ(enemyProbe->calls.size(), 5u);
}

} // namespace
