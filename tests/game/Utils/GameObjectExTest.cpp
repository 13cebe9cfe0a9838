/*
 * Checks the GameObjectEx helpers for destroying objects, measuring their bounds and changing
 * single position or scale components. The fixture builds a runtime, and the tests hang small
 * probe components on its objects: two answer the bounds interfaces with boxes the test chooses,
 * and one destroys its own object during an update. Destruction depends on a static editor mode
 * switch, so the fixture turns that switch off again after each test. With it off, a destroyed
 * object disappears only once a frame has been stepped.
 */
#include "game/Utils/GameObjectEx.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/IColliderBounds.h"
#include "engine/core/objects/IRendererBounds.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

using engine::Bounds;
using engine::SceneObject;
using Utils::GameObjectEx;

// Returns its box as world bounds exactly as stored, whatever the object's transform, so a test
// can place a renderer away from its object. Turning off the flag keeps the component attached but
// inactive as a source.
class GoExRendererProbe : public engine::Component, public engine::IRendererBounds {
    ENGINE_TYPE_INLINE(GoExRendererProbe, engine::Component)

public:
    Bounds box;
    bool on = true;
    bool boundsActive() const override { return on; }
    Bounds worldBounds() const override { return box; }
};

// Collider counterpart of the renderer probe. It is a separate type because the two interfaces are
// separate sources, and a test must be able to offer one without the other.
class GoExColliderProbe : public engine::Component, public engine::IColliderBounds {
    ENGINE_TYPE_INLINE(GoExColliderProbe, engine::Component)

public:
    Bounds box;
    bool on = true;
    bool boundsActive() const override { return on; }
    Bounds worldBounds() const override { return box; }
};

// Destroys its own object from inside the frame and reports whether it was still there right after.
class GoExSelfDestroyer : public engine::Component {
    ENGINE_TYPE_INLINE(GoExSelfDestroyer, engine::Component)

public:
    bool* aliveAfterCall = nullptr; // outlives the component
    void OnUpdate() override {
        // The next line still reads the object, so this component belongs only in tests with
        // editor mode off, where the object survives the call.
        GameObjectEx::Destroy(&sceneObject());
        *aliveAfterCall = sceneObject().alive();
    }
};

// Implements neither bounds interface, so it adds nothing to a measured box. It also serves where
// a helper takes a component instead of an object.
class GoExMarker : public engine::Component {
    ENGINE_TYPE_INLINE(GoExMarker, engine::Component)
};

// Compares with a tolerance because rotated and scaled transforms carry float rounding. It serves
// for centres, sizes and positions as well as box corners.
void expectCorner(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class UtilsGameObjectEx : public ::testing::Test {
protected:
    // The mode is static and outlives the fixture. GoogleTest runs TearDown after a failed
    // assertion too, so immediate destruction cannot leak into the next test.
    void TearDown() override { GameObjectEx::SetEditorMode(false); }

    SceneObject* childOf(SceneObject& parent, const char* name) {
        SceneObject* o = rt.createObject(name);
        o->transform().setParent(&parent.transform(), false);
        return o;
    }

    engine::Runtime rt;
};

TEST_F(UtilsGameObjectEx, DestroyWhilePlayingWaitsForTheEndOfTheFrame) {
    SceneObject* go = rt.createObject("Pickup");
    engine::Handle<SceneObject> child(childOf(*go, "Sparkle"));
    bool aliveAfterCall = false;
    // The pointer has to be set before the first step, because OnUpdate writes through it.
    go->addComponent<GoExSelfDestroyer>()->aliveAfterCall = &aliveAfterCall;
    engine::Handle<SceneObject> handle(go);

    rt.step(1.0 / 60);
    // Written during the step, right after Destroy, while the handles below are read after the
    // step. Together they show that the object outlived the call but not the frame, and that its
    // child went with it.
    EXPECT_TRUE(aliveAfterCall);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);

    // Between frames it still waits for the next frame to end.
    SceneObject* later = rt.createObject("Later");
    engine::Handle<SceneObject> laterHandle(later);
    GameObjectEx::Destroy(later);
    EXPECT_TRUE(laterHandle);
    // Reading through the raw pointer is valid here only because the object is still waiting.
    // After the next step only the handle may be asked.
    EXPECT_TRUE(later->destroyPending());
    rt.step(1.0 / 60);
    EXPECT_FALSE(laterHandle);

    // Null is accepted and ignored; the check is simply that the call returns.
    GameObjectEx::Destroy(nullptr);
}

