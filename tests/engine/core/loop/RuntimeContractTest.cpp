#include <stdexcept>
#include <string>

#include "engine/core/loop/SceneOperation.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/ContractDeath.h"
#include "support/CoreFixture.h"

namespace {

using coretest::CoreRecorder;
using coretest::journal;
using engine::SceneObject;
using ::testing::ElementsAre;

using RuntimeGuardTest = coretest::RuntimeTest;

// A scene-operation callback that throws is game code like any other: logged, and the frame goes on to
// its end (update, end-of-frame routines, destruction) and leaves the runtime out of the frame.
TEST_F(RuntimeGuardTest, AThrowingSceneOperationCallbackDoesNotCutTheFrameShort) {
    scenes({{"scenes/A.json", R"({"objects": [{"name": "A"}]})"}});
    SceneObject* doomed = objectWith("Doomed");
    rt().destroy(doomed);
    engine::Handle<SceneObject> handle(doomed);
    take();
    bool laterCallbackRan = false;
    auto op = rt().loadSceneAsync(0);
    op->onCompleted([](engine::SceneOperation&) { throw std::runtime_error("no level script"); });
    op->onCompleted([&](engine::SceneOperation&) { laterCallbackRan = true; });
    objectWith("Steady");
    take();

    frame();
    EXPECT_THAT(take(), ElementsAre("Steady.OnStart", "Steady.OnPhysicsStep", "Steady.OnUpdate",
                                    "Steady.OnLateUpdate", "Doomed.OnDisable", "Doomed.OnDestroy"));
    EXPECT_TRUE(laterCallbackRan);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(rt().inFrame());
    EXPECT_TRUE(log.contains("Scene operation threw: no level script"));
    frame();
    EXPECT_THAT(take(), ElementsAre("Steady.OnPhysicsStep", "Steady.OnUpdate", "Steady.OnLateUpdate"));
}

// Destroys its own object at once from its update: the callback would go on in freed memory.
class SelfDestroyer : public engine::Component {
    ENGINE_TYPE_INLINE(SelfDestroyer, engine::Component)

public:
    enum class From { Update, UpdateOfComponent, Routine };
    From from = From::Update;
    void OnUpdate() override {
        if (from == From::Routine) {
            startRoutine(destroyLater());
        } else {
            runtime().destroyImmediate(from == From::Update ? static_cast<engine::Object*>(&sceneObject())
                                                            : this);
        }
    }
    engine::Routine destroyLater() {
        co_await engine::wait::Frame{};
        runtime().destroyImmediate(&sceneObject());
    }
};

TEST_F(RuntimeGuardTest, ContractsAtTheRuntimesEntries) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Handle<SceneObject> empty;
    EXPECT_CONTRACT_DEATH(empty->name(), "Contract: an empty handle is dereferenced");
    EXPECT_CONTRACT_DEATH((void)*empty, "Contract: an empty handle is dereferenced");
    EXPECT_CONTRACT_DEATH(rt().loadedScene(rt().loadedSceneCount()),
                          "Contract: loaded-scene index out of range");
}

TEST_F(RuntimeGuardTest, DestroyImmediateFromTheObjectsOwnCallbackIsAContractFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using From = SelfDestroyer::From;
    for (From from : {From::Update, From::UpdateOfComponent, From::Routine}) {
        SceneObject* o = rt().createObject("Destroyer");
        o->addComponent<SelfDestroyer>()->from = from;
        SCOPED_TRACE(static_cast<int>(from));
        EXPECT_CONTRACT_DEATH(frame(2),
                              "Contract: destroyImmediate called from a callback of the object it destroys");
        rt().destroyImmediate(o); // from outside any callback: fine
    }
}

// Unloading or destroying a big hierarchy takes each object out of its list once, not one erase each.
TEST_F(RuntimeGuardTest, UnloadingAndDestroyingStayLinearInTheNumberOfObjects) {
    constexpr int count = 2000;
    scenes({{"scenes/Flat.json", R"({"objects": []})"}});
    engine::Scene* flat = rt().loadScene(0);
    ASSERT_NE(flat, nullptr);
    SceneObject* parent = rt().createObject("Parent", flat);
    for (int i = 0; i < count; ++i) {
        rt().createObject("Root", flat)->addComponent<CoreRecorder>();
        rt().createObject("Child", flat)->transform().setParent(&parent->transform());
    }
    const uint64_t before = rt().hierarchyListScans();
    rt().destroyImmediate(parent);
    // The parent leaves the scene's root list (count + 1 entries); its children are never erased singly.
    EXPECT_LE(rt().hierarchyListScans() - before, uint64_t{count} + 1);

    rt().unloadSceneAsync(flat);
    frame();
    EXPECT_EQ(rt().loadedSceneCount(), 0u);
    EXPECT_LE(rt().hierarchyListScans() - before, uint64_t{count} + 1);
}

} // namespace
