/*
 * Checks how scene objects, components and data assets are created, found, destroyed and reached
 * through handles while one Runtime is current. Tests build objects carrying a CoreRecorder with
 * objectWith(), advance the loop with frame(), and compare the callback journal that take()
 * returns. Because take() also empties the journal, calling it just before the act under test
 * drops the entries left by the setup. Destruction comes in two forms: destroy() marks its target
 * at once and destroys it at the end of the frame, while destroyImmediate() runs the callbacks
 * before it returns.
 */
#include <stdexcept>

#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Scene.h"
#include "support/ContractDeath.h"
#include "support/CoreFixture.h"

namespace {

using coretest::CoreRecorder;
using engine::Handle;
using engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ObjectTest = coretest::RuntimeTest;

TEST_F(ObjectTest, OnlyOneRuntimeAtATime) {
    EXPECT_EQ(&engine::Runtime::current(), &rt());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test builds the second runtime in a child process, so the contract failure ends
    // that process and the fixture's runtime here stays current, as the next line checks.
    EXPECT_CONTRACT_DEATH(engine::Runtime second, "Contract: only one runtime may exist at a time");
    EXPECT_EQ(engine::Runtime::tryCurrent(), &rt());
    runtime.reset();
    // With no runtime left, the two lookups differ: tryCurrent() returns null, while current()
    // throws.
    EXPECT_EQ(engine::Runtime::tryCurrent(), nullptr);
    EXPECT_THROW(engine::Runtime::current(), std::logic_error);
    // Puts a live runtime back into the fixture's pointer, which the reset above left empty.
    runtime = std::make_unique<engine::Runtime>();
}

TEST_F(ObjectTest, InstanceIdsIncreaseAndAreNeverReused) {
    SceneObject* a = rt().createObject("A");
    auto* ca = a->addComponent<CoreRecorder>();
    SceneObject* b = rt().createObject("B");
    auto* asset = rt().assets().add<engine::Material>("Shiny");
    EXPECT_GT(a->instanceId(), 0);
    // The chain a < ca < b < asset follows creation order across three kinds, so objects,
    // components and assets must draw their ids from one shared sequence.
    EXPECT_LT(a->instanceId(), ca->instanceId());
    EXPECT_LT(ca->instanceId(), b->instanceId());
    EXPECT_LT(b->instanceId(), asset->instanceId());

    // The asset holds the highest id so far. If the ids freed by a and b were handed out again, C
    // would get one below this value and the check would fail.
    const int32_t last = asset->instanceId();
    rt().destroyImmediate(a);
    rt().destroyImmediate(b);
    SceneObject* c = rt().createObject("C");
    EXPECT_GT(c->instanceId(), last);
}

TEST_F(ObjectTest, DestroyIsPendingUntilTheEndOfTheFrame) {
    SceneObject* parent = objectWith("Parent");
    SceneObject* child = objectWith("Child");
    child->transform().setParent(&parent->transform());
    Handle<SceneObject> hParent(parent);
    Handle<SceneObject> hChild(child);
    // The component handle has to be taken now: once the child is pending, getComponent() skips
    // its recorder and returns null.
    Handle<CoreRecorder> hComponent(child->getComponent<CoreRecorder>());
    // Runs one frame so that the recorders have already started; otherwise the final list could
    // not show that pending objects miss callbacks they would normally get.
    frame();
    take();

    rt().destroy(parent);
    rt().destroy(parent); // twice is harmless
    // Pending: everything still exists and reads through its handles, but finding skips it.
    ASSERT_TRUE(hParent && hChild && hComponent);
    EXPECT_TRUE(parent->alive());
    EXPECT_TRUE(parent->destroyPending());
    EXPECT_TRUE(child->destroyPending());
    EXPECT_TRUE(hComponent->destroyPending());
    EXPECT_EQ(rt().find<CoreRecorder>(), nullptr);
    EXPECT_EQ(rt().findObject("Child"), nullptr);
    EXPECT_EQ(child->getComponent<CoreRecorder>(), nullptr);

    frame();
    // Pending objects are no longer dispatched; destruction (children first) ends the frame.
    EXPECT_THAT(take(),
                ElementsAre("Child.OnDisable", "Child.OnDestroy", "Parent.OnDisable", "Parent.OnDestroy"));
    EXPECT_FALSE(hParent);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hComponent);
    EXPECT_EQ(hParent.get(), nullptr);
    EXPECT_TRUE(rt().activeScene()->roots().empty());
}

