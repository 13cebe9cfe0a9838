/*
 * Checks how JSON text is laid over the fields of an existing object, and what is reported when it
 * does not fit. A target with known start values is overwritten from a text, then read back
 * through its reflection table. The result's read flag says whether the text was accepted as an
 * object at all, and repaired names the keys that were not taken as written. The captured log has
 * to agree: warnings for skipped keys, one error for a refused text. Targets and log captures are
 * made anew for each text, so counts and values belong to that text alone.
 */
#include "engine/core/data/JsonOverwrite.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/objects/DataAsset.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/ValueCodec.h"
#include "support/NonFinite.h"

namespace {

using engine::JsonOverwrite;
using engine::LogCapture;
using engine::LogLevel;
using engine::Value;
using engine::FieldFlag::Private;
using engine::FieldFlag::Setting;

// The target starts at First, so a reader that did restore enums would show up as Second, whether
// by name or by the number 1.
enum class OverwriteMode { First, Second };
ENGINE_ENUM(OverwriteMode, {"First", 0}, {"Second", 1})

class OverwriteBase : public engine::DataAsset {
    ENGINE_TYPE_INLINE(OverwriteBase, engine::DataAsset)

public:
    // Declared in the base class, to show that a key reaches fields the target inherits.
    int32_t Inherited = 0;
    static void describe(engine::TypeBuilder<OverwriteBase>& t) {
        t.field("Inherited", &OverwriteBase::Inherited);
    }
};

// One field of every kind the reader restores, and one of each kind or visibility it must leave alone.
// Start values are not zero, so that an untouched field is visible.
class OverwriteTarget : public OverwriteBase {
    ENGINE_TYPE_INLINE(OverwriteTarget, OverwriteBase)

public:
    bool B = false;
    int32_t I = 5;
    int64_t L = 5;
    uint64_t U = 5;
    float F = 0.5f;
    double D = 0.5;
    std::string S = "keep";
    OverwriteMode E = OverwriteMode::First;
    // Starts with an entry under the key the tests write, so replacing, merging or clearing the
    // map would all be visible.
    std::map<std::string, int32_t> M = {{"k", 1}};
    // Same type and start value as I, so being private is the one difference that can explain why
    // it is left alone.
    int32_t Hidden = 5;

    int32_t prop() const { return propValue; }
    void setProp(int32_t v) { propValue = v; }
    // Backs the property P. An int would be an acceptable value, so P stays at 5 because it is a
    // property and not because of its type.
    int32_t propValue = 5;

    static void describe(engine::TypeBuilder<OverwriteTarget>& t) {
        t.field("B", &OverwriteTarget::B);
        t.field("I", &OverwriteTarget::I);
        t.field("L", &OverwriteTarget::L);
        t.field("U", &OverwriteTarget::U);
        t.field("F", &OverwriteTarget::F);
        t.field("D", &OverwriteTarget::D);
        t.field("S", &OverwriteTarget::S);
        t.field("E", &OverwriteTarget::E);
        t.field("M", &OverwriteTarget::M);
        t.field("Hidden", &OverwriteTarget::Hidden, Setting | Private);
        t.property("P", &OverwriteTarget::prop, &OverwriteTarget::setProp, Setting);
    }
};

// Every field read back through the table, so whole states compare in one line.
std::string snapshot(const OverwriteTarget& t) {
    std::string out;
    // Both sides of a comparison walk the same table, so the order of the fields does not matter.
    // A new member has to be added to describe(), or a change to it goes unnoticed here.
    for (const auto* f : OverwriteTarget::staticType().allFields()) {
        out += f->name + "=" + engine::ValueCodec::toJson(f->get(t)).dump() + " ";
    }
    return out;
}

} // namespace

