#include "game/Gameplay/MovingSphere.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/GameTypes.h"
#include "support/CoreFixture.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

namespace {

// The table cases carry their names: a test's name says which case failed, and GetParam prints it
// instead of a dump of the case's bytes.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}
constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

using Gameplay::MovementState;
using Gameplay::MovingSphere;
using nlohmann::json;

constexpr float kDt = 0.02f;
constexpr float kGravity = 9.81f;
constexpr float kSphereRadius = 0.5f;

json vec(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

// Runs before the sphere in every physics step: what the sphere is about to see (the contact points
// reported since the last step, and its body's velocity).
class SphereProbe : public engine::Component {
    ENGINE_TYPE_INLINE(SphereProbe, engine::Component)

public:
    static constexpr int executionOrder = -10;

    struct Step {
        int contactPoints = 0;
        glm::vec3 velocity{0.0f};
    };
    std::vector<Step> steps;

    void OnPhysicsStep() override {
        steps.push_back({pending, getComponent<engine::RigidBody>()->velocity()});
        pending = 0;
    }
    void OnContactBegin(const engine::Contact& c) override { pending += static_cast<int>(c.points.size()); }
    void OnContactStay(const engine::Contact& c) override { pending += static_cast<int>(c.points.size()); }

private:
    int pending = 0;
};

// Moves its object by `velocity` (world m/s) every physics step, as a moving platform: a kinematic body
// through its transform, a dynamic one through its body's velocity.
class PlatformMover : public engine::Component {
    ENGINE_TYPE_INLINE(PlatformMover, engine::Component)

public:
    glm::vec3 velocity{0.0f};

    void OnPhysicsStep() override {
        auto* body = getComponent<engine::RigidBody>();
        if (body && !body->kinematic()) {
            body->setVelocity(velocity);
        } else {
            transform().setPosition(transform().position() + velocity * kDt);
        }
    }

    static void describe(engine::TypeBuilder<PlatformMover>& t) {
        t.field("velocity", &PlatformMover::velocity);
    }
};

// The point at signed distance `s` along a slope through the origin that falls toward +Z by `degrees`
// (rises for negative angles), and that slope's normal.
glm::vec3 along(float degrees, float s) {
    return engine::Rotation::fromEuler({degrees, 0.0f, 0.0f}) * glm::vec3(0.0f, 0.0f, s);
}
glm::vec3 slopeNormal(float degrees) {
    return engine::Rotation::fromEuler({degrees, 0.0f, 0.0f}) * glm::vec3(0.0f, 1.0f, 0.0f);
}

// A box, static unless `components` gives it a body, tilted by `degrees` about X, with the centre of its
// top face at `top`.
json box(const std::string& name, const glm::vec3& top, float degrees, const glm::vec3& size,
         json components = json::array()) {
    const glm::vec3 centre = top - slopeNormal(degrees) * (size.y / 2.0f);
    components.push_back({{"type", "BoxShape"}, {"fields", {{"size", vec(size)}}}});
    return {{"name", name},
            {"position", vec(centre)},
            {"rotation", vec({degrees, 0.0f, 0.0f})},
            {"components", components}};
}

// Scenes of one sphere (radius 0.5, mass 1, turning locked so that contacts do not spin it) with the
// probe and its visual ball as a child, among other objects; one physics step per frame.
class MovingSphereScene : public ::testing::Test {
protected:
    MovingSphereScene() {
        game::registerGameTypes();
        SphereProbe::staticType();
        PlatformMover::staticType();
    }
    ~MovingSphereScene() override { runtime.reset(); }

    MovingSphere& load(const glm::vec3& at, json sphereFields, json others = json::array()) {
        sphereFields["ball"] = {{"object", "Sphere/Ball"}};
        json body = {{"mass", 1.0}, {"locks", json::array({"RotationX", "RotationY", "RotationZ"})}};
        json sphereObject = {{"name", "Sphere"},
                             {"position", vec(at)},
                             {"components",
                              {{{"type", "RigidBody"}, {"fields", body}},
                               {{"type", "SphereShape"}, {"fields", {{"radius", kSphereRadius}}}},
                               {{"type", "SphereProbe"}},
                               {{"type", "MovingSphere"}, {"fields", sphereFields}}}},
                             {"children", {{{"name", "Ball"}}}}};
        others.push_back(sphereObject);
        runtime.reset();
        runtime = std::make_unique<testing_support::RuntimeWith<engine::PhysicsWorld>>();
        assets.write("scenes/Sphere.json", json{{"objects", others}}.dump());
        rt().setBuildList({"scenes/Sphere.json"});
        EXPECT_NE(rt().loadScene(0), nullptr) << ::testing::PrintToString(log.texts());
        object = rt().findObject("Sphere");
        sphere = object->getComponent<MovingSphere>();
        probe = object->getComponent<SphereProbe>();
        return *sphere;
    }
    // A floor with its top at y = 0 and the sphere resting on it.
    MovingSphere& onFloor(json sphereFields = json::object(), json others = json::array()) {
        others.push_back(box("Floor", glm::vec3(0.0f), 0.0f, {200.0f, 1.0f, 200.0f}));
        return load({0.0f, kSphereRadius, 0.0f}, std::move(sphereFields), std::move(others));
    }

    engine::Runtime& rt() { return *runtime; }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            rt().step(kDt);
        }
    }
    engine::RigidBody& body() { return *object->getComponent<engine::RigidBody>(); }
    glm::vec3 position() { return object->transform().position(); }
    engine::Transform& ball() { return *object->transform().find("Ball"); }
    int contactsSeen() { return probe->steps.empty() ? 0 : probe->steps.back().contactPoints; }

