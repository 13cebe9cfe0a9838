/*
 * Registers small frame systems with a runtime and checks when they are called, in which order
 * they are destroyed, and which components they are told about. Probes and components write lines
 * to a shared journal; take() hands these over, so a test calls it first to drop the lines its
 * setup produced. Systems that act as layers name the callbacks they care about and keep a list of
 * components, which the runtime's live and not-live calls keep up to date.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/loop/FrameSystem.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/ContractDeath.h"
#include "support/CoreFixture.h"

namespace {

using coretest::CoreRecorder;
using coretest::journal;
using engine::Component;
using engine::FramePhase;
using engine::FramePhases;
using engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The switch has no default; a value that matches no case ends at the "?" below.
const char* phaseName(FramePhase phase) {
    switch (phase) {
    case FramePhase::Input:
        return "Input";
    case FramePhase::PhysicsSimulate:
        return "PhysicsSimulate";
    case FramePhase::PhysicsContacts:
        return "PhysicsContacts";
    case FramePhase::Tweens:
        return "Tweens";
    case FramePhase::Animation:
        return "Animation";
    case FramePhase::Render:
        return "Render";
    }
    return "?";
}

// Writes "<name>.<phase>" for every phase it is called at, and "<name>.destroyed" when it goes.
class PhaseProbe : public engine::FrameSystem {
public:
    // addSystem() passes the runtime first and its own arguments after it, so a system's
    // constructor must take the runtime even when it has no use for it.
    PhaseProbe(engine::Runtime& /*runtime*/, std::string name, FramePhases served)
        : name_(std::move(name)), served_(served) {}
    // Writes to the journal while the runtime is being torn down, so the journal has to outlive
    // the runtime.
    ~PhaseProbe() override { journal().entries.push_back(name_ + ".destroyed"); }
    FramePhases phases() const override { return served_; }
    void onPhase(FramePhase phase) override { journal().entries.push_back(name_ + "." + phaseName(phase)); }

private:
    std::string name_;
    // May be empty; the test on the order of destruction uses such probes, as it needs only their
    // last line.
    FramePhases served_;
};
// Distinct types: a runtime holds one system of each type.
class FirstProbe : public PhaseProbe {
    using PhaseProbe::PhaseProbe;
};
class SecondProbe : public PhaseProbe {
    using PhaseProbe::PhaseProbe;
};
// Used only as a type to look up; no test creates one.
class NeverRegistered : public engine::FrameSystem {
public:
    explicit NeverRegistered(engine::Runtime&) {}
};

using FrameSystemTest = coretest::RuntimeTest;

TEST_F(FrameSystemTest, SystemsRunOnlyAtTheirPhasesInRegistrationOrder) {
    // Render is named before Input here, yet Input is journaled first: the frame decides the order
    // of phases, not the set. Within one phase the order of registration counts, so "first"
    // precedes "second" at Input.
    rt().addSystem<FirstProbe>("first", FramePhases{FramePhase::Render, FramePhase::Input});
    rt().addSystem<SecondProbe>("second", FramePhases{FramePhase::Input, FramePhase::PhysicsContacts});
    frame();
    EXPECT_THAT(take(), ElementsAre("first.Input", "second.Input", "second.PhysicsContacts", "first.Render"));
    EXPECT_EQ(rt().systemCount(), 2u);
}

TEST_F(FrameSystemTest, SystemsGoInReverseOrderAfterTheScenes) {
    rt().addSystem<FirstProbe>("first", FramePhases{});
    rt().addSystem<SecondProbe>("second", FramePhases{});
    objectWith("A");
    // Drops the lines for A being created and enabled, so only the teardown is compared.
    take();
    runtime.reset();
    EXPECT_THAT(take(), ElementsAre("A.OnDisable", "A.OnDestroy", "second.destroyed", "first.destroyed"));
    // Leaves the fixture with a runtime again, as the one it came with was destroyed above.
    runtime = std::make_unique<engine::Runtime>();
}

TEST_F(FrameSystemTest, FindingIsAQueryAndUsingAnUnregisteredSystemIsAContractFailure) {
    // findSystem() answers null for a type that is absent, whereas system() treats the same case
    // as a broken contract and ends the program.
    EXPECT_EQ(rt().findSystem<NeverRegistered>(), nullptr);
    // In this style the child process runs the test binary again from the start instead of going
    // on from a plain fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_CONTRACT_DEATH(rt().system<NeverRegistered>(),
                          "Contract: a frame system is used that the program did not register");
    rt().addSystem<FirstProbe>("first", FramePhases{});
    // The type decides what counts as a duplicate: another name, "again", makes no difference.
    EXPECT_CONTRACT_DEATH(rt().addSystem<FirstProbe>("again", FramePhases{}),
                          "Contract: a frame system is registered twice");
}

// ---- callbacks with arguments: a layer keeps its own list of the components that declare them

class TriggerListener : public Component {
    ENGINE_TYPE_INLINE(TriggerListener, Component)

public:
    // The body can be empty, as overriding the callback is enough to set its bit in the type's
    // mask.
    void OnTriggerBegin(engine::Collider& /*other*/) override {}
};

