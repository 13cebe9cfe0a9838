/*
 * Checks that raising events costs no heap allocation once the handlers are in place, both for
 * typed Event subscriptions and for BoundEvent calls found by name. Each test subscribes Counting
 * components, raises 100 times between alloc_counter::start and stop, and expects a count of zero.
 * The components' totals are checked afterwards, so a raise that reached nobody can't pass as a
 * free one.
 */
#include <string>

#include <gtest/gtest.h>

#include "../bench/AllocationCounter.h"
#include "engine/core/base/Event.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

class Counting : public engine::Component {
    ENGINE_TYPE_INLINE(Counting, engine::Component)

public:
    void Heard(const std::string& text) { total += text.size(); }
    size_t total = 0;

    void Tick() { ++ticks; }
    void Add(int32_t n) { ticks += n; }
    int ticks = 0;

    static void describe(engine::TypeBuilder<Counting>& t) {
        // BoundEvent calls look these operations up by the strings given here, which must match
        // the names pushed into click.calls and page.calls.
        t.operation("Tick", &Counting::Tick);
        t.operation("Add", &Counting::Add);
    }
};

TEST(EventAllocation, RaisingToAFewHandlersDoesNotAllocate) {
    engine::Runtime rt;
    auto* a = rt.createObject("a")->addComponent<Counting>();
    auto* b = rt.createObject("b")->addComponent<Counting>();
    engine::Event<const std::string&> event{"a named event"};
    event.subscribe(a, &Counting::Heard);
    event.subscribe(b, &Counting::Heard);
    // Captures too big for std::function's inline buffer: a copy per raise would allocate.
    const std::string suffix = "a suffix longer than any small-string buffer";
    size_t seen = 0;
    event.subscribe(a, 1, [&seen, suffix, b](const std::string& text) { seen += text.size() + b->total; });
    engine::Connection plain = event.connect([&seen, suffix](const std::string&) { seen += suffix.size(); });
    const std::string text = "a text longer than any small-string buffer, given by reference";

    alloc_counter::start();
    for (int i = 0; i < 100; ++i) {
        event.raise(text);
    }
    // Stopped before the expectations, so nothing they allocate is counted.
    const long long allocations = alloc_counter::stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(a->total, 100 * text.size());
    EXPECT_GT(seen, 0u);
}

// Calls are resolved by name once; later raises reuse the component, the operation and the argument list.
TEST(EventAllocation, RaisingBoundCallsDoesNotAllocateAfterTheFirstRaise) {
    engine::Runtime rt;
    engine::SceneObject* object = rt.createObject("a");
    auto* counting = object->addComponent<Counting>();
    engine::BoundEvent click;
    click.calls.push_back({object, "Counting", "Tick", std::nullopt});
    click.calls.push_back({object, "Counting", "Add", engine::Value(int32_t{2})});
    engine::BoundEvent page;
    // No stored argument: Add gets the value passed to raise.
    page.calls.push_back({object, "Counting", "Add", std::nullopt});
    click.raise();
    page.raise(engine::Value(int32_t{1}));

    alloc_counter::start();
    for (int i = 0; i < 100; ++i) {
        click.raise();
        page.raise(engine::Value(int32_t{1}));
    }
    EXPECT_EQ(alloc_counter::stop(), 0);
    // One round adds 1 from Tick, 2 from the stored argument and 1 from page's raise, so 4; the
    // round before counting started makes it 101 rounds, 404 in all.
    EXPECT_EQ(counting->ticks, 101 * 4);
}

} // namespace
