/*
 * Pins down the two value types behind a console entry. ConsoleCommand takes its form, button,
 * slider or selector, from the constructor that is used, and SelectorList holds the ordered name
 * and value pairs a selector offers. The first test walks a table of constructor calls, and the
 * second compares one list through indexing, iteration, its interface and a converted copy.
 */
#include "game/Kernel/Console/ConsoleCommand.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Kernel/Console/SelectorList.h"

namespace {

using engine::Value;
using Kernel::ConsoleCommand;
using Kernel::ConsoleInputType;
using Kernel::ConsoleKey;
using Kernel::SelectorList;

TEST(ConsoleCommand, EachConstructorSetsItsForm) {
    struct Case {
        ConsoleCommand command;
        ConsoleInputType type;
        // An empty ConsoleKey ends up as no key at all, the same as leaving it out.
        std::optional<std::string> key;
        // A bare second string names a selector, while a key has to be wrapped in ConsoleKey; that
        // keeps the two string forms apart.
        std::string selector;
        float minValue;
        float maxValue;
    };
    // columns: command, form, key, selector, lower end, upper end
    const Case cases[] = {
        {ConsoleCommand("Win level"), ConsoleInputType::Button, std::nullopt, "", 0.0f, 0.0f},
        {ConsoleCommand("Win level", ConsoleKey("W")), ConsoleInputType::Button, "W", "", 0.0f, 0.0f},
        {ConsoleCommand("Win level", ConsoleKey("")), ConsoleInputType::Button, std::nullopt, "", 0.0f, 0.0f},
        {ConsoleCommand("Speed", 0.5f, 10.0f), ConsoleInputType::Slider, std::nullopt, "", 0.5f, 10.0f},
        {ConsoleCommand("Quality", "Qualities"), ConsoleInputType::Selector, std::nullopt, "Qualities", 0.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.Name());
        EXPECT_EQ(c.command.Type(), c.type);
        EXPECT_EQ(c.command.Key(), c.key);
        EXPECT_EQ(c.command.Selector(), c.selector);
        EXPECT_EQ(c.command.MinValue(), c.minValue);
        EXPECT_EQ(c.command.MaxValue(), c.maxValue);
    }
    // The numbers are checked as well as the names, so reordering the enum breaks this test.
    EXPECT_EQ(static_cast<int32_t>(ConsoleInputType::Selector), 2);
    EXPECT_EQ(*engine::enumInfoOf<ConsoleInputType>().nameOf(1), "Slider");
}

TEST(SelectorList, KeepsPairsInOrderAndConvertsToCopies) {
    SelectorList<int32_t> qualities;
    // The values 0, 7 and 3 are neither sorted nor equal to their positions, so a reordered list
    // or an index taken for a value would show.
    qualities.Add("Low", 0);
    qualities.Add("High", 7);
    qualities.Add("Mid", 3);
    EXPECT_EQ(qualities[0], "Low");
    EXPECT_EQ(qualities[2], "Mid");
    EXPECT_THROW((void)qualities[3], std::out_of_range);

    std::vector<std::pair<std::string, Value>> seen(qualities.begin(), qualities.end());
    const std::vector<std::pair<std::string, Value>> expected = {
        {"Low", Value(int32_t{0})}, {"High", Value(int32_t{7})}, {"Mid", Value(int32_t{3})}};
    EXPECT_EQ(seen, expected);
    const Kernel::ISelectorList& asInterface = qualities;
    EXPECT_EQ(asInterface.Entries(), expected);

    auto any = static_cast<SelectorList<Value>>(qualities);
    qualities.Add("Ultra", 9);
    EXPECT_EQ(any.Entries(), expected) << "a copy, not a view";
    any.Add("Text", Value(std::string("t")));
    EXPECT_EQ(any.Count(), 4u);
    // Both lists hold 3 + 1 = 4 entries, but different last ones: "Ultra" went only into the
    // original and "Text" only into the copy.
    EXPECT_EQ(qualities.Count(), 4u);
    EXPECT_EQ(qualities[3], "Ultra");
}

} // namespace