    testing_support::TempFolder assets{testing_support::TempFolder::Role::AppData, "sphere"};
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;
    engine::SceneObject* object = nullptr;
    MovingSphere* sphere = nullptr;
    SphereProbe* probe = nullptr;
};

// The sphere brings its own gravity (the body's is off). Touching nothing it flies and its contact point
// is zero; on the floor it stands, and the contact point is the bottom of the ball.
TEST_F(MovingSphereScene, FallsUnderItsOwnGravityAndReportsItsContactPoint) {
    load({0.0f, 50.0f, 0.0f}, json::object());
    EXPECT_FALSE(body().useGravity());
    steps(10);
    EXPECT_EQ(sphere->State(), MovementState::Air);
    EXPECT_EQ(sphere->ContactPoint(), glm::vec3(0.0f));
    EXPECT_NEAR(body().velocity().y, -kGravity * kDt * static_cast<float>(probe->steps.size()), 1e-3f);

    onFloor();
    steps(20);
    EXPECT_EQ(sphere->State(), MovementState::Ground);
    EXPECT_LT(glm::distance(sphere->ContactPoint(), glm::vec3(0.0f, -kSphereRadius, 0.0f)), 1e-3f);
    EXPECT_LT(glm::distance(sphere->ContactNormal(), glm::vec3(0.0f, 1.0f, 0.0f)), 1e-3f);
}

// Below speed 0.1 only the part of gravity along the ground normal acts: a sphere left on a 20° slope
// does not creep down it, even without friction to hold it.
TEST_F(MovingSphereScene, StaysAtRestOnAGentleSlope) {
    assets.write("data/Ice.json",
                 R"({"type": "PhysicsMaterial", "fields": {"friction": 0, "frictionCombine": "Minimum"}})");
    json slope = box("Slope", glm::vec3(0.0f), 20.0f, {20.0f, 1.0f, 40.0f});
    slope["components"][0]["fields"]["material"] = {{"asset", "Ice"}};
    load(slopeNormal(20.0f) * (kSphereRadius + 0.001f), json::object(), json::array({slope}));
    steps(25);
    EXPECT_EQ(sphere->State(), MovementState::Ground);
    const glm::vec3 settled = position();
    steps(150);
    EXPECT_LT(glm::distance(position(), settled), 0.005f);
}

// Up a 10° ramp and over its crest onto a 10° descent, heading along +Z at 5 m/s.
class CrestScene : public MovingSphereScene {
protected:
    static constexpr float kAngle = 10.0f;

