#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/PhysicsFixture.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/RayHit.h"

namespace {

using coretest::near;
using engine::SceneObject;
using physicstest::PhysicsTest;

// Notes where its object is as OnPhysicsStep and OnUpdate see it, and runs what a test asks in them.
class PoseProbe : public engine::Component {
    ENGINE_TYPE_INLINE(PoseProbe, engine::Component)

public:
    std::vector<glm::vec3> inStep;
    std::vector<glm::vec3> inUpdate;
    std::function<void(PoseProbe&)> onStep;
    std::function<void(PoseProbe&)> onUpdate;

    void OnPhysicsStep() override {
        inStep.push_back(transform().position());
        if (onStep) {
            onStep(*this);
        }
    }
    void OnUpdate() override {
        inUpdate.push_back(transform().position());
        if (onUpdate) {
            onUpdate(*this);
        }
    }
};

class InterpolationTest : public PhysicsTest {
protected:
    InterpolationTest() { PoseProbe::staticType(); }

    // A 60 fps frame: fixed steps fall due on five frames of six.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            rt().step(1.0 / 60.0);
        }
    }

    // A ball gliding along +X at 3 m/s without gravity.
    SceneObject* glider(const std::string& name, bool interpolate, const glm::vec3& at = glm::vec3(0.0f)) {
        SceneObject* o = ball(name, at, 0.25f);
        body(o).setUseGravity(false);
        body(o).setLinearDamping(0.0f);
        body(o).setVelocity({3.0f, 0.0f, 0.0f});
        body(o).setInterpolate(interpolate);
        return o;
    }
};

// At 60 fps some frames run no step: a body drawn at its last step's pose stands still in those frames
// and jumps in others; drawn between its steps it advances the same distance every frame.
TEST_F(InterpolationTest, AtSixtyFramesASecondABodyMovingSteadilyAdvancesEvenly) {
    SceneObject* smooth = glider("Smooth", true);
    SceneObject* stepped = glider("Stepped", false, {0.0f, 0.0f, 5.0f});
    frame(3);
    std::vector<float> smoothMoves;
    std::vector<float> steppedMoves;
    glm::vec3 smoothWas = smooth->transform().position();
    glm::vec3 steppedWas = stepped->transform().position();
    for (int i = 0; i < 24; ++i) {
        frame();
        smoothMoves.push_back(smooth->transform().position().x - smoothWas.x);
        steppedMoves.push_back(stepped->transform().position().x - steppedWas.x);
        smoothWas = smooth->transform().position();
        steppedWas = stepped->transform().position();
    }
    for (size_t i = 0; i < smoothMoves.size(); ++i) {
        EXPECT_NEAR(smoothMoves[i], 3.0f / 60.0f, 1e-4f) << "frame " << i;
    }
    // The fault it mends: the body stood still in four of the 24 frames.
    EXPECT_EQ(std::count(steppedMoves.begin(), steppedMoves.end(), 0.0f), 4);
    // Drawn up to one step behind the simulation, never ahead of it.
    const float behind = body(smooth).position().x - smooth->transform().position().x;
    EXPECT_GE(behind, 0.0f);
    EXPECT_LE(behind, 3.0f * 0.02f + 1e-4f);
}

