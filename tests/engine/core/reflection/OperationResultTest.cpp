/*
 * Checks what a reflected operation hands back when it is run through its table entry instead of
 * directly. ResultProbe offers methods with different return types, and the tests look its
 * operations up by name and run them through call, invoke and share. The probe's counter is the
 * shared state that proves a method really ran, so the order of calls in the second test matters.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/SharedObject.h"
#include "engine/core/reflection/Reflection.h"

namespace {

using engine::EnumValue;
using engine::Value;

enum class ResultSize { Small = 1, Large = 5 };
// Large is 5 although it is second in the list, so a result of 5 shows that the enumerator's value
// is carried and not its position.
ENGINE_ENUM(ResultSize, {"Small", 1}, {"Large", 5})

struct Choices : engine::SharedObject {
    int count = 3;
};

class ResultProbe : public engine::Component {
    ENGINE_TYPE_INLINE(ResultProbe, engine::Component)

public:
    int calls = 0;

    // Returns the counter after this run, so the result itself tells how many runs have happened
    // on the probe.
    int32_t count() { return ++calls; }
    std::string title() const { return "probe"; }
    bool ready() const { return true; }
    float ratio() { return 0.25f; }
    ResultSize size() const { return ResultSize::Large; }
    void poke() { ++calls; }
    // Counts its runs as well, since the object it returns is new on each call and says nothing
    // about how often the method ran.
    std::shared_ptr<Choices> choices() {
        ++calls;
        return std::make_shared<Choices>();
    }

    static void describe(engine::TypeBuilder<ResultProbe>& t) {
        t.operation("count", &ResultProbe::count)
            .operation("title", &ResultProbe::title)
            .operation("ready", &ResultProbe::ready)
            .operation("ratio", &ResultProbe::ratio)
            .operation("size", &ResultProbe::size)
            .operation("poke", &ResultProbe::poke, engine::FieldFlag::Console, "P")
            .operation("choices", &ResultProbe::choices);
    }
};

// Looks the entry up by name on the type, not on an instance; the probe is passed later, when the
// operation is run.
const engine::OperationInfo& op(const char* name) {
    const engine::OperationInfo* found = ResultProbe::staticType().findOperation(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

TEST(OperationResult, CallYieldsTheResultAsAFieldValue) {
    ResultProbe probe;
    struct Case {
        const char* name;
        Value expected; // null: no field value
        bool returnsValue;
    };
    // returnsValue and the boxed value are separate facts: poke and choices both box to null, but
    // only poke returns nothing. The size row expects equality despite its null info, so it checks
    // the number only.
    const Case cases[] = {
        {"title", Value(std::string("probe")), true},
        {"ready", Value(true), true},
        {"ratio", Value(0.25f), true},
        {"size", Value(EnumValue{5, nullptr}), true},
        {"poke", Value(), false},
        {"choices", Value(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(op(c.name).returnsValue, c.returnsValue) << c.name;
        EXPECT_EQ(op(c.name).call(probe), c.expected) << c.name;
    }
    // The row above cannot show whether the names came along, so the result is fetched again and
    // its info examined.
    const Value size = op("size").call(probe);
    ASSERT_TRUE(size.is<EnumValue>());
    ASSERT_NE(size.as<EnumValue>().info, nullptr) << "enumeration results keep their names";
    EXPECT_EQ(*size.as<EnumValue>().info->nameOf(5), "Large");
}

// Every path runs the method once per call: `invoke` drops the result, `call` boxes it, `share` hands it
// out. A void method keeps its key and flags and can be called as well.
TEST(OperationResult, EveryPathRunsTheMethod) {
    ResultProbe probe;
    EXPECT_EQ(op("count").call(probe), Value(int32_t{1}));
    EXPECT_EQ(op("count").call(probe), Value(int32_t{2}));
    op("count").invoke(probe);
    EXPECT_EQ(probe.calls, 3);

    // The counter stands at 3 here; invoke and call on poke take it to 5, although neither
    // produces a value.
    op("poke").invoke(probe);
    EXPECT_EQ(op("poke").call(probe), Value());
    EXPECT_EQ(probe.calls, 5);
    EXPECT_EQ(op("poke").key, "P");
    EXPECT_EQ(op("poke").flags, engine::FieldFlag::Console);
    EXPECT_FALSE(op("poke").share);

    ASSERT_TRUE(op("choices").share);
    // share gives the object as its base type, so the test casts it back to reach count. This run
    // and the invoke below bring the counter from 5 to 7.
    std::shared_ptr<const engine::SharedObject> shared = op("choices").share(probe);
    auto choices = std::dynamic_pointer_cast<const Choices>(shared);
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->count, 3);
    op("choices").invoke(probe);
    EXPECT_EQ(probe.calls, 7);
    EXPECT_FALSE(op("count").share) << "a field value is not a shared object";
}

} // namespace