    MovingSphere& approach(float maxSnapSpeed) {
        json crest = json::array({box("Up", along(-kAngle, -3.0f), -kAngle, {4.0f, 1.0f, 6.0f}),
                                  box("Down", along(kAngle, 3.0f), kAngle, {4.0f, 1.0f, 6.0f})});
        json fields = {{"maxSpeed", 5.0}, {"maxAcceleration", 50.0}, {"maxSnapSpeed", maxSnapSpeed}};
        MovingSphere& s =
            load(along(-kAngle, -4.0f) + slopeNormal(-kAngle) * (kSphereRadius + 0.001f), fields, crest);
        s.SetDesiredVelocity({0.0f, 0.0f, 1.0f});
        return s;
    }
    // Runs frames until the first physics step that saw no contacts; the frames run, or -1 (at most 150).
    // From `coastFrom` (z) on, the sphere stops steering, so its speed is its own.
    int stepUntilContactsEnd(float coastFrom = 100.0f) {
        for (int frame = 1; frame <= 150; ++frame) {
            if (position().z > coastFrom) {
                sphere->maxAcceleration = 0.0f;
            }
            steps(1);
            if (frame > 5 && contactsSeen() == 0) {
                return frame;
            }
        }
        return -1;
    }
    // The height of the sphere's bottom above the descent.
    float aboveDescent() { return glm::dot(position(), slopeNormal(kAngle)) - kSphereRadius; }
};

// Columns: maxSnapSpeed, whether the sphere is put back on the ground at the first step without contacts.
struct CrestCase {
    const char* name;
    float maxSnapSpeed;
    bool snaps;
};

class CrestSnapping : public CrestScene, public ::testing::WithParamInterface<CrestCase> {};

