#include "game/Gameplay/Combat/ExplosiveComponent.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/CombatFixture.h"
#include "support/CoreFixture.h"

namespace {

using combattest::explosionDeltaV;
using coretest::near;
using engine::SceneObject;
using Gameplay::ExplosiveComponent;

class ExplosiveComponentTest : public combattest::CombatTest {};

// A sleeping barrel reacts to every call: each logs forceFactor × force as a warning, wakes the body and
// adds its own push, so two calls in one step push twice.
TEST_F(ExplosiveComponentTest, EveryCallLogsWakesAndPushes) {
    SceneObject* barrel = object("Barrel", {2.0f, 0.0f, 0.0f});
    barrel->addComponent<engine::SphereShape>()->setRadius(0.5f);
    engine::RigidBody* rb = barrel->addComponent<engine::RigidBody>();
    rb->setMass(4.0f);
    rb->setUseGravity(false);
    ExplosiveComponent* explosive = barrel->addComponent<ExplosiveComponent>();
    explosive->forceFactor = 2.5f;
    step();
    rb->sleep();
    ASSERT_TRUE(rb->sleeping());
    log.clear();

    const glm::vec3 centre{0.0f, 0.0f, 0.0f};
    explosive->OnExploded(centre, 1000.0f, 10.0f);
    EXPECT_FALSE(rb->sleeping());
    explosive->OnExploded(centre, 1000.0f, 10.0f);
    step();

    std::vector<std::string> warnings;
    for (const engine::LogLine& line : log.lines()) {
        if (line.level == engine::LogLevel::Warning) {
            warnings.push_back(line.text);
        }
    }
    EXPECT_THAT(warnings, ::testing::ElementsAre("2500", "2500"));
    EXPECT_TRUE(
        near(rb->velocity(), 2.0f * explosionDeltaV(2500.0f, centre, 10.0f, {2.0f, 0.0f, 0.0f}, 4.0f)));
}

} // namespace
