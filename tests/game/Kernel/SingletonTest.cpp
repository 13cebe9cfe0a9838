/*
 * Checks how Singleton finds, creates, remembers and forgets the instance of a type. Instance()
 * looks for an active placed component, in the loaded scenes before the kept-alive one, and makes
 * a kept-alive object when there is none. The answer is then reused, even if another instance is
 * placed later, until the instance is destroyed or Init or resetAll makes the type forget it. The
 * tests tell the cases apart by comparing pointers and counting root objects.
 */
#include "game/Kernel/Singleton.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/SingletonRegistry.h"

namespace {

class SingletonProbe : public Kernel::Singleton<SingletonProbe> {
    ENGINE_TYPE_INLINE(SingletonProbe, Kernel::Singleton<SingletonProbe>)
};

class OtherProbe : public Kernel::Singleton<OtherProbe> {
    ENGINE_TYPE_INLINE(OtherProbe, Kernel::Singleton<OtherProbe>)
};

// Asks for its own instance while it is being created on demand.
class EagerProbe : public Kernel::Singleton<EagerProbe> {
    ENGINE_TYPE_INLINE(EagerProbe, Kernel::Singleton<EagerProbe>)

public:
    // Runs while the outer Instance() call is still making the object, so the inner call must
    // already find this component. If it did not, it would set about making another.
    void OnCreate() override { self = Instance(); }
    EagerProbe* self = nullptr;
};

class SingletonTest : public ::testing::Test {
protected:
    // What a type remembers is not part of the fixture and can date from an earlier test's
    // runtime, so it is dropped before the first access.
    SingletonTest() { Kernel::SingletonRegistry::resetAll(); }

    // Every object of the run: the loaded scenes' roots and the kept-alive ones.
    std::vector<engine::SceneObject*> roots() const {
        std::vector<engine::SceneObject*> all;
        for (size_t i = 0; i < runtime->loadedSceneCount(); ++i) {
            const auto& r = runtime->loadedScene(i)->roots();
            all.insert(all.end(), r.begin(), r.end());
        }
        const auto& kept = runtime->keptAliveScene()->roots();
        all.insert(all.end(), kept.begin(), kept.end());
        return all;
    }

    template <class T> T* placed(const char* name, bool active = true) {
        engine::SceneObject* o = runtime->createObject(name);
        // Deactivated before the component is added, so a hidden probe is never on an active
        // object.
        o->setActive(active);
        return o->addComponent<T>();
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

TEST_F(SingletonTest, APlacedInstanceIsFoundAndNothingIsCreated) {
    placed<SingletonProbe>("Hidden", false); // inactive objects are not found
    auto* probe = placed<SingletonProbe>("Placed");
    // Two objects at this point, the hidden and the placed one; creating an instance would make it
    // three.
    const size_t before = roots().size();
    EXPECT_EQ(SingletonProbe::Instance(), probe);
    EXPECT_EQ(SingletonProbe::Instance(), probe);
    EXPECT_EQ(roots().size(), before);
    EXPECT_TRUE(runtime->keptAliveScene()->roots().empty()); // a found instance lives with its scene
}

TEST_F(SingletonTest, WithoutOneExactlyOneKeptAliveObjectIsMade) {
    SingletonProbe* first = SingletonProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SingletonProbe::Instance(), first);
    ASSERT_EQ(roots().size(), 1u);
    const auto& kept = runtime->keptAliveScene()->roots();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->name(), "SingletonProbe (Singleton)");
    EXPECT_EQ(kept[0]->getComponent<SingletonProbe>(), first);
}

TEST_F(SingletonTest, AnInstanceAskingForItselfOnCreationMakesNoSecond) {
    EagerProbe* probe = EagerProbe::Instance();
    EXPECT_EQ(probe->self, probe);
    EXPECT_EQ(roots().size(), 1u);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedTheNextAccessLooksAgain) {
    struct Case {
        bool anotherPlaced;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.anotherPlaced ? "another placed" : "none left");
        Kernel::SingletonRegistry::resetAll();
        SingletonProbe* gone = SingletonProbe::Instance();
        // Copied now because gone must not be dereferenced once the step has destroyed it. Ids are
        // compared instead of pointers since a new object could reuse the old address.
        const int goneId = gone->instanceId();
        // Placed only after gone is already the known instance, so it can take over only once gone
        // is destroyed.
        SingletonProbe* other = c.anotherPlaced ? placed<SingletonProbe>("Spare") : nullptr;
        runtime->destroy(&gone->sceneObject());
        runtime->step(); // destruction takes effect at the end of the frame

        SingletonProbe* next = SingletonProbe::Instance();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next->instanceId(), goneId);
        if (other) {
            EXPECT_EQ(next, other);
        } else {
            EXPECT_EQ(next->sceneObject().name(), "SingletonProbe (Singleton)");
        }
        // Without this the next pass would start by finding Spare instead of making an instance of
        // its own.
        runtime->destroy(&next->sceneObject());
        runtime->step();
    }
}

TEST_F(SingletonTest, ResetMakesEveryUsedTypeForget) {
    // Both instances made on demand, then placed ones appear: the known instances are still used...
    SingletonProbe* madeProbe = SingletonProbe::Instance();
    OtherProbe* madeOther = OtherProbe::Instance();
    auto* placedProbe = placed<SingletonProbe>("PlacedProbe");
    auto* placedOther = placed<OtherProbe>("PlacedOther");
    EXPECT_EQ(SingletonProbe::Instance(), madeProbe);
    EXPECT_EQ(OtherProbe::Instance(), madeOther);

    // ...until start-up's reset: loaded scenes are searched before the kept-alive one.
    Kernel::SingletonRegistry::resetAll();
    EXPECT_EQ(SingletonProbe::Instance(), placedProbe);
    EXPECT_EQ(OtherProbe::Instance(), placedOther);
    EXPECT_EQ(runtime->keptAliveScene()->roots().size(), 2u); // forgetting destroys nothing
}

TEST_F(SingletonTest, InitForgetsOneTypeOnly) {
    SingletonProbe* madeProbe = SingletonProbe::Instance();
    OtherProbe* madeOther = OtherProbe::Instance();
    auto* placedProbe = placed<SingletonProbe>("PlacedProbe");
    placed<OtherProbe>("PlacedOther");
    SingletonProbe::Init();
    EXPECT_EQ(SingletonProbe::Instance(), placedProbe);
    EXPECT_NE(SingletonProbe::Instance(), madeProbe);
    // PlacedOther is in a loaded scene and would be found first if Init had made this type forget
    // as well.
    EXPECT_EQ(OtherProbe::Instance(), madeOther);
}

} // namespace
