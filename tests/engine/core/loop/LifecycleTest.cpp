/*
 * Drives objects with recorder components through creation, activation, frames and destruction,
 * and compares the exact order of the callbacks. A recorder writes a line "<who>.<callback>" to a
 * shared journal, and take() hands over the lines gathered since it was last called. Where a test
 * needs something to happen in the middle of a callback, it sets the journal's react function,
 * which runs after the line is written and may change the scene or throw. A call to frame() gives
 * one physics step, one update and one late update.
 */
#include <stdexcept>

#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

using coretest::CoreEarlyRecorder;
using coretest::CoreRecorder;
using coretest::journal;
using engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = coretest::RuntimeTest;

// Creation and enabling happen within addComponent(), while OnStart waits for the next frame,
// where it comes ahead of the physics step. The second frame shows that it is not repeated.
TEST_F(LifecycleTest, AddedToAnActiveObjectStartsOnTheNextFrame) {
    objectWith("A");
    EXPECT_THAT(take(), ElementsAre("A.OnCreate", "A.OnEnable"));
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnStart", "A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
}

TEST_F(LifecycleTest, CreationOnAnInactiveObjectWaitsForActivation) {
    SceneObject* parent = rt().createObject("Parent");
    parent->setActive(false);
    SceneObject* a = rt().createObject("A");
    a->transform().setParent(&parent->transform());
    a->addComponent<CoreRecorder>();
    // The label replaces the object's name in the journal, so the two recorders on the same object
    // can be told apart.
    a->addComponent<CoreRecorder>()->label = "Off";
    // Components are listed in the order they were added, so index 1 is the one labelled "Off".
    a->getComponents<CoreRecorder>()[1]->setEnabled(false);
    frame(2);
    EXPECT_THAT(take(), IsEmpty());

    parent->setActive(true);
    // A disabled component is still created, but not enabled or started.
    EXPECT_THAT(take(), ElementsAre("A.OnCreate", "A.OnEnable", "Off.OnCreate"));
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnStart", "A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
    // OnCreate already ran when the parent became active, so enabling adds only OnEnable now and
    // OnStart in the next frame.
    a->getComponents<CoreRecorder>()[1]->setEnabled(true);
    EXPECT_THAT(take(), ElementsAre("Off.OnEnable"));
    frame();
    EXPECT_THAT(take(), ElementsAre("Off.OnStart", "A.OnPhysicsStep", "Off.OnPhysicsStep", "A.OnUpdate",
                                    "Off.OnUpdate", "A.OnLateUpdate", "Off.OnLateUpdate"));
}

TEST_F(LifecycleTest, EnableDisableAndReactivation) {
    SceneObject* a = objectWith("A");
    auto* rec = a->getComponent<CoreRecorder>();
    frame();
    take();

    rec->setEnabled(false);
    // Setting the same value again is no change, so just one OnDisable is expected for the two
    // calls.
    rec->setEnabled(false);
    EXPECT_THAT(take(), ElementsAre("A.OnDisable"));
    frame();
    EXPECT_THAT(take(), IsEmpty());
    rec->setEnabled(true);
    EXPECT_THAT(take(), ElementsAre("A.OnEnable"));
    // Enabling again does not bring back OnStart, which ran in the first frame.
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));

    a->setActive(false);
    EXPECT_THAT(take(), ElementsAre("A.OnDisable"));
    // The component's own flag is still on here; the answer is false because its object is
    // inactive.
    EXPECT_FALSE(rec->isActiveAndEnabled());
    frame();
    // Disabling on an inactive object and enabling again changes nothing until the object is active.
    rec->setEnabled(false);
    rec->setEnabled(true);
    EXPECT_THAT(take(), IsEmpty());
    a->setActive(true);
    EXPECT_THAT(take(), ElementsAre("A.OnEnable"));
    EXPECT_TRUE(rec->isActiveAndEnabled());
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateOfTheNextFrame) {
    objectWith("A");
    frame();
    take();
    // The reaction stays set for the later frames, so without this flag each update of A would
    // make another B.
    bool spawned = false;
    journal().react = [&](CoreRecorder& r, std::string_view cb) {
        if (r.who() == "A" && cb == "OnUpdate" && !spawned) {
            spawned = true;
            objectWith("B");
        }
    };
    // B is made in the middle of the update. It is created and enabled on the spot, but gets
    // neither OnUpdate nor OnLateUpdate in this frame because it has not started yet.
    frame();
    EXPECT_THAT(take(),
                ElementsAre("A.OnPhysicsStep", "A.OnUpdate", "B.OnCreate", "B.OnEnable", "A.OnLateUpdate"));
    frame();
    EXPECT_THAT(take(), ElementsAre("B.OnStart", "A.OnPhysicsStep", "B.OnPhysicsStep", "A.OnUpdate",
                                    "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate"));
    // Disabled before it started: OnStart waits for the next frame after it is enabled again, and runs once.
    SceneObject* c = objectWith("C");
    // C is disabled before its first frame, so that frame passes without starting it.
    c->getComponent<CoreRecorder>()->setEnabled(false);
    frame();
    // Ends enabled after two changes in between; OnStart must still come once, not once for each
    // time it was enabled.
    c->getComponent<CoreRecorder>()->setEnabled(true);
    c->getComponent<CoreRecorder>()->setEnabled(false);
    c->getComponent<CoreRecorder>()->setEnabled(true);
    // Drops what C and the frame above wrote, leaving only the frame in which C starts.
    take();
    frame();
    EXPECT_THAT(take(), ElementsAre("C.OnStart", "A.OnPhysicsStep", "B.OnPhysicsStep", "C.OnPhysicsStep",
                                    "A.OnUpdate", "B.OnUpdate", "C.OnUpdate", "A.OnLateUpdate",
                                    "B.OnLateUpdate", "C.OnLateUpdate"));
}

