/*
 * Checks that GuardedCall::run returns true when the function it calls finishes, and turns a throw
 * into a false return and one Error line instead of letting it escape. That line is made of the
 * caller's label, the owner if there is one, and the exception's text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/base/Log.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

using namespace engine;

namespace {

class Thrower : public Component {
    ENGINE_TYPE_INLINE(Thrower, Component)
};

} // namespace

using GuardedCallTest = coretest::RuntimeTest;

// Columns: what is thrown, the owner, the expected log line.
TEST_F(GuardedCallTest, LogsWhatWasThrownWithItsOwnerAndGoesOn) {
    SceneObject* object = rt().createObject("Crate");
    auto* thrower = object->addComponent<Thrower>();
    struct Case {
        // All rows pass a plain Object pointer, so the different wording for a component and a
        // scene object depends on what the object is at run time.
        const Object* who;
        bool standard;
        const char* expected;
    } cases[] = {
        {thrower, true, "OnUpdate: Thrower on 'Crate' threw: boom"},
        {object, true, "Event: 'Crate' threw: boom"},
        {nullptr, false, "Tween callback threw: unknown error"},
    };
    for (const Case& c : cases) {
        log.clear();
        const char* what = c.who == thrower ? "OnUpdate" : c.who ? "Event" : "Tween callback";
        bool returned = GuardedCall::run(what, c.who, [&c] {
            if (c.standard) {
                throw std::runtime_error("boom");
            }
            // An int has no what() to quote, hence "unknown error".
            throw 42;
        });
        EXPECT_FALSE(returned);
        // An ASSERT, because the next lines index the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.lines()[0].text, c.expected);
    }
}

TEST_F(GuardedCallTest, ACallThatReturnsIsSilent) {
    int calls = 0;
    EXPECT_TRUE(GuardedCall::run("OnUpdate", nullptr, [&calls] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.lines().empty());
}
