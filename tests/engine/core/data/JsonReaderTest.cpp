/*
 * Tests JsonReader::parse, which reads a text as exactly one JSON value or refuses it with a
 * reason, and the excerpt functions that shorten input for messages. A refusal must leave the
 * output value as it was, and neither reasons nor excerpts may grow with the input.
 */
#include "engine/core/data/JsonReader.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::JsonReader;
using ::testing::HasSubstr;

// Arrays inside one another: nested(2) gives "[[]]", two levels deep.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonReader, AcceptsOneValueAndRefusesEverythingElse) {
    struct Case {
        std::string text;
        const char* refusal; // null: accepted
    };
    // Texts holding a NUL need explicit lengths. {"Level":4} has 11 characters, so its NUL is at
    // offset 11, and 11 + 1 + 7 makes 19.
    const Case cases[] = {
        {"{\"Level\":4}", nullptr},
        {" {\"Level\":4} \t\r\n", nullptr},
        {nested(JsonReader::kMaxDepth), nullptr},
        // Brackets inside strings are text, not nesting.
        {"[\"" + std::string(1000, '[') + "\\\"{\"]", nullptr},
        {nested(JsonReader::kMaxDepth + 1), "nested deeper than 256 levels"},
        {"{\"Level\":" + nested(100000) + "}", "nested deeper than 256 levels"},
        {std::string("{\"Level\":4}\0garbage", 19), "a NUL byte at offset 11"},
        {std::string("{\"Level\":4}\0", 12), "a NUL byte"},
        {std::string("{\"Le\0vel\":4}", 12), "a NUL byte"},
        {"{\"Level\":4} x", "not valid JSON"},
        {"{\"Level\":4}{}", "not valid JSON"},
        {"", "not valid JSON"},
        {"{\"Level\":", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // A marker that a failed parse must not replace, not even with null.
        nlohmann::json out = "untouched";
        std::string error;
        const bool ok = JsonReader::parse(c.text, out, error);
        if (!c.refusal) {
            EXPECT_TRUE(ok) << error;
            EXPECT_TRUE(error.empty());
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_THAT(error, HasSubstr(c.refusal));
        EXPECT_EQ(out, "untouched");
    }
}

TEST(JsonReader, NeitherReasonsNorExcerptsRepeatLongInput) {
    // The parser's own message repeats the token it stopped in: here a string without its end.
    nlohmann::json out;
    std::string error;
    ASSERT_FALSE(JsonReader::parse("[\"" + std::string(100000, 'x'), out, error));
    EXPECT_LT(error.size(), 300u);

    EXPECT_EQ(JsonReader::excerpt(std::string_view("short")), "short");
    EXPECT_EQ(JsonReader::excerpt(std::string(1000, 'x')), std::string(JsonReader::kEchoLength, 'x') + "...");
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on a literal plus a long string.
    std::string quotedCut(1, '"');
    // The opening quote counts towards kEchoLength, which leaves one x fewer, and the closing
    // quote is cut off.
    quotedCut.append(JsonReader::kEchoLength - 1, 'x').append("...");
    EXPECT_EQ(JsonReader::excerptOf(nlohmann::json(std::string(1000, 'x'))), quotedCut);
    // The byte 0xFF is not valid UTF-8, and a default dump() would throw on it; the excerpt shows
    // U+FFFD in its place.
    EXPECT_EQ(JsonReader::excerptOf(nlohmann::json(std::string("\xff"))), "\"\xEF\xBF\xBD\"");
}

} // namespace