TEST(JsonOverwrite, AssignsOneKey) {
    // key, JSON value, field read afterwards, expected value, whether the key is skipped (with a warning,
    // and named as repaired)
    const struct {
        std::string_view key;
        std::string_view json;
        // Usually the same as the key. Where the key names no field, as with "i" and "Unknown",
        // this is the field that must not have changed.
        std::string_view field;
        // The values sit on the edges of each type. For an int32_t, 2147483647 is taken and
        // 2147483648 leaves the 5. 7.0 is a whole number and gives 7, while 7.9 is skipped rather
        // than cut to 7. For a float, 1e39 is too large and is skipped, though a bare Infinity is
        // taken.
        Value expected;
        // False also for the kinds the reader leaves alone: "S": 5 is neither assigned nor
        // reported, although 5 is no string.
        bool warns;
    } cases[] = {
        {"B", "true", "B", Value(true), false},
        {"B", "1", "B", Value(false), true},
        {"B", "\"true\"", "B", Value(false), true},
        {"I", "42", "I", Value(int32_t{42}), false},
        {"I", "-7", "I", Value(int32_t{-7}), false},
        {"I", "7.9", "I", Value(int32_t{5}), true},
        {"I", "-7.9", "I", Value(int32_t{5}), true},
        {"I", "7.0", "I", Value(int32_t{7}), false},
        {"I", "2147483647", "I", Value(int32_t{2147483647}), false},
        {"I", "-2147483648", "I", Value(std::numeric_limits<int32_t>::min()), false},
        {"I", "2147483648", "I", Value(int32_t{5}), true},
        {"I", "1e10", "I", Value(int32_t{5}), true},
        {"I", "true", "I", Value(int32_t{5}), true},
        {"I", "null", "I", Value(int32_t{5}), true},
        {"I", "\"3\"", "I", Value(int32_t{5}), true},
        {"I", "NaN", "I", Value(int32_t{5}), true},
        {"L", "9223372036854775807", "L", Value(std::numeric_limits<int64_t>::max()), false},
        {"L", "-9223372036854775808", "L", Value(std::numeric_limits<int64_t>::min()), false},
        {"L", "9223372036854775808", "L", Value(int64_t{5}), true},
        {"L", "637000000000000000", "L", Value(int64_t{637000000000000000}), false},
        {"U", "18446744073709551615", "U", Value(std::numeric_limits<uint64_t>::max()), false},
        {"U", "-1", "U", Value(uint64_t{5}), true},
        {"F", "1.5", "F", Value(1.5f), false},
        {"F", "3", "F", Value(3.0f), false},
        {"F", "0.1", "F", Value(0.1f), false},
        {"F", "3.4028235E+38", "F", Value(std::numeric_limits<float>::max()), false},
        {"F", "1e39", "F", Value(0.5f), true},
        {"F", "\"1.5\"", "F", Value(0.5f), true},
        {"F", "Infinity", "F", Value(std::numeric_limits<float>::infinity()), false},
        {"D", "0.1", "D", Value(0.1), false},
        {"D", "-12", "D", Value(-12.0), false},
        {"D", "1E+300", "D", Value(1e300), false},
        {"D", "-Infinity", "D", Value(-kInf), false},
        {"D", "[1]", "D", Value(0.5), true},
        // The writer's special values are bare; quoted they are just text.
        {"D", "\"NaN\"", "D", Value(0.5), true},
        {"Inherited", "9", "Inherited", Value(int32_t{9}), false},
        // Names match case-sensitively: a key that names no field would be lost at the next save.
        {"i", "3", "I", Value(int32_t{5}), true},
        // Not restored: other kinds, non-public fields, properties, maps.
        {"S", "\"x\"", "S", Value(std::string("keep")), false},
        {"S", "5", "S", Value(std::string("keep")), false},
        {"E", "\"Second\"", "E", Value(engine::EnumValue{0}), false},
        {"E", "1", "E", Value(engine::EnumValue{0}), false},
        {"Hidden", "3", "Hidden", Value(int32_t{5}), false},
        {"P", "3", "P", Value(int32_t{5}), false},
        {"M", "{\"k\":2}", "M", Value(engine::ValueMap{{"k", Value(int32_t{1})}}), false},
        {"Unknown", "3", "I", Value(int32_t{5}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + std::string(c.json));
        OverwriteTarget target;
        LogCapture log;
        // Joined as plain text, since bare NaN and Infinity are not JSON and the spelling of
        // numbers such as 7.0 and 1E+300 is part of what is tested.
        const std::string text = "{\"" + std::string(c.key) + "\":" + std::string(c.json) + "}";
        const JsonOverwrite::Result result = JsonOverwrite::overwrite(text, target, "Target.save");
        // A value that does not fit costs its own key, not the whole text, so read stays true in
        // the warning cases too.
        EXPECT_TRUE(result.read);
        EXPECT_EQ(result.repaired,
                  c.warns ? std::vector<std::string>{std::string(c.key)} : std::vector<std::string>{});
        EXPECT_EQ(target.typeInfo().findField(c.field)->get(target), c.expected);
        EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1u : 0u);
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
        if (c.warns) {
            EXPECT_TRUE(log.contains("Target.save")) << log.texts()[0];
            EXPECT_TRUE(log.contains("'" + std::string(c.key) + "'")) << log.texts()[0];
        }
    }
}