TEST_F(ObjectTest, DestroyingAComponentKeepsItsObject) {
    SceneObject* o = objectWith("O");
    auto* second = o->addComponent<CoreRecorder>();
    // The label tells the two recorders on this object apart in the journal; the first one's
    // entries appear under "O".
    second->label = "Second";
    Handle<CoreRecorder> hFirst(o->getComponent<CoreRecorder>());
    take();

    rt().destroy(hFirst.get());
    EXPECT_EQ(o->getComponent<CoreRecorder>(), second) << "a pending component is skipped";
    frame();
    // The first recorder was pending before its first frame, so it gets no OnStart or update, only
    // OnDisable and OnDestroy after Second's OnLateUpdate.
    EXPECT_THAT(take(), ElementsAre("Second.OnStart", "Second.OnPhysicsStep", "Second.OnUpdate",
                                    "Second.OnLateUpdate", "O.OnDisable", "O.OnDestroy"));
    EXPECT_FALSE(hFirst);
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run if it is
    // empty.
    ASSERT_EQ(o->components().size(), 1u);
    EXPECT_EQ(o->components()[0].get(), second);
}

TEST_F(ObjectTest, DestroyImmediateTakesEffectAtOnce) {
    SceneObject* root = objectWith("Root");
    SceneObject* child = objectWith("Child");
    child->transform().setParent(&root->transform());
    Handle<SceneObject> hChild(child);
    Handle<CoreRecorder> hRootComponent(root->getComponent<CoreRecorder>());
    take();

    rt().destroyImmediate(root);
    EXPECT_THAT(take(),
                ElementsAre("Child.OnDisable", "Child.OnDestroy", "Root.OnDisable", "Root.OnDestroy"));
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hRootComponent);
    // A further frame must find nothing left over: no second OnDestroy and no dispatch to the
    // destroyed recorders.
    frame();
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(ObjectTest, DestructionReachesComponentsInEveryState) {
    // Created and enabled, created but disabled, never created (its object was never active).
    SceneObject* live = objectWith("Live");
    SceneObject* disabled = objectWith("Disabled");
    disabled->getComponent<CoreRecorder>()->setEnabled(false);
    SceneObject* dormant = objectWith("Dormant", false);
    // Dormant becomes the first child and Disabled the second. Dormant adds nothing to the
    // journal, so the expected list goes straight to Disabled and ends with the parent.
    dormant->transform().setParent(&live->transform());
    disabled->transform().setParent(&live->transform());
    take();

    rt().destroyImmediate(live);
    // OnDestroy only where OnCreate ran; OnDisable only where OnEnable ran.
    EXPECT_THAT(take(), ElementsAre("Disabled.OnDestroy", "Live.OnDisable", "Live.OnDestroy"));
}