TEST_F(LifecycleTest, ExecutionOrderFirstThenCreationOrder) {
    EXPECT_EQ(CoreEarlyRecorder::staticType().executionOrder(), -10);
    EXPECT_EQ(CoreRecorder::staticType().executionOrder(), 0);
    objectWith("N1");
    // E is created second but comes first in every list below, since its order of -10 sorts before
    // the 0 of N1 and N2. Those two have equal orders and keep their order of creation.
    rt().createObject("E")->addComponent<CoreEarlyRecorder>();
    objectWith("N2");
    take();
    frame();
    EXPECT_THAT(take(), ElementsAre("E.OnStart", "N1.OnStart", "N2.OnStart", "E.OnPhysicsStep",
                                    "N1.OnPhysicsStep", "N2.OnPhysicsStep", "E.OnUpdate", "N1.OnUpdate",
                                    "N2.OnUpdate", "E.OnLateUpdate", "N1.OnLateUpdate", "N2.OnLateUpdate"));
    // Enabled again, a component takes its old place rather than the end of the list.
    for (auto* c : rt().findAll<CoreRecorder>()) {
        // The search for CoreRecorder also returns E's component, whose type is derived from it,
        // so three are disabled.
        c->setEnabled(false);
    }
    // Enabled in the reverse of the expected order, so a list that merely appended them would give
    // N2, N1, E and fail.
    for (const char* name : {"N2", "N1", "E"}) {
        rt().findObject(name)->getComponent<CoreRecorder>()->setEnabled(true);
    }
    take();
    frame();
    EXPECT_THAT(take(), ElementsAre("E.OnPhysicsStep", "N1.OnPhysicsStep", "N2.OnPhysicsStep", "E.OnUpdate",
                                    "N1.OnUpdate", "N2.OnUpdate", "E.OnLateUpdate", "N1.OnLateUpdate",
                                    "N2.OnLateUpdate"));
}

TEST_F(LifecycleTest, ChangesDuringADispatchTakeEffectAfterIt) {
    objectWith("A");
    SceneObject* b = objectWith("B");
    SceneObject* c = objectWith("C");
    frame();
    // B has been started by the frame above, so enabling it later needs no OnStart and only the
    // timing of its updates is tested.
    b->getComponent<CoreRecorder>()->setEnabled(false);
    take();
    journal().react = [&](CoreRecorder& r, std::string_view cb) {
        if (r.who() == "A" && cb == "OnUpdate") {
            b->getComponent<CoreRecorder>()->setEnabled(true);  // updated from the next frame on
            c->getComponent<CoreRecorder>()->setEnabled(false); // not updated although it comes later
        }
    };
    frame();
    // B misses the update that was running when it was enabled but joins the late update, which is
    // a separate dispatch begun afterwards. C had its physics step before it was disabled, then
    // gets nothing more.
    EXPECT_THAT(take(), ElementsAre("A.OnPhysicsStep", "C.OnPhysicsStep", "A.OnUpdate", "B.OnEnable",
                                    "C.OnDisable", "A.OnLateUpdate", "B.OnLateUpdate"));
    journal().react = nullptr;
    frame();
    EXPECT_THAT(take(), ElementsAre("A.OnPhysicsStep", "B.OnPhysicsStep", "A.OnUpdate", "B.OnUpdate",
                                    "A.OnLateUpdate", "B.OnLateUpdate"));
}