TEST(JsonOverwrite, SpecialValuesAreReadOnlyAsBareValues) {
    OverwriteTarget target;
    LogCapture log;
    // "NaN" as a key, inside strings and in arrays must not be rewritten; only the D and F values are.
    // The two keys naming no field come back as they were written.
    const JsonOverwrite::Result result = JsonOverwrite::overwrite(
        R"({"NaN":1, "S":"a,NaN:Infinity", "x":[NaN, "-Infinity"], "D" : NaN, "F":-Infinity,"I":2})", target,
        "Target.save");
    ASSERT_TRUE(result.read);
    // NaN compares unequal to itself, so it needs isnan where the infinity below can use ==.
    EXPECT_TRUE(std::isnan(target.D));
    EXPECT_EQ(target.F, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(target.I, 2);
    EXPECT_EQ(target.S, "keep");
    // "x" is listed although the array holds a bare NaN: the text is still read, and the key is
    // reported because no field has that name.
    EXPECT_EQ(result.repaired, (std::vector<std::string>{"NaN", "x"}));
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

TEST(JsonOverwrite, AppliesEveryKeyAndSkipsOnlyTheBadOnes) {
    OverwriteTarget target;
    LogCapture log;
    // The bad value stands second, so the keys after it show that reading goes on past it.
    const JsonOverwrite::Result result = JsonOverwrite::overwrite(
        R"({"B":true,"I":"x","L":-3,"U":7,"F":2.25,"D":1e-5,"Inherited":4})", target, "Target.save");
    ASSERT_TRUE(result.read);
    EXPECT_EQ(result.repaired, std::vector<std::string>{"I"});
    OverwriteTarget expected;
    expected.B = true;
    expected.L = -3;
    expected.U = 7;
    expected.F = 2.25f;
    expected.D = 1e-5;
    expected.Inherited = 4;
    EXPECT_EQ(snapshot(target), snapshot(expected));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST(JsonOverwrite, TextThatIsNotAnObjectAssignsNothing) {
    // Several texts hold a good "I": 1 before they go wrong, such as the one without its closing
    // brace. The whole text must therefore be checked before the first field is assigned. The last
    // one makes sure that a word merely beginning with NaN is not taken for the special value.
    const std::string_view texts[] = {
        "",
        "   ",
        "[]",
        "[{\"I\":1}]",
        "42",
        "\"text\"",
        "null",
        "true",
        "NaN",
        "{",
        "{\"I\":1",
        "{\"I\":1,}",
        "{\"I\":1} trailing",
        "{\"I\":1}{\"I\":2}",
        "{I:1}",
        "{\"I\":01}",
        "{\"I\":NaNx}",
    };
    const std::string untouched = snapshot(OverwriteTarget{});
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        OverwriteTarget target;
        LogCapture log;
        EXPECT_FALSE(JsonOverwrite::overwrite(text, target, "/saves/Broken.save").read);
        EXPECT_EQ(snapshot(target), untouched);
        ASSERT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.contains("/saves/Broken.save"));
    }
}

TEST(JsonOverwrite, EmptyObjectKeepsEveryField) {
    OverwriteTarget target;
    // Not the start value, so a reader that reset missing keys to their defaults would be noticed.
    target.I = 11;
    LogCapture log;
    const JsonOverwrite::Result result = JsonOverwrite::overwrite(" { } ", target, "Target.save");
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.repaired.empty());
    EXPECT_EQ(target.I, 11);
    EXPECT_TRUE(log.lines().empty());
}

