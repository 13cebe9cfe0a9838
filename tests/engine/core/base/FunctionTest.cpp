#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/base/Function.h"

namespace {

struct Probe {
    int value = 0;
    int twice() const { return value * 2; }
};

// The two ways a callable is kept: in place (a lambda holding a member pointer) and on the heap (one
// holding a string and a shared pointer). Copies call the same thing and own their own state; a moved-from
// Function is empty; destroying every copy releases what the callable held.
TEST(FunctionTest, CopiesAndMovesKeepTheCallableAndItsState) {
    auto owner = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owner;
    {
        engine::Function<int(const Probe&)> inPlace = [m = &Probe::twice](const Probe& p) {
            return (p.*m)();
        };
        engine::Function<std::string(int)> onHeap = [held = std::move(owner),
                                                     text = std::string(40, 'x')](int n) {
            return text.substr(0, static_cast<size_t>(n + *held));
        };
        const Probe probe{21};
        auto inPlaceCopy = inPlace;
        auto onHeapCopy = onHeap;
        EXPECT_EQ(inPlaceCopy(probe), 42);
        EXPECT_EQ(onHeapCopy(1), std::string(8, 'x'));

        auto moved = std::move(onHeap);
        EXPECT_FALSE(onHeap);
        EXPECT_TRUE(onHeap == nullptr);
        EXPECT_EQ(moved(0), std::string(7, 'x'));

        onHeapCopy = moved; // copy-assigned over a live heap callable
        moved = nullptr;
        EXPECT_EQ(onHeapCopy(3), std::string(10, 'x'));
        EXPECT_FALSE(watch.expired());
        const auto& same = onHeapCopy;
        onHeapCopy = same; // self-assignment keeps it
        EXPECT_EQ(onHeapCopy(0), std::string(7, 'x'));
    }
    EXPECT_TRUE(watch.expired()) << "the last copy's destruction releases the callable's state";
}

TEST(FunctionTest, AnEmptyFunctionIsFalseAndCallingItThrows) {
    engine::Function<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
    int calls = 0;
    empty = [&calls] { ++calls; };
    empty();
    EXPECT_EQ(calls, 1);
}

// Arguments reach the callable as declared: by reference to the caller's object, by value moved in.
TEST(FunctionTest, ArgumentsAreForwardedAsDeclared) {
    engine::Function<void(std::string&, std::unique_ptr<int>)> take =
        [](std::string& out, std::unique_ptr<int> p) { out = std::to_string(*p); };
    std::string out;
    take(out, std::make_unique<int>(5));
    EXPECT_EQ(out, "5");
}

} // namespace