TEST_F(UtilsGameObjectEx, DestroyInEditorModeIsImmediate) {
    GameObjectEx::SetEditorMode(true);
    SceneObject* go = rt.createObject("Placed");
    engine::Handle<SceneObject> handle(go);
    engine::Handle<SceneObject> child(childOf(*go, "Part"));

    // No frame is stepped before the expectations, so both the object and its child must be gone
    // when the call returns.
    GameObjectEx::Destroy(go);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);
}

TEST_F(UtilsGameObjectEx, BoundsMeasureTheBoxValueType) {
    // Built from centre and size, so each side lies half the size away: x runs from 1 - 1 = 0 to 1
    // + 1 = 2.
    Bounds b({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
    expectCorner(b.min(), {0.0f, 0.0f, 0.0f});
    expectCorner(b.max(), {2.0f, 4.0f, 6.0f});

    b.encapsulate(glm::vec3(1.0f, 1.0f, 1.0f)); // already inside: unchanged
    expectCorner(b.min(), {0.0f, 0.0f, 0.0f});
    expectCorner(b.max(), {2.0f, 4.0f, 6.0f});

    b.encapsulate(glm::vec3(-2.0f, 5.0f, 3.0f)); // grows only the sides it passes
    expectCorner(b.min(), {-2.0f, 0.0f, 0.0f});
    expectCorner(b.max(), {2.0f, 5.0f, 6.0f});

    // This box spans (-0.5, -0.5, 9) to (0.5, 0.5, 11), so only the lower y side and the upper z
    // side move. The centre follows the new corners: y is (-0.5 + 5) / 2 = 2.25.
    b.encapsulate(Bounds({0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 2.0f}));
    expectCorner(b.min(), {-2.0f, -0.5f, 0.0f});
    expectCorner(b.max(), {2.0f, 5.0f, 11.0f});
    expectCorner(b.center, {0.0f, 2.25f, 5.5f});
    // A point exactly on the upper corner counts as inside.
    EXPECT_TRUE(b.contains({2.0f, 5.0f, 11.0f}));
    EXPECT_FALSE(b.contains({2.1f, 5.0f, 11.0f}));
}

TEST_F(UtilsGameObjectEx, BoundsSpanFromThePositionToARendererAwayFromIt) {
    SceneObject* go = rt.createObject("Crate");
    go->transform().setPosition({1.0f, 2.0f, 3.0f});
    go->addComponent<GoExMarker>();

    // With no bounds source the result is a box of zero size at the object's position, not at the
    // origin.
    Bounds alone = GameObjectEx::GetBounds(*go);
    expectCorner(alone.center, {1.0f, 2.0f, 3.0f});
    expectCorner(alone.size, {0.0f, 0.0f, 0.0f});

    // The renderer spans (4, 1, 2) to (6, 3, 4). The position (1, 2, 3) stays part of the result,
    // which pulls the lower x side from 4 to 1.
    go->addComponent<GoExRendererProbe>()->box = Bounds({5.0f, 2.0f, 3.0f}, {2.0f, 2.0f, 2.0f});
    Bounds b = GameObjectEx::GetBounds(*go);
    expectCorner(b.min(), {1.0f, 1.0f, 2.0f});
    expectCorner(b.max(), {6.0f, 3.0f, 4.0f});
}

TEST_F(UtilsGameObjectEx, BoundsCoverActiveSourcesOfTheWholeHierarchy) {
    SceneObject* root = rt.createObject("Tower");
    SceneObject* base = childOf(*root, "Base");
    SceneObject* top = childOf(*base, "Top");
    SceneObject* hidden = childOf(*root, "Hidden");
    hidden->setActive(false);

    base->addComponent<GoExColliderProbe>()->box = Bounds({0.0f, -3.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    top->addComponent<GoExRendererProbe>()->box = Bounds({0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 1.0f});
    // Neither a source that is switched off nor one on an inactive object counts.
    auto* off = root->addComponent<GoExRendererProbe>();
    // Each source that must not count lies 100 units out on its own axis, so a wrong result shows
    // which one slipped in.
    off->box = Bounds({100.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    off->on = false;
    auto* offCollider = top->addComponent<GoExColliderProbe>();
    offCollider->box = Bounds({0.0f, 100.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    offCollider->on = false;
    // This probe is left on, so only the inactive object can exclude it.
    hidden->addComponent<GoExColliderProbe>()->box = Bounds({0.0f, 0.0f, -100.0f}, {1.0f, 1.0f, 1.0f});

    Bounds b = GameObjectEx::GetBounds(*root);
    // The collider spans (-1, -4, -1) to (1, -2, 1) and the renderer (-0.5, -0.5, 3.5) to (0.5,
    // 0.5, 4.5); the root's position at the origin lies within their union.
    expectCorner(b.min(), {-1.0f, -4.0f, -1.0f});
    expectCorner(b.max(), {1.0f, 0.5f, 4.5f});
}

// A parent that moves, turns and scales its child, so world and local values differ on every axis.
TEST_F(UtilsGameObjectEx, AxisSettersChangeOneWorldComponent) {
    SceneObject* parent = rt.createObject("Arm");
    parent->transform().setPosition({10.0f, -2.0f, 4.0f});
    parent->transform().setLocalEulerAngles({0.0f, 90.0f, 30.0f});
    parent->transform().setLocalScale({2.0f, 2.0f, 2.0f});
    SceneObject* hand = childOf(*parent, "Hand");
    hand->transform().setLocalPosition({1.0f, 1.0f, 1.0f});

    // Getter and setter share a name; the array's element type picks the overload.
    float (*const getters[])(const SceneObject&) = {GameObjectEx::x, GameObjectEx::y, GameObjectEx::z};
    void (*const setters[])(SceneObject&, float) = {GameObjectEx::x, GameObjectEx::y, GameObjectEx::z};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        // Read anew on each pass, so it includes the axes already set. Comparing the whole vector
        // afterwards proves the other two components stayed put.
        glm::vec3 expected = hand->transform().position();
        EXPECT_FLOAT_EQ(getters[axis](*hand), expected[axis]);
        expected[axis] = 7.0f + static_cast<float>(axis);
        setters[axis](*hand, expected[axis]);
        expectCorner(hand->transform().position(), expected);
    }
}

TEST_F(UtilsGameObjectEx, ScaleSettersChangeOneLocalComponent) {
    SceneObject* parent = rt.createObject("Holder");
    parent->transform().setLocalScale({2.0f, 3.0f, 4.0f});
    SceneObject* item = childOf(*parent, "Item");
    item->transform().setLocalScale({1.0f, 2.0f, 3.0f});

    float (*const getters[])(const SceneObject&) = {GameObjectEx::lsx, GameObjectEx::lsy, GameObjectEx::lsz};
    void (*const setters[])(SceneObject&, float) = {GameObjectEx::lsx, GameObjectEx::lsy, GameObjectEx::lsz};
    // Carried through the loop instead of being read back: (0.5, 2, 3), then (0.5, 1, 3), then
    // (0.5, 1, 1.5).
    glm::vec3 expected(1.0f, 2.0f, 3.0f);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_FLOAT_EQ(getters[axis](*item), expected[axis]); // local, not the parent-scaled value
        expected[axis] = 0.5f * static_cast<float>(axis + 1);
        setters[axis](*item, expected[axis]);
        expectCorner(item->transform().localScale(), expected);
    }
}

TEST_F(UtilsGameObjectEx, PairsAndDistance) {
    const glm::vec3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(GameObjectEx::xy(v), glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(GameObjectEx::xz(v), glm::vec2(1.0f, 3.0f));
    EXPECT_EQ(GameObjectEx::yz(v), glm::vec2(2.0f, 3.0f));

    // World positions (1, 1, 5) and (1, 4, 1); the child's local position alone would give another figure.
    SceneObject* parent = rt.createObject("Base");
    parent->transform().setPosition({1.0f, 1.0f, 1.0f});
    parent->transform().setLocalScale({2.0f, 2.0f, 2.0f});
    SceneObject* child = childOf(*parent, "Tip");
    child->transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    SceneObject* other = rt.createObject("Other");
    other->transform().setPosition({1.0f, 4.0f, 1.0f});

    auto* a = child->addComponent<GoExMarker>();
    auto* b = other->addComponent<GoExMarker>();
    // The offset is (0, 3, -4), so the length is sqrt(9 + 16) = 5, in either order.
    EXPECT_FLOAT_EQ(GameObjectEx::Distance(*a, *b), 5.0f);
    EXPECT_FLOAT_EQ(GameObjectEx::Distance(*b, *a), 5.0f);
}

} // namespace
