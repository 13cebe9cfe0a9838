/*
 * Exercises the three kinds of command entry directly, with no console around them: one runs a
 * method, one goes through a property and one through a stored field. The two helpers look a
 * member up in the probe's type table and build the entry from that member, its ConsoleCommand
 * attribute and the owner. The tests then act through the entry and look at the probe's own
 * fields, or at the log where a request is refused.
 */
#include "game/Kernel/Console/CommandInfoCache.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "game/Kernel/Console/FieldInfoCache.h"
#include "game/Kernel/Console/MethodInfoCache.h"
#include "game/Kernel/Console/PropertyInfoCache.h"
#include "support/ConsoleProbes.h"

namespace {

using consoletest::ConsoleCounter;
using consoletest::ConsoleFaulty;
using consoletest::ConsoleTrio;
using engine::Value;
using Kernel::ConsoleCommand;
using Kernel::FieldInfoCache;
using Kernel::MethodInfoCache;
using Kernel::PropertyInfoCache;

// The name is the one in the type table, such as "Count_Cmd", while the entry's Name is the
// attribute's caption, "Count". The operation must exist and carry the attribute, since both
// results are dereferenced.
template <class Cache, class T> Cache methodOf(T& owner, const char* name) {
    const engine::OperationInfo* op = owner.typeInfo().findOperation(name);
    EXPECT_NE(op, nullptr) << name;
    return Cache(*op, *op->template attribute<ConsoleCommand>(), owner);
}

// Looks in the field table, which lists properties such as "Speed" and stored fields such as
// "decoyField" alike; the Cache argument decides how the member is treated.
template <class Cache, class T> Cache entryOf(T& owner, const char* name) {
    const engine::FieldInfo* entry = owner.typeInfo().findField(name);
    EXPECT_NE(entry, nullptr) << name;
    return Cache(*entry, *entry->template attribute<ConsoleCommand>(), owner);
}

TEST(MethodInfoCache, RunsTheMethodAndShowsItsResult) {
    ConsoleCounter counter;
    auto count = methodOf<MethodInfoCache>(counter, "Count_Cmd");
    EXPECT_EQ(count.Name, "Count");
    EXPECT_EQ(count.Owner.get(), &counter);
    // Count_Cmd returns a number and so counts as a label; Press_Cmd below returns nothing and
    // does not.
    EXPECT_TRUE(count.IsLabel());
    EXPECT_EQ(count.GetValue(), Value(int32_t{1}));
    EXPECT_EQ(count.GetValue(), Value(int32_t{2})) << "every read runs the method";
    count.Invoke();
    // Two reads and one Invoke() make three runs.
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(count.GetLabel(), std::nullopt);

    ConsoleTrio trio;
    auto press = methodOf<MethodInfoCache>(trio, "Press_Cmd");
    EXPECT_FALSE(press.IsLabel());
    EXPECT_EQ(press.GetValue(), Value()) << "no result, but it ran";
    press.Invoke();
    EXPECT_EQ(trio.presses, 2);
}

TEST(PropertyInfoCache, ReadsAndWritesThroughTheTable) {
    engine::LogCapture log;
    ConsoleTrio trio;
    auto speed = entryOf<PropertyInfoCache>(trio, "Speed");
    speed.SetValue(Value(0.5f));
    EXPECT_EQ(trio.speed, 0.5f);
    EXPECT_EQ(speed.GetValue(), Value(0.5f));
    EXPECT_FALSE(speed.IsLabel());

    // Text does not fit a float property: the write is dropped, the earlier 0.5 stays and the log
    // names the caption first, then the property.
    speed.SetValue(Value(std::string("fast")));
    EXPECT_EQ(trio.speed, 0.5f);
    EXPECT_TRUE(log.contains("Console: 'Speed' refused the value fast for 'Speed'"));

    // A choice's value goes straight into the index property.
    auto quality = entryOf<PropertyInfoCache>(trio, "Quality");
    // Entry 2 is the pair "High" and 2; only its second half, the value, is written.
    quality.SetValue(quality.GetSelectorValues()->Entries()[2].second);
    EXPECT_EQ(trio.quality, 2);

    ConsoleFaulty faulty;
    auto ratio = entryOf<PropertyInfoCache>(faulty, "Ratio");
    ratio.SetValue(Value(0.25f));
    // Here caption and member differ, which shows the order in the message: 'Odd' is the caption
    // and 'Ratio' the property.
    EXPECT_TRUE(log.contains("Console: 'Odd' cannot be set: 'Ratio' is read-only"));
    EXPECT_EQ(ratio.GetValue(), Value(0.5f));
}

TEST(PropertyInfoCache, SelectorValuesComeFromTheNamedOperation) {
    engine::LogCapture log;
    ConsoleTrio trio;
    // The entry is a temporary that is gone after this statement, so the returned list has to stay
    // valid without it.
    auto choices = entryOf<PropertyInfoCache>(trio, "Quality").GetSelectorValues();
    ASSERT_NE(choices, nullptr);
    const std::vector<std::pair<std::string, Value>> expected = {
        {"Low", Value(int32_t{0})}, {"Mid", Value(int32_t{1})}, {"High", Value(int32_t{2})}};
    EXPECT_EQ(choices->Entries(), expected);

    ConsoleFaulty faulty;
    // A failed lookup gives null and a log line instead of an empty list, so callers must test the
    // pointer.
    EXPECT_EQ(entryOf<PropertyInfoCache>(faulty, "Level").GetSelectorValues(), nullptr);
    EXPECT_TRUE(log.contains("Console: 'Broken' has no choices: ConsoleFaulty has no operation 'Missing'"));
    // The named operation exists (on the base) but returns a number.
    EXPECT_EQ(entryOf<PropertyInfoCache>(faulty, "Ratio").GetSelectorValues(), nullptr);
    EXPECT_TRUE(log.contains("Console: 'Odd' has no choices: 'Count_Cmd' does not return a list of choices"));
    EXPECT_EQ(faulty.count, 1) << "it was asked once";
}

TEST(FieldInfoCache, ReadsAndWritesAStoredField) {
    ConsoleTrio trio;
    // The entry type works for a marked stored field, although the console's scan leaves such
    // fields out.
    auto decoy = entryOf<FieldInfoCache>(trio, "decoyField");
    decoy.SetValue(Value(0.75f));
    EXPECT_EQ(trio.decoyField, 0.75f);
    EXPECT_EQ(decoy.GetValue(), Value(0.75f));
    EXPECT_EQ(decoy.Name, "Decoy");
}

} // namespace
