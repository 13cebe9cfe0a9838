/*
 * Drives four small effect components on a runtime with a renderer and checks what they leave on
 * materials and transforms. The fixture's renderers start on one shared material, so comparing it
 * with what a renderer draws tells a private copy from a change to the asset. The blink and the
 * recolour take effect in a runtime step, after their fields are set; the material selection and
 * the shift are checked without one.
 */
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/data/Assets.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/Effects/LocalMoveFx.h"
#include "game/Effects/MaterialBlink.h"
#include "game/Effects/MaterialColor.h"
#include "game/Effects/MaterialSelector.h"
#include "support/RuntimeWith.h"

namespace {

const engine::Color kOn{1, 0.9f, 0.2f, 1};
const engine::Color kOff{0.1f, 0.1f, 0.1f, 1};

class MaterialEffectsTest : public ::testing::Test {
protected:
    // The black glow differs from both kOn and kOff, so the first colour a blink sets shows as a
    // change, whichever it is.
    MaterialEffectsTest() {
        shared = rt.assets().add<engine::Material>("Shared");
        shared->setColor("_Color", {0.5f, 0.5f, 0.5f, 1});
        shared->setColor("_Glow", {0, 0, 0, 1});
    }
    engine::MeshRenderer& renderer(const std::string& name) {
        auto* r = rt.createObject(name)->addComponent<engine::MeshRenderer>();
        r->mesh.name = "Cube";
        r->material = shared;
        return *r;
    }
    Effects::MaterialBlink& blink(engine::MeshRenderer& r, bool state, float on, float off) {
        auto* b = r.sceneObject().addComponent<Effects::MaterialBlink>();
        b->State = state;
        b->OnDuration = on;
        b->OffDuration = off;
        b->ColorProperty = "_Glow";
        b->OnColor = kOn;
        b->OffColor = kOff;
        return *b;
    }

