#include <functional>
#include <string>

#include "engine/core/data/StateHash.h"
#include "support/CoreFixture.h"

namespace {

// Members of every sort a table holds; the hash must see each of them.
class HashedBody : public engine::Component {
    ENGINE_TYPE(HashedBody, engine::Component)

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

using StateHashTest = coretest::RuntimeTest;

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