TEST_F(LifecycleTest, ActivationWalksParentBeforeChild) {
    // P and D are made inactive, so their recorders write nothing yet, while C and G are created
    // and enabled at once as active roots.
    SceneObject* p = objectWith("P", false);
    SceneObject* c = objectWith("C");
    SceneObject* g = objectWith("G");
    SceneObject* d = objectWith("D", false);
    // Moving an active object below an inactive parent disables it at once: C on this line, G on
    // the next. D was not active before its move, so that writes nothing.
    c->transform().setParent(&p->transform());
    g->transform().setParent(&c->transform());
    d->transform().setParent(&p->transform());
    EXPECT_THAT(take(), ElementsAre("C.OnCreate", "C.OnEnable", "G.OnCreate", "G.OnEnable", "C.OnDisable",
                                    "G.OnDisable"));

    // C and G were created earlier as roots and get only OnEnable, whereas P is new to activation
    // and gets OnCreate too. D stays silent because its own flag is still off.
    p->setActive(true);
    EXPECT_THAT(take(), ElementsAre("P.OnCreate", "P.OnEnable", "C.OnEnable", "G.OnEnable"));
    p->setActive(false);
    EXPECT_THAT(take(), ElementsAre("P.OnDisable", "C.OnDisable", "G.OnDisable"));
    d->setActive(true);
    EXPECT_THAT(take(), IsEmpty()) << "still below an inactive parent";
    // D comes last because the walk finishes C and everything below it before going on to the next
    // child of P.
    p->setActive(true);
    EXPECT_THAT(take(), ElementsAre("P.OnEnable", "C.OnEnable", "G.OnEnable", "D.OnCreate", "D.OnEnable"));
}

TEST_F(LifecycleTest, HierarchyChangesDuringActivationDoNotDisturbTheWalk) {
    SceneObject* p = objectWith("P", false);
    SceneObject* c = objectWith("C", false);
    SceneObject* g = objectWith("G", false);
    c->transform().setParent(&p->transform());
    g->transform().setParent(&c->transform());
    // Sets only the flags of C and G; P above them is inactive, so no callback runs until P is
    // activated below.
    c->setActive(true);
    g->setActive(true);
    EXPECT_THAT(take(), IsEmpty());
    // Changes the tree just after P is enabled, while its children are still to be visited. The
    // walk must neither lose C, which has left P, nor enable G, which was switched off, nor visit
    // N a second time.
    journal().react = [&](CoreRecorder& r, std::string_view cb) {
        if (r.who() == "P" && cb == "OnEnable") {
            c->transform().setParent(nullptr); // still active as a root
            g->setActive(false);               // no longer active when the walk reaches it
            SceneObject* n = objectWith("N");  // a new child: created once, when added
            n->transform().setParent(&p->transform());
        }
    };
    p->setActive(true);
    // N is created and enabled as a root inside the reaction, so its lines come before C's, and
    // moving it below the active P adds none. C still gets its callbacks from the walk, and G has
    // no lines at all.
    EXPECT_THAT(take(), ElementsAre("P.OnCreate", "P.OnEnable", "N.OnCreate", "N.OnEnable", "C.OnCreate",
                                    "C.OnEnable"));
}

