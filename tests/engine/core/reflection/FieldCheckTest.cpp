/*
 * Tests the number rules that can be attached to a field, first alone and then as part of a type's
 * table. A FieldCheck is asked whether it admits a boxed value and, when it does not, fills in a
 * reason built from its own rule text. Once attached to a field, the same check stands in the way
 * of the field's setter and of text decoded by ValueCodec. The second half therefore expects the
 * refusal on both paths, with the stored value left alone.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/ValueCodec.h"

namespace {

using engine::FieldCheck;
using engine::Value;
using ::testing::HasSubstr;

TEST(FieldCheckTest, RulesReadEveryNumberOfAValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The limits are inclusive except for the zero of positive(): with 10 as its ceiling, 10
    // passes, while 0 and 10.01 do not. nonNegative(100) admits both 0 and 100, and range(0, 1)
    // both 0 and 1.
    const FieldCheck positive = FieldCheck::positive(10);
    const FieldCheck nonNegative = FieldCheck::nonNegative(100);
    const FieldCheck unit = FieldCheck::range(0, 1);
    // A vector or a list passes only when each number in it does: (1, 11, 1) fails on its middle
    // component alone. Text holds no number to test, so it passes. NaN needs care when the rules
    // change, because comparisons with it are false: a check written as "refuse if below or above"
    // would let it through.
    const struct {
        const FieldCheck* check;
        Value value;
        bool passes;
    } cases[] = {
        {&positive, Value(1.5f), true},
        {&positive, Value(0.0f), false},
        {&positive, Value(-2.0), false},
        {&positive, Value(nan), false},
        {&positive, Value(inf), false},
        // Every rule has a ceiling: a radius of 3e38 is positive and finite, and no sphere.
        {&positive, Value(10.0f), true},
        {&positive, Value(10.01f), false},
        {&positive, Value(3e38f), false},
        {&positive, Value(int32_t{1000000000}), false},
        {&positive, Value(glm::vec3(1, 11, 1)), false},
        {&positive, Value(engine::ValueList{Value(1.0f), Value(1e30)}), false},
        {&positive, Value(int32_t{3}), true},
        {&positive, Value(int32_t{0}), false},
        {&positive, Value(glm::vec3(1, 2, 3)), true},
        {&positive, Value(glm::vec3(1, 0, 3)), false},
        {&positive, Value(glm::vec3(1, 2, nan)), false},
        {&positive, Value(glm::ivec2(1, -1)), false},
        {&positive, Value(engine::ValueList{Value(1.0f), Value(2.0f)}), true},
        {&positive, Value(engine::ValueList{Value(1.0f), Value(-2.0f)}), false},
        {&positive, Value(std::string("text")), true},
        {&nonNegative, Value(0.0f), true},
        {&nonNegative, Value(-0.001f), false},
        {&nonNegative, Value(inf), false},
        {&nonNegative, Value(100.0), true},
        {&nonNegative, Value(int64_t{101}), false},
        {&unit, Value(0.0f), true},
        {&unit, Value(1.0f), true},
        {&unit, Value(1.01f), false},
        {&unit, Value(-0.5), false},
        {&unit, Value(nan), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check->rule() + ": " + engine::ValueCodec::toText(c.value));
        std::string why;
        EXPECT_EQ(c.check->admits(c.value, why), c.passes);
        if (!c.passes) {
            // The reason always starts with the rule and goes on with ", not " and the refused
            // value, so the rule text is part of what users read.
            EXPECT_THAT(why, HasSubstr(c.check->rule() + ", not "));
        }
    }
    EXPECT_EQ(positive.rule(), "must be positive and at most 10");
    EXPECT_EQ(nonNegative.rule(), "must be within 0..100");
    EXPECT_EQ(FieldCheck::range(0.5, 10).rule(), "must be within 0.5..10");
    // The limits read as written, float bounds too.
    EXPECT_EQ(FieldCheck::positive(engine::FieldLimits::mass).rule(), "must be positive and at most 1000000");
    // 0.01f is not exactly 0.01, and widened to double it would show as 0.00999999977. The rule
    // must still print the short form.
    EXPECT_EQ(FieldCheck::range(0.01f, 1e4).rule(), "must be within 0.01..10000");
    // One number, as setters hold their arguments to their table's rule.
    EXPECT_TRUE(positive.admits(10.0));
    EXPECT_FALSE(positive.admits(0.0));
    EXPECT_FALSE(positive.admits(3e38));
    EXPECT_FALSE(positive.admits(nan));
}

// Covers a float, a vector and a property with accessors, so the checks are tried on stored fields
// and on a setter function alike.
class CheckedProbe : public engine::Component {
    ENGINE_TYPE_INLINE(CheckedProbe, engine::Component)

public:
    float mass = 1;
    glm::vec3 size{1.0f};
    float bounce = 0;
    float speed() const { return speed_; }
    // Tests nothing itself and returns void. A negative speed is stopped by the attached check
    // before this function stores it.
    void setSpeed(float s) { speed_ = s; }

    static void describe(engine::TypeBuilder<CheckedProbe>& t) {
        // attach() applies to the field or property named just before it in the chain, so moving a
        // line here moves the rule to another member.
        t.field("mass", &CheckedProbe::mass)
            .attach(FieldCheck::positive(engine::FieldLimits::mass))
            .field("size", &CheckedProbe::size)
            .attach(FieldCheck::positive(engine::FieldLimits::length))
            .field("bounce", &CheckedProbe::bounce)
            .attach(FieldCheck::range(0, 1))
            .property("speed", &CheckedProbe::speed, &CheckedProbe::setSpeed)
            .attach(FieldCheck::nonNegative(engine::FieldLimits::speed));
    }

private:
    float speed_ = 0;
};

// The setter refuses what the check refuses (the console and model files set through it), and the text
// a script or the console types is refused with the rule.
TEST(FieldCheckTest, TheTableRefusesAFailingValueOnEveryPath) {
    const engine::TypeInfo& type = CheckedProbe::staticType();
    CheckedProbe probe;
    EXPECT_FALSE(type.findField("mass")->set(probe, Value(-1.0f)));
    EXPECT_EQ(probe.mass, 1.0f) << "a refused value leaves the field unchanged";
    EXPECT_TRUE(type.findField("mass")->set(probe, Value(2.0f)));
    EXPECT_EQ(probe.mass, 2.0f);
    EXPECT_FALSE(type.findField("speed")->set(probe, Value(-3.0f))) << "a property's setter too";
    EXPECT_EQ(probe.speed(), 0.0f);
    // An attached check can be found again on the field by its type, which lets other code read
    // the rule without trying a value.
    EXPECT_NE(type.findField("size")->attribute<FieldCheck>(), nullptr);

    // The message quotes the whole value, not just the failing part: [1, -1, 1] is shown complete
    // though only -1 breaks the rule. The last row fails at the ceiling instead, 20000 against a
    // limit of 10000.
    const struct {
        const char* field;
        const char* text;
        const char* error; // "" when it fits
    } typed[] = {
        {"mass", "0", "must be positive and at most 1000000, not 0"},
        {"mass", "0.5", ""},
        {"size", "[1, -1, 1]", "must be positive and at most 10000, not [1.0,-1.0,1.0]"},
        {"bounce", "2", "must be within 0..1, not 2"},
        {"speed", "-1", "must be within 0..10000, not -1"},
        {"size", "[1, 1, 20000]", "must be positive and at most 10000, not [1.0,1.0,20000.0]"},
    };
    for (const auto& c : typed) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text);
        std::string error;
        // An empty resolver is enough, since these fields hold numbers and no references.
        auto v = engine::ValueCodec::fromText(*type.findField(c.field), c.text, engine::RefResolver(), error);
        EXPECT_EQ(v.has_value(), std::string(c.error).empty());
        // For accepted rows the expected text is empty and matches anything; the line above
        // carries the check there.
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

} // namespace