TEST_F(ObjectTest, ComponentDestroyedBeforeItStartedNeverStarts) {
    SceneObject* a = objectWith("A");
    SceneObject* b = objectWith("B");
    SceneObject* c = objectWith("C");
    rt().destroyImmediate(b);
    rt().destroy(c->getComponent<CoreRecorder>());
    take();
    // Two frames show the timing: C's teardown falls between A's first OnLateUpdate and A's second
    // OnPhysicsStep, and A.OnStart is not repeated in the second frame.
    frame(2);
    EXPECT_THAT(take(),
                ElementsAre("A.OnStart", "A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate", "C.OnDisable",
                            "C.OnDestroy", "A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
    EXPECT_TRUE(a->alive());
}

TEST_F(ObjectTest, ObjectDestroyedDuringAnotherOnStartIsNotStarted) {
    objectWith("A");
    SceneObject* b = objectWith("B");
    objectWith("C");
    // The hook runs inside the callback, after its journal entry is written, so B's teardown is
    // nested right behind A.OnStart. The start pass must survive losing B midway and still reach
    // C.
    coretest::journal().react = [&](CoreRecorder& r, std::string_view cb) {
        if (r.who() == "A" && cb == "OnStart") {
            rt().destroyImmediate(b);
        }
    };
    take();
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnStart", "B.OnDisable", "B.OnDestroy", "C.OnStart", "A.OnPhysicsStep",
                                    "C.OnPhysicsStep", "A.OnUpdate", "C.OnUpdate", "A.OnLateUpdate",
                                    "C.OnLateUpdate"));
}

TEST_F(ObjectTest, DestroyDuringCallbacks) {
    // A runs first and destroys B (later in the order) and itself; neither is dispatched again this frame.
    SceneObject* a = objectWith("A");
    SceneObject* b = objectWith("B");
    SceneObject* c = objectWith("C");
    frame();
    take();
    Handle<SceneObject> hA(a);
    Handle<SceneObject> hB(b);
    coretest::journal().react = [&](CoreRecorder& r, std::string_view cb) {
        if (r.who() == "A" && cb == "OnUpdate") {
            // B is requested before A, and the flush keeps that order: B's teardown comes first
            // although A was created first.
            rt().destroy(b);
            rt().destroy(a);
            EXPECT_TRUE(hB) << "still there until the end of the frame";
        }
        if (r.who() == "C" && cb == "OnDestroy") {
            rt().destroy(c); // destroying more during OnDestroy: handled in the same flush
        }
        // Requests C while the flush is already running. C goes behind A, which was queued
        // earlier, and is still destroyed in this frame. The repeated request from C's own
        // OnDestroy does not produce a second C.OnDestroy.
        if (r.who() == "B" && cb == "OnDestroy") {
            rt().destroy(c);
        }
    };
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnPhysicsStep", "B.OnPhysicsStep", "C.OnPhysicsStep", "A.OnUpdate",
                                    "C.OnUpdate", "C.OnLateUpdate", "B.OnDisable", "B.OnDestroy",
                                    "A.OnDisable", "A.OnDestroy", "C.OnDisable", "C.OnDestroy"));
    EXPECT_FALSE(hA);
    EXPECT_FALSE(hB);
    EXPECT_EQ(rt().findObject("C"), nullptr);
}

TEST_F(ObjectTest, DataAssetsCannotBeDestroyed) {
    auto* asset = rt().assets().add<engine::Material>("Metal");
    Handle<engine::Material> h(asset);
    rt().destroy(asset);
    rt().destroyImmediate(asset);
    // Both calls are refused, and the frame proves that neither left a delayed destruction behind.
    frame();
    EXPECT_TRUE(h);
    EXPECT_FALSE(asset->destroyPending());
    EXPECT_TRUE(log.contains("cannot be destroyed"));
    EXPECT_EQ(rt().assets().findLoaded("Metal"), asset);
}

TEST_F(ObjectTest, HandlesCompareByTarget) {
    SceneObject* a = rt().createObject("A");
    SceneObject* b = rt().createObject("B");
    Handle<SceneObject> ha(a);
    Handle<SceneObject> ha2(a);
    Handle<SceneObject> empty;
    EXPECT_TRUE(ha == ha2);
    EXPECT_FALSE(ha == Handle<SceneObject>(b));
    // A handle also compares directly with a raw pointer.
    EXPECT_TRUE(ha == a);
    EXPECT_FALSE(empty);
    rt().destroyImmediate(a);
    // A handle to a destroyed object equals an empty one.
    EXPECT_TRUE(ha == empty);
    ha2.reset();
    EXPECT_FALSE(ha2);
}

} // namespace