class ContactListener : public Component {
    ENGINE_TYPE_INLINE(ContactListener, Component)

public:
    void OnContactStay(const engine::Contact&) override {}
    // The line is written before the throw, so the journal shows that the faulty component was
    // reached.
    void OnIKPass(int layer) override {
        journal().entries.push_back(sceneObject().name() + ".OnIKPass(" + std::to_string(layer) + ")");
        if (sceneObject().name() == "Faulty") {
            throw std::runtime_error("bad pose");
        }
    }
};

// Like a physics layer: the trigger listeners it has been told about, in the order they became live.
class TriggerLayer : public engine::FrameSystem {
public:
    explicit TriggerLayer(engine::Runtime&) {}
    uint32_t listensFor() const override { return engine::Callback::TriggerBegin; }
    void onComponentLive(Component& c) override { listeners.push_back(&c); }
    // The list holds plain pointers it does not own, so an entry has to leave as soon as its
    // component is no longer live.
    void onComponentNotLive(Component& c) override { std::erase(listeners, &c); }
    std::vector<Component*> listeners;
};

// Like an animation layer: calls OnIKPass(layer) on the enabled ones of its listeners.
class PoseLayer : public engine::FrameSystem {
public:
    explicit PoseLayer(engine::Runtime&) {}
    uint32_t listensFor() const override { return engine::Callback::IKPass; }
    void onComponentLive(Component& c) override { listeners.push_back(&c); }
    void onComponentNotLive(Component& c) override { std::erase(listeners, &c); }
    // The list also holds disabled components, because disabling does not end being live, so the
    // enabled ones are picked out at each pass. Calling through notify() rather than directly
    // keeps an exception in one listener from ending the loop; the name passed along appears in
    // the log message.
    void pass(int layer) {
        for (Component* c : listeners) {
            if (c->isActiveAndEnabled()) {
                c->notify("OnIKPass", &Component::OnIKPass, layer);
            }
        }
    }
    std::vector<Component*> listeners;
};

TEST(CallbackMask, ArgumentCallbacksAreFoundLikeTheFrameOnes) {
    using namespace engine::Callback;
    // The masks are compared as a whole, so a bit too many fails as well as one missing.
    // CoreRecorder also records OnCreate and OnEnable, but these have no bit here.
    EXPECT_EQ(TriggerListener::staticType().callbacks(), TriggerBegin);
    EXPECT_EQ(ContactListener::staticType().callbacks(), ContactStay | IKPass);
    EXPECT_EQ(CoreRecorder::staticType().callbacks(), Update | LateUpdate | PhysicsStep);
}

TEST_F(FrameSystemTest, ALayerHearsOnlyOfLiveComponentsThatDeclareItsCallbacks) {
    auto& layer = rt().addSystem<TriggerLayer>();
    SceneObject* a = rt().createObject("A");
    auto* listener = a->addComponent<TriggerListener>();
    a->addComponent<ContactListener>();
    a->addComponent<CoreRecorder>();
    // The other two components on A declare none of the callbacks this layer asked for, so it is
    // not told about them.
    EXPECT_THAT(layer.listeners, ElementsAre(listener));

    // Trigger notifications reach disabled components too: disabling changes nothing.
    listener->setEnabled(false);
    EXPECT_THAT(layer.listeners, ElementsAre(listener));
    // Unlike disabling the component, deactivating its object takes it off the list; activation
    // puts it back.
    a->setActive(false);
    EXPECT_THAT(layer.listeners, IsEmpty());
    a->setActive(true);
    EXPECT_THAT(layer.listeners, ElementsAre(listener));

    // Created on an inactive object: live once the object is.
    SceneObject* b = rt().createObject("B");
    b->setActive(false);
    auto* later = b->addComponent<TriggerListener>();
    EXPECT_THAT(layer.listeners, ElementsAre(listener));
    b->setActive(true);
    EXPECT_THAT(layer.listeners, ElementsAre(listener, later));

    // The destruction is carried out by the frame, after which only the listener on B is left.
    rt().destroy(a);
    frame();
    EXPECT_THAT(layer.listeners, ElementsAre(later));
}

TEST_F(FrameSystemTest, GuardedDispatchWithArgumentsLogsAThrowAndSkipsPendingDestruction) {
    auto& layer = rt().addSystem<PoseLayer>();
    rt().createObject("Faulty")->addComponent<ContactListener>();
    rt().createObject("Fine")->addComponent<ContactListener>();
    SceneObject* gone = rt().createObject("Gone");
    gone->addComponent<ContactListener>();
    // No frame runs before the pass, so this object is only marked for destruction, and that must
    // be enough to keep its listener from being called.
    rt().destroy(gone);
    take();

    layer.pass(2);
    // Faulty comes first and throws, and Fine is still called after it.
    EXPECT_THAT(take(), ElementsAre("Faulty.OnIKPass(2)", "Fine.OnIKPass(2)"));
    EXPECT_TRUE(log.contains("OnIKPass: ContactListener on 'Faulty' threw: bad pose"));
}

} // namespace