TEST_P(CrestSnapping, KeepsToTheGroundOverACrestBelowItsSnapSpeed) {
    approach(GetParam().maxSnapSpeed);
    const int crossing = stepUntilContactsEnd(-0.3f);
    ASSERT_GE(crossing, 0) << "the sphere never left the ground";
    const glm::vec3 before = probe->steps.back().velocity;
    ASSERT_GT(glm::length(before), 4.0f);
    EXPECT_EQ(sphere->State(), GetParam().snaps ? MovementState::Ground : MovementState::Air);
    if (!GetParam().snaps) {
        // Flying, it rises clear of the descent for a while.
        int air = 0;
        float highest = 0.0f;
        for (int i = 0; i < 20; ++i) {
            steps(1);
            air += sphere->State() == MovementState::Air ? 1 : 0;
            highest = std::max(highest, aboveDescent());
        }
        EXPECT_GE(air, 5);
        EXPECT_GT(highest, 0.08f);
        return;
    }
    // Bent onto the descent with its speed kept: without this step's gravity the velocity lies in the
    // surface and is as fast as before.
    const glm::vec3 snapped = sphere->Velocity() - glm::vec3(0.0f, -kGravity, 0.0f) * kDt;
    EXPECT_NEAR(glm::dot(snapped, slopeNormal(kAngle)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(snapped), glm::length(before), 1e-3f);
    for (int i = 0; i < 20; ++i) {
        steps(1);
        EXPECT_EQ(sphere->State(), MovementState::Ground) << "step " << i << " after the crest";
        EXPECT_LT(aboveDescent(), 0.04f) << "step " << i << " after the crest";
    }
}

INSTANTIATE_TEST_SUITE_P(MaxSnapSpeed, CrestSnapping,
                         ::testing::Values(CrestCase{"BelowItsSnapSpeedSnaps", 100.0f, true},
                                           CrestCase{"AboveItsSnapSpeedFlies", 1.0f, false}),
                         caseName);

// PreventSnapToGround called k steps before the crossing: snapping stays suspended for the three steps
// after the call, so only k = 4 snaps. The run is the same up to the crossing in each case.
TEST_F(CrestScene, PreventSnapToGroundSuspendsSnappingForThreeSteps) {
    approach(100.0f);
    const int crossing = stepUntilContactsEnd();
    ASSERT_GE(crossing, 0);
    const size_t stepsToCrossing = probe->steps.size();
    for (int k = 1; k <= 4; ++k) {
        approach(100.0f);
        steps(crossing - k);
        sphere->PreventSnapToGround();
        steps(k);
        ASSERT_EQ(probe->steps.size(), stepsToCrossing);
        EXPECT_EQ(contactsSeen(), 0) << "k = " << k;
        EXPECT_EQ(sphere->State(), k < 4 ? MovementState::Air : MovementState::Ground) << "k = " << k;
    }
}

// A jump leaves the ground for good: were the sphere snapped back at the step after it, it would not
// rise at all. It peaks at jumpHeight.
TEST_F(MovingSphereScene, AJumpIsNotSnappedBackAndReachesItsHeight) {
    onFloor({{"jumpHeight", 2.0}});
    steps(20);
    sphere->DoJump(glm::vec3(0.0f));
    steps(1);
    EXPECT_TRUE(sphere->justJumped);
    float peak = 0.0f;
    for (int i = 0; i < 80; ++i) {
        steps(1);
        peak = std::max(peak, position().y - kSphereRadius);
    }
    EXPECT_NEAR(peak, 2.0f, 0.15f);
}

// Two 55° walls (each steeper than the 50° stairs limit) meeting in a V: their summed normal points up,
// so the sphere wedged between them stands on ground.
TEST_F(MovingSphereScene, AVCreviceCountsAsGround) {
    json walls = json::array({box("Left", along(55.0f, -2.0f), 55.0f, {4.0f, 1.0f, 4.0f}),
                              box("Right", along(-55.0f, 2.0f), -55.0f, {4.0f, 1.0f, 4.0f})});
    load({0.0f, 2.0f, 0.2f}, json::object(), walls);
    steps(100);
    EXPECT_GE(contactsSeen(), 2);
    EXPECT_EQ(sphere->State(), MovementState::Ground);
    EXPECT_TRUE(sphere->TouchSteep());
}

// On a 30° slope (steeper than minSlopeAngle) the target speed rises toward maxSlopeSpeed (20) as the
// desired direction turns downhill: by f = downhill · (the desired direction projected onto the slope as a
// world direction), which is 0.6547 for (1, 0, 1). Columns: desired direction, expected speed along the
// surface.
struct SlopeCase {
    const char* name;
    glm::vec3 desired;
    float speed;
};

class SlopeSpeed : public MovingSphereScene, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeSpeed, OnlyDownhillRaisesTheTargetSpeed) {
    const glm::vec3 n = slopeNormal(30.0f);
    load(along(30.0f, -60.0f) + n * (kSphereRadius + 0.001f), {{"maxAcceleration", 50.0}},
         json::array({box("Slope", glm::vec3(0.0f), 30.0f, {80.0f, 1.0f, 200.0f})}));
    sphere->SetDesiredVelocity(GetParam().desired);
    steps(80);
    ASSERT_EQ(sphere->State(), MovementState::Ground);
    const glm::vec3 v = body().velocity();
    const glm::vec3 surface = v - n * glm::dot(v, n);
    EXPECT_NEAR(glm::length(surface), GetParam().speed, 0.3f);
    // Heading the way asked: x along world X, z along the slope's forward direction.
    const glm::vec3 wish =
        GetParam().desired.x * glm::vec3(1.0f, 0.0f, 0.0f) + GetParam().desired.z * along(30.0f, 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(surface), glm::normalize(wish)), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Directions, SlopeSpeed,
                         ::testing::Values(SlopeCase{"Downhill", {0.0f, 0.0f, 1.0f}, 20.0f},
                                           SlopeCase{"Across", {1.0f, 0.0f, 0.0f}, 10.0f},
                                           SlopeCase{"Uphill", {0.0f, 0.0f, -1.0f}, 10.0f},
                                           SlopeCase{"DiagonallyDownhill", {1.0f, 0.0f, 1.0f}, 16.547f}),
                         caseName);

// A platform moving at 2 m/s along X under a sphere with no input. Columns: the platform's body, whether
// it carries the sphere (kinematic, or at least as heavy as the sphere's body).
struct PlatformCase {
    const char* name;
    json body;
    bool carries;
};

class Platform : public MovingSphereScene, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(Platform, CarriesTheSphereUnlessLighter) {
    json platform =
        box("Platform", glm::vec3(0.0f), 0.0f, {40.0f, 1.0f, 40.0f},
            json::array({{{"type", "RigidBody"}, {"fields", GetParam().body}},
                         {{"type", "PlatformMover"}, {"fields", {{"velocity", vec({2.0f, 0.0f, 0.0f})}}}}}));
    load({0.0f, kSphereRadius, 0.0f}, json::object(), json::array({platform}));
    steps(100);
    EXPECT_EQ(sphere->State(), MovementState::Ground);
    // A light platform is held back a little by the sphere dragging on it.
    const float moved = rt().findObject("Platform")->transform().position().x;
    ASSERT_GT(moved, 3.0f);
    if (GetParam().carries) {
        EXPECT_NEAR(position().x, moved, 0.3f);
    } else {
        EXPECT_LT(position().x, 1.0f);
    }
}

