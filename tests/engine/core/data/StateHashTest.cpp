#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/data/StateHash.h"
#include "engine/core/objects/DataAsset.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

// Members of every sort a table holds; the hash must see each of them.
class HashedBody : public engine::Component {
    ENGINE_TYPE_INLINE(HashedBody, engine::Component)

public:
    float mass = 1;           // a setting
    int32_t saved = 0;        // written to models only
    int32_t found = 0;        // read-only stored field
    glm::vec3 velocity{0.0f}; // what a simulation moves: seen only through a getter
    float drag = 0;           // behind a getter and a setter

    const glm::vec3& currentVelocity() const { return velocity; }
    float getDrag() const { return drag; }
    void setDrag(float d) { drag = d; }

    static void describe(engine::TypeBuilder<HashedBody>& t) {
        t.field("mass", &HashedBody::mass)
            .field("saved", &HashedBody::saved, engine::FieldFlag::SaveMe)
            .field("found", &HashedBody::found, engine::FieldFlag::ReadOnly)
            .property("velocity", &HashedBody::currentVelocity)
            .property("drag", &HashedBody::getDrag, &HashedBody::setDrag);
    }
};

// Points at another object, as components wire themselves in scenes.
class HashedLink : public engine::Component {
    ENGINE_TYPE_INLINE(HashedLink, engine::Component)

public:
    engine::Handle<engine::SceneObject> target;

    static void describe(engine::TypeBuilder<HashedLink>& t) { t.field("target", &HashedLink::target); }
};

// A model the game changes while it runs.
class HashedModel : public engine::DataAsset {
    ENGINE_TYPE_INLINE(HashedModel, engine::DataAsset)

public:
    int32_t money = 0;

    static void describe(engine::TypeBuilder<HashedModel>& t) { t.field("money", &HashedModel::money); }
};

// A runtime of its own (one at a time) with a ball under a parent, a link to the ball, and a model; `clutter`
// objects made and destroyed first move every later object to other ids and addresses.
uint64_t hashOfLinkedScene(int clutter, const char* linkedName = "Ball") {
    engine::Runtime runtime;
    std::vector<std::unique_ptr<char[]>> heap; // other addresses for what follows
    for (int i = 0; i < clutter; ++i) {
        heap.push_back(std::make_unique<char[]>(64 * static_cast<size_t>(i + 1)));
        runtime.destroyImmediate(runtime.createObject("Clutter"));
    }
    engine::SceneObject* parent = runtime.createObject("Parent");
    engine::SceneObject* ball = runtime.createObject("Ball");
    ball->transform().setParent(&parent->transform());
    runtime.createObject(linkedName); // a root of the same name as the ball when asked
    runtime.createObject("Link")->addComponent<HashedLink>()->target =
        engine::Handle<engine::SceneObject>(ball);
    runtime.assets().add<HashedModel>("Wallet")->money = 5;
    return engine::StateHash::of(runtime);
}

using StateHashTest = coretest::RuntimeTest;

TEST_F(StateHashTest, ItIsPrintedAsSixteenHexDigits) {
    EXPECT_EQ(engine::StateHash::hex(0), "0000000000000000");
    EXPECT_EQ(engine::StateHash::hex(0xcbf29ce484222325ULL), "cbf29ce484222325");
    EXPECT_EQ(engine::StateHash::hex(~0ULL), "ffffffffffffffff");
}

TEST(StateHash, AddressesAndInstanceIdsDoNotCountAReferencesPathDoes) {
    const uint64_t first = hashOfLinkedScene(0);
    EXPECT_EQ(hashOfLinkedScene(50), first) << "two runtimes, other ids and addresses, the same state";
    // Another object of the same name, at another place in the hierarchy, is another target.
    EXPECT_NE(hashOfLinkedScene(0, "Other"), first);
}

TEST_F(StateHashTest, WorldPoseScaleAndTheGamesModelsAreSeen) {
    engine::SceneObject* parent = rt().createObject("Parent");
    engine::SceneObject* child = rt().createObject("Child");
    child->transform().setParent(&parent->transform());
    auto* model = rt().assets().add<HashedModel>("Wallet");
    const uint64_t before = engine::StateHash::of(rt());
    const struct {
        const char* change;
        std::function<void(bool)> apply; // true: change it, false: put it back
    } cases[] = {
        {"one millimetre",
         [&](bool on) { child->transform().setLocalPosition(glm::vec3(0.0f, 0.0f, on ? 1e-3f : 0.0f)); }},
        {"the parent moves the child's world position",
         [&](bool on) { parent->transform().setLocalPosition(glm::vec3(on ? 2.0f : 0.0f, 0.0f, 0.0f)); }},
        {"rotation",
         [&](bool on) {
             child->transform().setLocalRotation(on ? glm::angleAxis(0.001f, glm::vec3(0, 1, 0))
                                                    : glm::quat(1, 0, 0, 0));
         }},
        {"scale", [&](bool on) { child->transform().setLocalScale(glm::vec3(on ? 1.001f : 1.0f)); }},
        {"active flag", [&](bool on) { child->setActive(!on); }},
        {"a model's field", [&](bool on) { model->money = on ? 1 : 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(true);
        EXPECT_NE(engine::StateHash::of(rt()), before);
        c.apply(false);
        EXPECT_EQ(engine::StateHash::of(rt()), before);
    }
}

TEST_F(StateHashTest, EveryMemberWithAGetterIsHashedReadOnlyPropertiesIncluded) {
    auto* body = rt().createObject("Ball")->addComponent<HashedBody>();
    const uint64_t before = engine::StateHash::of(rt());
    EXPECT_EQ(engine::StateHash::of(rt()), before) << "reading is repeatable";
    const struct {
        const char* member;
        std::function<void(HashedBody&, bool)> change; // true: change it, false: put it back
    } cases[] = {
        {"setting", [](HashedBody& b, bool on) { b.mass = on ? 2.0f : 1.0f; }},
        {"saved only", [](HashedBody& b, bool on) { b.saved = on ? 1 : 0; }},
        {"read-only field", [](HashedBody& b, bool on) { b.found = on ? 1 : 0; }},
        {"read-only property",
         [](HashedBody& b, bool on) { b.velocity = on ? glm::vec3(0, 0, 1e-3f) : glm::vec3(0); }},
        {"property", [](HashedBody& b, bool on) { b.drag = on ? 0.5f : 0.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        c.change(*body, true);
        EXPECT_NE(engine::StateHash::of(rt()), before);
        c.change(*body, false);
        EXPECT_EQ(engine::StateHash::of(rt()), before);
    }
}

} // namespace