// A damaged save is refused whole, and no log line repeats more than a short piece of it: printing a
// value nested 100,000 deep used to overflow the stack on every launch.
TEST(JsonOverwrite, DamagedFilesAreRefusedWithoutEchoingThem) {
    const std::string deep = "{\"I\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The lengths are given because a string built from a bare literal would end at the first NUL.
    // {"I":4} is 7 characters, so 8 takes in the NUL and 15 the seven letters after it as well. A
    // single NUL after the closing brace is enough for refusal.
    const std::string cases[] = {
        deep,
        std::string("{\"I\":4}\0garbage", 15),
        std::string("{\"I\":4}\0", 8),
        "{\"I\":4}" + std::string(10000, 'x'),
    };
    const std::string untouched = snapshot(OverwriteTarget{});
    for (const std::string& text : cases) {
        // Cut short, or a failure would print some 200,000 characters.
        SCOPED_TRACE(text.substr(0, 20));
        OverwriteTarget target;
        LogCapture log;
        EXPECT_FALSE(JsonOverwrite::overwrite(text, target, "/saves/Broken.save").read);
        EXPECT_EQ(snapshot(target), untouched);
        ASSERT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.contains("/saves/Broken.save"));
        // The limit is on the whole line, path included, so the 10,000 trailing characters cannot
        // have been copied into it.
        EXPECT_LT(log.lines().front().text.size(), 400u) << log.lines().front().text;
    }
}

TEST(JsonOverwrite, SkippedValuesAreQuotedShort) {
    // Two values that are long when printed, one flat and one nested. Unlike the 100,000 levels
    // above, 200 are accepted as text, so the array is skipped as a value that does not fit and
    // the rest is still read.
    const std::string values[] = {
        "\"" + std::string(10000, 'x') + "\"",
        std::string(200, '[') + std::string(200, ']'),
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value.substr(0, 20));
        OverwriteTarget target;
        LogCapture log;
        EXPECT_TRUE(JsonOverwrite::overwrite("{\"I\":" + value + ",\"L\":9}", target, "Target.save").read);
        EXPECT_EQ(target.I, 5);
        // L comes after the skipped value, so this shows that the reader found its way past it.
        EXPECT_EQ(target.L, 9);
        ASSERT_EQ(log.count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.contains("field 'I' expects a number"));
        EXPECT_LT(log.lines().front().text.size(), 200u) << log.lines().front().text;
    }
}

// What a save written back from the object would lose: keys the object did not take as they stood.
TEST(JsonOverwrite, RepairedKeysAreTheOnesASaveWouldLose) {
    // text, I afterwards, the repaired keys
    const struct {
        std::string_view text;
        int32_t i;
        std::vector<std::string> repaired;
    } cases[] = {
        // The parser keeps the last of a repeated key; the earlier value is gone, so it counts once.
        {R"({"I":1,"I":2,"I":3})", 3, {"I"}},
        {R"({"I":1,"I":"x"})", 5, {"I"}},
        {R"({"S":"a","L":1,"S":"b"})", 5, {"S"}},
        // Keys naming fields the reader leaves alone are what the writer writes: no repair.
        {R"({"I":1,"S":"x","E":"Second","M":{"k":2,"k":3},"P":3,"Hidden":1,"Inherited":2})", 1, {}},
        {R"({"Z":1,"I":7,"A":[1]})", 7, {"A", "Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        OverwriteTarget target;
        LogCapture log;
        const JsonOverwrite::Result result = JsonOverwrite::overwrite(c.text, target, "Target.save");
        ASSERT_TRUE(result.read);
        EXPECT_EQ(target.I, c.i);
        EXPECT_EQ(result.repaired, c.repaired);
        // Compares only whether there were warnings, not how many: a text with repaired keys must
        // warn, and one without must stay quiet.
        EXPECT_EQ(log.count(LogLevel::Warning) == 0, c.repaired.empty());
    }
}