TEST_F(LifecycleTest, DestructionGoesChildrenFirstThenComponentsInOrder) {
    SceneObject* p = objectWith("P");
    // P carries two recorders, labelled so that their order within one object can be seen.
    p->getComponent<CoreRecorder>()->label = "P1";
    p->addComponent<CoreRecorder>()->label = "P2";
    SceneObject* c = objectWith("C");
    SceneObject* g = objectWith("G");
    SceneObject* d = objectWith("D");
    c->transform().setParent(&p->transform());
    g->transform().setParent(&c->transform());
    d->transform().setParent(&p->transform());
    frame();
    take();
    // Only P is named; the objects below it go with it when the frame carries out the destruction.
    rt().destroy(p);
    frame();
    // G goes before its parent C, then D, and P comes last. A component gets its OnDisable and
    // OnDestroy together before the next one's turn, so P1 is finished before P2 is disabled.
    EXPECT_THAT(take(),
                ElementsAre("G.OnDisable", "G.OnDestroy", "C.OnDisable", "C.OnDestroy", "D.OnDisable",
                            "D.OnDestroy", "P1.OnDisable", "P1.OnDestroy", "P2.OnDisable", "P2.OnDestroy"));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndChangesNothingElse) {
    // Every callback once, on A and B.
    auto scenario = [this] {
        // The old runtime must be gone before take() is called, so that lines from its teardown do
        // not end up in the new run.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        take();
        SceneObject* a = objectWith("A");
        SceneObject* b = objectWith("B");
        frame();
        // Adds a second OnDisable and OnEnable for A, so these two are also tested outside
        // creation and destruction.
        a->getComponent<CoreRecorder>()->setEnabled(false);
        a->getComponent<CoreRecorder>()->setEnabled(true);
        rt().notifyFocus(true);
        rt().notifyQuit();
        rt().destroy(a);
        rt().destroy(b);
        frame();
        return take();
    };
    const std::vector<std::string> expected = scenario();
    // A gives 12 lines: six up to its first late update, two for being switched off and on, two
    // for focus and quit, and two for its end. B is not switched and gives 10. The last frame adds
    // no updates, as both are already marked for destruction.
    ASSERT_EQ(expected.size(), 22u);

    for (const char* callback : {"OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate",
                                 "OnLateUpdate", "OnDisable", "OnDestroy", "OnFocus(true)", "OnQuit"}) {
        // The errors are counted for each callback on its own, so those of the previous round have
        // to go first.
        log.clear();
        journal().react = [callback](CoreRecorder& r, std::string_view cb) {
            if (r.who() == "A" && cb == callback) {
                throw std::runtime_error("boom");
            }
        };
        // The journal line is written before the reaction throws, so the run must give the same
        // list as the one without exceptions. A missing line would mean that the exception stopped
        // a later callback of A or B.
        EXPECT_EQ(scenario(), expected) << callback;
        std::string name(callback);
        // The journal writes the argument and the log does not, so "OnFocus(true)" is cut to
        // "OnFocus". A name without a bracket stays whole, because find() then returns npos and
        // substr() takes everything.
        name = name.substr(0, name.find('('));
        EXPECT_TRUE(log.contains(name + ": CoreRecorder on 'A' threw: boom")) << callback;
        // A is enabled and disabled twice, every other callback runs once.
        const bool twice = name == "OnEnable" || name == "OnDisable";
        EXPECT_EQ(log.count(engine::LogLevel::Error), twice ? 2u : 1u) << callback;
    }
}

class LateOnlyComponent : public engine::Component {
    ENGINE_TYPE_INLINE(LateOnlyComponent, engine::Component)

public:
    void OnLateUpdate() override {}
    // OnStart is overridden as well, yet the expected mask holds only LateUpdate: starting is not
    // one of the per-frame callbacks the mask records.
    void OnStart() override {}
};

class PhysicsOnlyComponent : public engine::Component {
    ENGINE_TYPE_INLINE(PhysicsOnlyComponent, engine::Component)

public:
    void OnPhysicsStep() override {}
};

// Overrides nothing, so its mask is expected to be 0.
class PlainComponent : public engine::Component {
    ENGINE_TYPE_INLINE(PlainComponent, engine::Component)
};

TEST(LifecycleTypes, OnlyOverriddenPerFrameCallbacksAreDispatched) {
    namespace cb = engine::Callback;
    struct Case {
        const engine::TypeInfo& type;
        uint32_t callbacks;
    };
    const Case cases[] = {
        {CoreRecorder::staticType(), cb::Update | cb::LateUpdate | cb::PhysicsStep},
        {CoreEarlyRecorder::staticType(),
         cb::Update | cb::LateUpdate | cb::PhysicsStep}, // inherited overrides
        {LateOnlyComponent::staticType(), cb::LateUpdate},
        {PhysicsOnlyComponent::staticType(), cb::PhysicsStep},
        {PlainComponent::staticType(), 0},
    };
    for (const Case& c : cases) {
        // The type's name is added to the message because the masks alone would not tell which
        // case failed.
        EXPECT_EQ(c.type.callbacks(), c.callbacks) << c.type.name();
    }
}

TEST_F(LifecycleTest, FocusAndQuitReachEveryCreatedComponentOfActiveObjects) {
    objectWith("A");
    // A disabled component was still created, so B is told about focus and quit like A.
    objectWith("B")->getComponent<CoreRecorder>()->setEnabled(false);
    // The recorder on this object is not created, as the object is inactive from the start. The
    // one on the next line is created first and then left out because its object is switched off.
    objectWith("Never", false);
    objectWith("Deactivated")->setActive(false);
    take();
    rt().notifyFocus(false);
    rt().notifyQuit();
    // The two notifications are separate passes: both components hear of the focus before either
    // hears of the quit.
    EXPECT_THAT(take(), ElementsAre("A.OnFocus(false)", "B.OnFocus(false)", "A.OnQuit", "B.OnQuit"));
}

} // namespace