const json kDynamicLocks = json::array({"PositionY", "PositionZ", "RotationX", "RotationY", "RotationZ"});

INSTANTIATE_TEST_SUITE_P(
    Bodies, Platform,
    ::testing::Values(
        PlatformCase{"Kinematic", {{"kinematic", true}}, true},
        PlatformCase{"Heavier", {{"mass", 2.0}, {"useGravity", false}, {"locks", kDynamicLocks}}, true},
        PlatformCase{"Lighter", {{"mass", 0.5}, {"useGravity", false}, {"locks", kDynamicLocks}}, false}),
    caseName);

// Air jumps asked for at every step once the sphere flies. Columns: maxAirJumps, whether it left the
// ground by jumping (else by rolling off a ledge), the jumps it makes in the air.
struct AirJumpCase {
    const char* name;
    int maxAirJumps;
    bool jumped;
    int airJumps;
};

class AirJumps : public MovingSphereScene, public ::testing::WithParamInterface<AirJumpCase> {};

TEST_P(AirJumps, AllowExactlyMaxAirJumps) {
    const AirJumpCase& c = GetParam();
    json fields = {{"maxAirJumps", c.maxAirJumps}, {"maxSpeed", 5.0}, {"maxAcceleration", 50.0}};
    if (c.jumped) {
        onFloor(fields);
        steps(20);
        sphere->DoJump(glm::vec3(0.0f));
        steps(1);
        ASSERT_TRUE(std::exchange(sphere->justJumped, false)) << "the ground jump";
    } else {
        // A 4 m ledge high above the floor; the sphere rolls off its +Z edge.
        json ground = json::array({box("Ledge", glm::vec3(0.0f), 0.0f, {4.0f, 1.0f, 4.0f}),
                                   box("Floor", {0.0f, -40.0f, 0.0f}, 0.0f, {200.0f, 1.0f, 200.0f})});
        load({0.0f, kSphereRadius, 0.0f}, fields, ground);
        sphere->SetDesiredVelocity({0.0f, 0.0f, 1.0f});
        for (int i = 0; i < 200 && position().y > -1.0f; ++i) {
            steps(1);
        }
        ASSERT_LT(position().y, -1.0f) << "the sphere never left the ledge";
    }
    steps(2);
    ASSERT_EQ(sphere->State(), MovementState::Air);
    int made = 0;
    for (int i = 0; i < 25; ++i) {
        sphere->DoJump(glm::vec3(0.0f));
        steps(1);
        ASSERT_EQ(sphere->State(), MovementState::Air);
        made += std::exchange(sphere->justJumped, false) ? 1 : 0;
    }
    EXPECT_EQ(made, c.airJumps);
}

INSTANTIATE_TEST_SUITE_P(Cases, AirJumps,
                         ::testing::Values(AirJumpCase{"NoneAfterAJump", 0, true, 0},
                                           AirJumpCase{"TwoAfterAJump", 2, true, 2},
                                           AirJumpCase{"NoneAfterRollingOffALedge", 0, false, 0},
                                           AirJumpCase{"TwoAfterRollingOffALedge", 2, false, 2}),
                         caseName);

// Knock-backs recorded in one step add their directions and push at bulletPushBackForce (5 m/s) once:
// opposite hits cancel, hits from one side do not push twice as fast. Columns: the hit directions, the
// body's horizontal velocity after the step.
struct KnockBackCase {
    const char* name;
    std::vector<glm::vec3> hits;
    glm::vec3 pushed;
};

class KnockBack : public MovingSphereScene, public ::testing::WithParamInterface<KnockBackCase> {};

