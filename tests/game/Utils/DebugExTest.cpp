/*
 * Checks how values of different types become log text, both through the conversion itself and
 * through the two calls that write it to the log. The logging tests open a capture first, make
 * their calls, then compare the captured texts in order.
 */
#include "game/Utils/DebugEx.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"

namespace {

using Utils::DebugEx;
using Texts = std::vector<std::string>;

TEST(UtilsDebugEx, TraceWritesOneLinePerArgument) {
    engine::LogCapture cap;
    DebugEx::Trace("start", 42, true, 2.5f, glm::vec3(1.0f, 2.5f, -3.0f), std::string("end"));
    EXPECT_EQ(cap.texts(), (Texts{"start", "42", "True", "2.5", "(1.00, 2.50, -3.00)", "end"}));
    // Every line that the single call produced must carry the Info level, whatever the argument's
    // type.
    for (const engine::LogLine& line : cap.lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info);
    }

    // Clearing drops the six earlier lines, so an empty capture proves that a call without
    // arguments writes nothing.
    cap.clear();
    DebugEx::Trace();
    EXPECT_TRUE(cap.texts().empty());
}

// The value comes first and the label second, but the output reads label, colon, value. An empty
// or null label leaves out the colon too.
TEST(UtilsDebugEx, PrintPrefixesANonEmptyMessage) {
    engine::LogCapture cap;
    DebugEx::Print(42);
    DebugEx::Print(false, "");
    DebugEx::Print(7, static_cast<const char*>(nullptr));
    DebugEx::Print(0.1f, "speed");
    DebugEx::Print(std::string("night"), std::string("sky"));
    DebugEx::Print(glm::vec3(0.0f, 1.0f, 0.5f), "pos");
    EXPECT_EQ(cap.texts(),
              (Texts{"42", "False", "7", "speed: 0.1", "sky: night", "pos: (0.00, 1.00, 0.50)"}));
}

TEST(UtilsDebugEx, ToText) {
    const char* none = nullptr;
    EXPECT_EQ(DebugEx::ToText(none), "");
    EXPECT_EQ(DebugEx::ToText('x'), "x");
    EXPECT_EQ(DebugEx::ToText(std::string_view("view")), "view");
    EXPECT_EQ(DebugEx::ToText(-7), "-7");
    // A byte prints as a number, whereas the char above prints as a character.
    EXPECT_EQ(DebugEx::ToText(uint8_t{200}), "200");
    // The smallest signed value has no positive counterpart in 64 bits, so a conversion that
    // negates first would fail here.
    EXPECT_EQ(DebugEx::ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(DebugEx::ToText(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    // Shortest round-trip text: no float-to-double noise.
    EXPECT_EQ(DebugEx::ToText(0.1f), "0.1");
    EXPECT_EQ(DebugEx::ToText(0.1), "0.1");
    EXPECT_EQ(DebugEx::ToText(-0.5f), "-0.5");
    EXPECT_EQ(DebugEx::ToText(3.0f), "3");
    EXPECT_EQ(DebugEx::ToText(1e20f), "1e+20");
    // Vector components use two fixed decimals instead of the shortest form: 1234.567 becomes
    // 1234.57, and a million is written out in full.
    EXPECT_EQ(DebugEx::ToText(glm::vec3(1234.567f, -0.333f, 1e6f)), "(1234.57, -0.33, 1000000.00)");
}

} // namespace