// Gameplay in OnPhysicsStep (and the contacts) sees the simulated pose; OnUpdate and later see the drawn
// one. A query in between does not take the drawn pose for a move.
TEST_F(InterpolationTest, StepsSeeTheSimulatedPoseAndFramesTheDrawnOne) {
    SceneObject* o = glider("Glider", true);
    auto* probe = o->addComponent<PoseProbe>();
    std::vector<glm::vec3> simulatedInStep;
    probe->onStep = [&](PoseProbe&) { simulatedInStep.push_back(body(o).position()); };
    engine::RayHit hit;
    probe->onUpdate = [&](PoseProbe&) {
        const glm::vec3 before = body(o).position();
        world().raycast({100.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 1.0f, hit);
        EXPECT_TRUE(near(body(o).position(), before, 0.0f)) << "the query moved the body";
    };
    frame(30);
    ASSERT_EQ(probe->inStep.size(), simulatedInStep.size());
    ASSERT_GT(probe->inStep.size(), 20u);
    for (size_t i = 0; i < probe->inStep.size(); ++i) {
        EXPECT_TRUE(near(probe->inStep[i], simulatedInStep[i], 0.0f)) << "step " << i;
    }
    // Between steps in frames: behind the simulated pose by less than a step's travel.
    EXPECT_LT(probe->inUpdate.back().x, body(o).position().x);
    EXPECT_GT(probe->inUpdate.back().x, body(o).position().x - 0.061f);
}

// Code that moves the body after it was drawn between steps wins: the move stands and the simulation goes
// on from it, whether made in OnUpdate or between frames.
TEST_F(InterpolationTest, AMoveByCodeIsATeleportAndIsNotUndone) {
    SceneObject* o = glider("Glider", true);
    auto* probe = o->addComponent<PoseProbe>();
    frame(10);
    probe->onUpdate = [](PoseProbe& p) {
        p.transform().setPosition({-5.0f, 2.0f, 0.0f});
        p.onUpdate = nullptr;
    };
    frame();
    EXPECT_TRUE(near(o->transform().position(), {-5.0f, 2.0f, 0.0f}, 0.0f));
    frame(3);
    // Three frames at 60 fps: two or three steps of 6 cm from the teleport, no more.
    EXPECT_NEAR(body(o).position().y, 2.0f, 1e-5f);
    EXPECT_GT(body(o).position().x, -5.0f + 0.11f);
    EXPECT_LT(body(o).position().x, -5.0f + 0.19f);

    o->transform().setPosition({7.0f, 0.0f, 0.0f});
    frame();
    EXPECT_NEAR(body(o).position().x, 7.0f + 0.06f, 1e-4f);
    EXPECT_LE(o->transform().position().x, body(o).position().x);
    EXPECT_GE(o->transform().position().x, 7.0f);
}

// A body nested under an interpolating one is placed too, so the parent does not drag it: it shows its
// own blended pose when it interpolates, and its simulated one when it does not.
TEST_F(InterpolationTest, NestedBodiesAreNotDraggedByTheirParentsDrawnPose) {
    struct Case {
        bool childInterpolates;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.childInterpolates ? "the child interpolates" : "the child does not");
        runtime.reset();
        runtime = std::make_unique<physicstest::PhysicsRuntime>();
        SceneObject* parent = glider("Parent", true);
        SceneObject* child = glider("Child", c.childInterpolates, {0.0f, 3.0f, 0.0f});
        child->transform().setParent(&parent->transform());
        body(child).setVelocity({0.0f, 0.0f, 2.0f});
        // The same motion alone, for what the child should show.
        const glm::vec3 apart{0.0f, 0.0f, 10.0f};
        SceneObject* twin = glider("Twin", c.childInterpolates, glm::vec3(0.0f, 3.0f, 0.0f) + apart);
        body(twin).setVelocity({0.0f, 0.0f, 2.0f});
        for (int i = 0; i < 20; ++i) {
            frame();
            const glm::vec3 expected =
                c.childInterpolates ? twin->transform().position() - apart : body(child).position();
            ASSERT_TRUE(near(child->transform().position(), expected, 1e-5f)) << "frame " << i;
            ASSERT_TRUE(near(body(child).position(), body(twin).position() - apart, 1e-5f)) << "frame " << i;
        }
    }
}

// The simulated world never sees a drawn pose: the same scene, stepped at uneven frame rates, ends in
// exactly the same state with interpolation on and off, also when gameplay reads the transform in
// OnPhysicsStep to decide its pushes.
TEST_F(InterpolationTest, TheSimulationIsTheSameWithInterpolationOnOrOff) {
    auto run = [&](bool interpolate) {
        runtime.reset();
        runtime = std::make_unique<physicstest::PhysicsRuntime>();
        ground();
        std::vector<SceneObject*> bodies;
        for (int i = 0; i < 4; ++i) {
            bodies.push_back(box("Crate" + std::to_string(i),
                                 {0.1f * static_cast<float>(i), 0.5f + 1.05f * static_cast<float>(i), 0.0f}));
        }
        SceneObject* anchor = box("Anchor", {3.0f, 5.0f, 0.0f}, 1.0f, {0.2f, 0.8f, 0.2f});
        anchor->addComponent<engine::ConeTwistJoint>()->setAnchor({0.0f, 0.4f, 0.0f});
        SceneObject* link = box("Link", {3.0f, 4.2f, 0.0f}, 1.0f, {0.2f, 0.8f, 0.2f});
        link->transform().setParent(&anchor->transform());
        auto* joint = link->addComponent<engine::ConeTwistJoint>();
        joint->setAnchor({0.0f, 0.4f, 0.0f});
        joint->setConnectedBody(&body(anchor));
        bodies.push_back(anchor);
        bodies.push_back(link);
        SceneObject* roller = ball("Roller", {-3.0f, 0.5f, 0.0f});
        bodies.push_back(roller);
        // A spring towards x = 0 that reads the roller's transform at every step.
        roller->addComponent<PoseProbe>()->onStep = [&, roller](PoseProbe& p) {
            body(roller).push({-20.0f * p.transform().position().x, 0.0f, 0.0f});
        };
        body(link).push({30.0f, 0.0f, 10.0f}, engine::PushMode::Impulse);
        for (SceneObject* b : bodies) {
            body(b).setInterpolate(interpolate);
        }
        const double frames[] = {1.0 / 60, 1.0 / 144, 1.0 / 30, 1.0 / 90, 0.02};
        for (int i = 0; i < 150; ++i) {
            rt().step(frames[i % 5]);
        }
        std::vector<glm::vec3> state;
        for (SceneObject* b : bodies) {
            state.push_back(body(b).position());
            state.push_back(body(b).velocity());
            state.push_back(body(b).angularVelocity());
        }
        return state;
    };
    const std::vector<glm::vec3> off = run(false);
    const std::vector<glm::vec3> on = run(true);
    ASSERT_EQ(on.size(), off.size());
    for (size_t i = 0; i < on.size(); ++i) {
        EXPECT_EQ(on[i].x, off[i].x) << i;
        EXPECT_EQ(on[i].y, off[i].y) << i;
        EXPECT_EQ(on[i].z, off[i].z) << i;
    }
}

} // namespace