TEST_P(KnockBack, PushesAtTheSetSpeedInTheSummedDirection) {
    onFloor({{"bulletPushBackForce", 5.0}});
    steps(20);
    for (const glm::vec3& hit : GetParam().hits) {
        sphere->pushBackVelocity += hit;
    }
    steps(1);
    glm::vec3 v = body().velocity();
    v.y = 0.0f;
    EXPECT_LT(glm::distance(v, GetParam().pushed), 0.15f);
    // The push reaches the sphere's own velocity only through the body, and is forgotten.
    EXPECT_LT(glm::length(glm::vec3(sphere->Velocity().x, 0.0f, sphere->Velocity().z)), 1e-3f);
    EXPECT_EQ(sphere->pushBackVelocity, glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Hits, KnockBack,
    ::testing::Values(KnockBackCase{"OppositeHitsCancel", {{1, 0, 0}, {-1, 0, 0}}, {0, 0, 0}},
                      KnockBackCase{"TwoHitsFromOneSidePushOnce", {{1, 0, 0}, {1, 0, 0}}, {5, 0, 0}},
                      KnockBackCase{"HitsAtRightAnglesPushAlongTheirSum",
                                    {{1, 0, 0}, {0, 0, 1}},
                                    glm::vec3(5, 0, 5) * std::sqrt(0.5f)}),
    caseName);

// Rolling along +Z turns the ball about +X, its top going forward, by the distance over the radius.
TEST_F(MovingSphereScene, TheBallRollsForwardByTheDistanceTravelled) {
    onFloor({{"ballAlignSpeed", 0.0}, {"maxSpeed", 2.0}, {"maxAcceleration", 100.0}});
    steps(10);
    ASSERT_TRUE(coretest::sameRotation(ball().localRotation(), glm::quat(1, 0, 0, 0)));
    const float start = position().z;
    // As a script calls it.
    const engine::OperationInfo* steer = MovingSphere::staticType().findOperation("SetDesiredVelocity");
    ASSERT_TRUE(steer && steer->callWith);
    ASSERT_TRUE(steer->callWith(*sphere, engine::ValueList{engine::Value(glm::vec3(0.0f, 0.0f, 3.0f))}));
    steps(8);
    const float angle = (position().z - start) / kSphereRadius;
    ASSERT_GT(angle, 0.3f);
    ASSERT_LT(angle, 3.0f);
    EXPECT_LT(glm::distance(ball().up(), glm::vec3(0.0f, std::cos(angle), std::sin(angle))), 0.01f);
}

// Alignment turns the ball's up axis onto the rolling axis (+X when rolling along +Z) by ballAlignSpeed
// degrees per metre; the rolling itself keeps the two at right angles. Columns: ballAlignSpeed, steps
// rolled.
struct AlignCase {
    const char* name;
    float alignSpeed;
    int steps;
};

class BallAlignment : public MovingSphereScene, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(BallAlignment, TurnsTheBallsUpAxisOntoTheRollingAxis) {
    onFloor({{"ballAlignSpeed", GetParam().alignSpeed}, {"maxSpeed", 2.0}, {"maxAcceleration", 100.0}});
    steps(10);
    const float start = position().z;
    sphere->SetDesiredVelocity({0.0f, 0.0f, 1.0f});
    steps(GetParam().steps);
    const float travelled = position().z - start;
    const float expected = std::max(0.0f, 90.0f - GetParam().alignSpeed * travelled);
    const float angle =
        glm::degrees(std::acos(std::clamp(glm::dot(ball().up(), glm::vec3(1, 0, 0)), -1.0f, 1.0f)));
    EXPECT_NEAR(angle, expected, 2.0f) << "travelled " << travelled;
}

INSTANTIATE_TEST_SUITE_P(Speeds, BallAlignment,
                         ::testing::Values(AlignCase{"NeverAtSpeedZero", 0.0f, 30},
                                           AlignCase{"PartlyAfterAShortRoll", 180.0f, 6},
                                           AlignCase{"FullyAfterALongerRoll", 180.0f, 30}),
                         caseName);

// Every checked setting admits its default (the ranges' ends are defaults too: maxSnapSpeed 100); the
// run-time state is read-only.
TEST(MovingSphereTable, ChecksAdmitTheDefaultsAndTheRunTimeStateIsReadOnly) {
    game::registerGameTypes();
    const engine::TypeInfo& type = MovingSphere::staticType();
    const MovingSphere defaults;
    int checked = 0;
    for (const engine::FieldInfo* field : type.allFields()) {
        if (const auto* check = field->attribute<engine::FieldCheck>()) {
            std::string why;
            EXPECT_TRUE(check->admits(field->get(defaults), why)) << field->name << ": " << why;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    for (const char* readOnly : {"State", "Velocity", "ContactPoint", "ContactNormal", "TouchSteep"}) {
        ASSERT_NE(type.findField(readOnly), nullptr) << readOnly;
        EXPECT_FALSE(type.findField(readOnly)->set) << readOnly;
    }
}

} // namespace