    testing_support::RuntimeWith<engine::Renderer> rt;
    engine::Material* shared = nullptr;
};

// State true, on 1 s, off 0.2 s: on at 0, off at 0.2, on at 1.2, off at 1.4 (each within the frame that
// reaches it), on the renderer's own copy only.
TEST_F(MaterialEffectsTest, BlinkKeepsEachColourForTheOtherColoursDuration) {
    engine::MeshRenderer& r = renderer("lamp");
    engine::MeshRenderer& other = renderer("other");
    blink(r, true, 1.0f, 0.2f);
    const float dt = 0.01f;
    struct Switch {
        float time;
        bool on;
    };
    std::vector<Switch> switches;
    engine::Color last = shared->color("_Glow");
    // 1.6 lies between the fourth switch at 1.4 and the next one, due at 1.4 + 1 = 2.4, so a fifth
    // entry would be an error.
    while (rt.time().time() < 1.6f) {
        rt.step(dt);
        const engine::Color now = r.drawnMaterial()->color("_Glow");
        if (!(now == last)) {
            switches.push_back({rt.time().time(), now == kOn});
            last = now;
        }
    }
    const Switch expected[] = {{0.0f, true}, {0.2f, false}, {1.2f, true}, {1.4f, false}};
    ASSERT_EQ(switches.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(switches[i].on, expected[i].on) << i;
        // One frame of lateness is allowed: the switch due at 0.2 must be seen between 0.1999 and
        // 0.2101.
        EXPECT_GE(switches[i].time, expected[i].time - 1e-4f) << i;
        EXPECT_LE(switches[i].time, expected[i].time + dt + 1e-4f) << i;
    }
    EXPECT_TRUE(r.hasMaterialInstance());
    EXPECT_EQ(shared->color("_Glow"), (engine::Color{0, 0, 0, 1})) << "the shared material is untouched";
    EXPECT_EQ(other.drawnMaterial(), shared);
}

// After a stall longer than both durations it switches once a frame until it has caught up.
TEST_F(MaterialEffectsTest, BlinkCatchesUpAfterAStallOneSwitchPerFrame) {
    engine::MeshRenderer& r = renderer("lamp");
    Effects::MaterialBlink& b = blink(r, true, 0.1f, 0.1f);
    rt.step(0.01f); // on, next at 0.1
    rt.step(0.3f);  // a stall: time 0.31
    std::vector<bool> states;
    // Five steps of 1 ms take the time from 0.31 to 0.315, short of 0.4, so the changes seen here
    // come from the backlog alone.
    for (int i = 0; i < 5; ++i) {
        const bool before = b.State;
        rt.step(0.001f);
        states.push_back(b.State != before);
    }
    // Switches due at 0.1, 0.2 and 0.3: the stalled frame and the next two each make one.
    EXPECT_EQ(states, (std::vector<bool>{true, true, false, false, false}));
    // Each deadline is counted from the one before, not from the late frame: 0.1 + 3 x 0.1 = 0.4,
    // where counting from the stalled frame at 0.31 would give at least 0.41.
    EXPECT_NEAR(b.nextSwitch, 0.4f, 1e-5f);
}

TEST_F(MaterialEffectsTest, MaterialColorRecoloursOnlyItsRenderer) {
    engine::MeshRenderer& r = renderer("painted");
    engine::MeshRenderer& other = renderer("plain");
    r.sceneObject().addComponent<Effects::MaterialColor>()->Color = kOn;
    rt.step();
    EXPECT_EQ(r.drawnMaterial()->color("_Color"), kOn);
    EXPECT_EQ(shared->color("_Color"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(other.drawnMaterial(), shared);
}

// Select(index) with (index, material drawn afterwards): out of range on both sides changes nothing.
TEST_F(MaterialEffectsTest, SelectorIgnoresIndicesOutOfRangeAndAMissingRenderer) {
    auto* red = rt.assets().add<engine::Material>("Red");
    auto* blue = rt.assets().add<engine::Material>("Blue");
    engine::MeshRenderer& r = renderer("ball");
    auto* selector = r.sceneObject().addComponent<Effects::MaterialSelector>();
    selector->materials = {red, blue};
    // The renderer on the same object is not picked up by itself: meshRenderer has to be set.
    selector->Select(0);
    EXPECT_EQ(r.material, shared) << "without a renderer set nothing is changed";

    selector->meshRenderer = &r;
    const struct {
        int index;
        engine::Material* drawn;
    } cases[] = {{1, blue}, {-1, blue}, {2, blue}, {0, red}, {5, red}};
    // The cases run in order on one renderer, so an ignored index must keep what the case before
    // it left: blue through -1 and 2 (just past the list), then red through 5.
    for (const auto& c : cases) {
        selector->Select(c.index);
        EXPECT_EQ(r.material, c.drawn) << "Select(" << c.index << ")";
    }
}

// Every enabling shifts the object 50 units along its world forward, in its local position.
TEST_F(MaterialEffectsTest, LocalMoveFxShiftsAlongForwardOnEveryEnable) {
    engine::SceneObject* panel = rt.createObject("panel");
    panel->transform().setLocalPosition({1, 2, 3});
    panel->transform().setLocalEulerAngles({0, 90, 0}); // forward is +X
    auto* fx = panel->addComponent<Effects::LocalMoveFx>();
    // No step is needed: adding the component enables it, so x goes from 1 to 51 at once.
    EXPECT_NEAR(glm::distance(panel->transform().localPosition(), glm::vec3(51, 2, 3)), 0.0f, 1e-4f);
    // Disabling does not take the shift back, so the second enabling starts from 51 and ends at
    // 101.
    fx->setEnabled(false);
    fx->setEnabled(true);
    EXPECT_NEAR(glm::distance(panel->transform().localPosition(), glm::vec3(101, 2, 3)), 0.0f, 1e-4f);
}

} // namespace
