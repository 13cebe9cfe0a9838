/*
 * Exercises the reflected field table: how boxed values go in and out of a field by name, and
 * which of them are refused. The value tests share one data asset type whose describe() lists its
 * properties and fields, and each case starts from a fresh instance. A value reaches the field
 * straight through its setter, through ValueCodec, which turns JSON into a boxed value or an error
 * text, or through a JSON overwrite of the whole object. The last two tests check the names that
 * types register under. They depend on order, because a type enters the registry when its
 * staticType() is first called.
 */
#include <cmath>
#include <limits>
#include <string>

#include <glm/vec3.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/data/JsonOverwrite.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/DataAsset.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/ValueCodec.h"
#include "support/ContractDeath.h"

namespace {

using engine::EnumValue;
using engine::FieldInfo;
using engine::Value;
namespace flag = engine::FieldFlag;

enum class AccessMood { Calm = 0, Angry = 1, Sleepy = 4 };
// The numbers have a gap on purpose of the tests below: 4 is a named value and is accepted, while
// 2 lies between named values and is refused.
ENGINE_ENUM(AccessMood, {"Calm", 0}, {"Angry", 1}, {"Sleepy", 4})
enum class AccessSide { None = 0, Left = 1, Right = 2, Top = 8 };
// The named bits are 1, 2 and 8, which add up to 11. Bit 4 is left out, so a number can lie below
// the largest flag and still be refused. None has no name here, yet 0 is accepted as the empty
// combination.
ENGINE_FLAGS_ENUM(AccessSide, {"Left", 1}, {"Right", 2}, {"Top", 8})
enum class AccessTiny : uint8_t { A, B };

// Accessors of the shapes components really write, and read-only members of each kind.
class AccessProbe : public engine::DataAsset {
    ENGINE_TYPE_INLINE(AccessProbe, engine::DataAsset)

public:
    // The getter returns by value and the setter takes a const reference; label below does the
    // reverse. The property table has to deduce the same field type from both shapes.
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v) { velocity_ = v; }
    const std::string& label() const { return label_; }
    void setLabel(std::string v) { label_ = std::move(v); }
    int32_t count() const { return count_; }
    // Answers false for a negative number and leaves count_ as it was. The table passes this
    // answer on as the result of set, so a property can refuse a value of the right type.
    bool setCount(int32_t v) {
        if (v < 0) {
            return false;
        }
        count_ = v;
        return true;
    }
    float speed() const { return 2.5f; }

    int32_t Locked = 7; // found at run time, never written from outside
    // The writable twin of Locked, with the same type and starting value, so a test that treats
    // the two differently can only be seeing the ReadOnly flag.
    int32_t Open = 7;
    int32_t I = 0;
    int64_t L = 0;
    uint64_t U = 0;
    float F = 0;
    double D = 0;
    AccessMood Mood = AccessMood::Calm;
    AccessSide Sides = AccessSide::None;
    // This enumeration has no ENGINE_ENUM line, so the table knows no names for it and only the
    // range of uint8_t, 0 to 255, limits what it takes.
    AccessTiny Tiny = AccessTiny::A;

    static void describe(engine::TypeBuilder<AccessProbe>& t) {
        // Three routes lead to a read-only member: a property with a getter alone, one whose
        // setter is nullptr, and a field flagged ReadOnly. The nullptr form spells out float,
        // since a null pointer carries no setter type to deduce from.
        t.property("velocity", &AccessProbe::velocity, &AccessProbe::setVelocity, flag::Setting)
            .property("label", &AccessProbe::label, &AccessProbe::setLabel, flag::Setting)
            .property("count", &AccessProbe::count, &AccessProbe::setCount, flag::Setting)
            .property("speed", &AccessProbe::speed)
            .property<float>("speedNull", &AccessProbe::speed, nullptr)
            .field("Locked", &AccessProbe::Locked, flag::Setting | flag::ReadOnly)
            .field("Open", &AccessProbe::Open)
            .field("I", &AccessProbe::I)
            .field("L", &AccessProbe::L)
            .field("U", &AccessProbe::U)
            .field("F", &AccessProbe::F)
            .field("D", &AccessProbe::D)
            .field("Mood", &AccessProbe::Mood)
            .field("Sides", &AccessProbe::Sides)
            .field("Tiny", &AccessProbe::Tiny);
    }

private:
    glm::vec3 velocity_{0.0f};
    std::string label_;
    int32_t count_ = 0;
};

// Looks a field up in the probe's table. Pass only names that describe() lists, since the result
// is returned by reference.
const FieldInfo& field(const char* name) {
    const FieldInfo* f = AccessProbe::staticType().findField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

TEST(FieldAccess, PropertiesTakeGettersAndSettersOfDifferentShapes) {
    AccessProbe p;
    ASSERT_TRUE(field("velocity").set(p, Value(glm::vec3(1, 2, 3))));
    EXPECT_EQ(p.velocity(), glm::vec3(1, 2, 3));
    EXPECT_EQ(field("velocity").get(p), Value(glm::vec3(1, 2, 3)));
    ASSERT_TRUE(field("label").set(p, Value(std::string("crate"))));
    EXPECT_EQ(field("label").get(p), Value(std::string("crate")));
    EXPECT_EQ(field("label").kind, engine::FieldKind::String);
    // A setter that answers bool refuses through the table.
    EXPECT_TRUE(field("count").set(p, Value(int32_t{4})));
    // The refusal comes from setCount itself, not from a type mismatch: -1 is a proper int32_t.
    // The 4 stored just before must survive it.
    EXPECT_FALSE(field("count").set(p, Value(int32_t{-1})));
    EXPECT_EQ(p.count(), 4);
}

TEST(FieldAccess, ReadOnlyMembersHaveNoSetter) {
    // Each read-only route must look the same from outside: the flag is set, even where describe()
    // did not give it, and the setter is empty while the getter is present.
    for (const char* name : {"speed", "speedNull", "Locked"}) {
        const FieldInfo& f = field(name);
        EXPECT_TRUE(f.has(flag::ReadOnly)) << name;
        EXPECT_FALSE(f.set) << name;
        // An assertion rather than an expectation, because the getters of two of these fields are
        // called after the loop.
        ASSERT_TRUE(f.get) << name;
    }
    AccessProbe p;
    EXPECT_EQ(field("speed").get(p), Value(2.5f));
    EXPECT_EQ(field("Locked").get(p), Value(int32_t{7}));
    EXPECT_TRUE(field("Open").set);
}

TEST(FieldAccess, ModelFilesLeaveReadOnlyFieldsAlone) {
    AccessProbe p;
    // Both fields start at 7 and the data offers 1 for each. Open takes it, Locked keeps 7, and
    // the skipped key is not listed among the repairs.
    const engine::JsonOverwrite::Result result =
        engine::JsonOverwrite::overwrite(R"({"Locked": 1, "Open": 1})", p, "Probe.save");
    ASSERT_TRUE(result.read);
    EXPECT_TRUE(result.repaired.empty()) << "the writer writes such fields; they are no repair";
    EXPECT_EQ(p.Locked, 7);
    EXPECT_EQ(p.Open, 1);
}

// Numbers reach a field only when they fit it exactly: through the table (console, scripts, clones) and
// from data (scene files, model files, the level list).
TEST(FieldAccess, NumbersOutOfRangeOrWithFractionsAreRefused) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Integer rows sit on the edges: int32_t ends at 2147483647, so 2147483648 is one too many,
    // while -2147483648 is its lowest value. As doubles, 9.223372036854775808e18 is 2^63, one past
    // int64_t, and 1.8446744073709551616e19 is 2^64, one past uint64_t. For F it is range that
    // counts: 3.0e38 is below the float maximum of about 3.4e38 and is taken although it rounds,
    // and infinity is taken as it stands.
    const struct {
        const char* field;
        Value value;
        bool fits;
    } cases[] = {
        // field, boxed value, whether it fits
        {"F", Value(1e300), false},
        {"F", Value(-1e300), false},
        {"F", Value(3.0e38), true},
        {"F", Value(inf), true},
        {"F", Value(int64_t{1} << 62), true},
        {"D", Value(1e300), true},
        {"I", Value(int64_t{3000000000}), false},
        {"I", Value(3e9), false},
        {"I", Value(uint64_t{2147483648u}), false},
        {"I", Value(int64_t{-2147483648}), true},
        {"I", Value(2.5), false},
        {"I", Value(2.5f), false},
        {"I", Value(-2.0), true},
        {"I", Value(std::nan("")), false},
        {"L", Value(1e20), false},
        {"L", Value(-9.223372036854775808e18), true},
        {"L", Value(9.223372036854775808e18), false},
        {"L", Value(std::numeric_limits<uint64_t>::max()), false},
        {"U", Value(int32_t{-1}), false},
        {"U", Value(-1.0), false},
        {"U", Value(1.8446744073709551616e19), false},
        {"U", Value(int64_t{5}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + engine::ValueCodec::toText(c.value));
        AccessProbe p;
        // Kept so that a refused set can be shown to have changed nothing, rather than having
        // stored a clamped or truncated number.
        const Value before = field(c.field).get(p);
        EXPECT_EQ(field(c.field).set(p, c.value), c.fits);
        if (!c.fits) {
            EXPECT_EQ(field(c.field).get(p), before);
        }
    }

    // Resolves nothing and says so. The decoder asks for a resolver, but the fields read here are
    // numbers and a vector, not references.
    const engine::RefResolver noRefs = [](const nlohmann::json&, const engine::TypeInfo*,
                                          std::string& error) {
        error = "no references";
        return std::optional<engine::ObjectRef>();
    };
    // The expected text is matched as a substring, and an empty one matches any string, so for
    // accepted rows the real check is that a value came back. 4.0 is accepted by an integer field
    // because it has no fraction. A vector with a component too large for float gets the message
    // about its shape, not the one about range.
    const struct {
        const char* field;
        const char* json;
        const char* error; // empty: accepted
    } data[] = {
        {"F", "1e300", "out of range"},
        {"F", "1e39", "out of range"},
        {"F", "0.25", ""},
        {"D", "1e300", ""},
        {"I", "3000000000", "out of range"},
        {"I", "2.5", "fraction"},
        {"I", "4.0", ""},
        {"L", "1e20", "out of range"},
        {"U", "-1", "out of range"},
        {"U", "18446744073709551615", ""},
        {"velocity", "[1e300, 0, 0]", "expected an array of 3 numbers"},
    };
    for (const auto& c : data) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.json);
        std::string error;
        auto v = engine::ValueCodec::fromJson(field(c.field), nlohmann::json::parse(c.json), noRefs, error);
        EXPECT_EQ(v.has_value(), std::string(c.error).empty());
        EXPECT_THAT(error, ::testing::HasSubstr(c.error));
        // What the decoder accepts, the setter must accept too, or data would read without error
        // and then fail to reach the field.
        if (v) {
            AccessProbe p;
            EXPECT_TRUE(field(c.field).set(p, *v));
        }
    }
}

TEST(FieldAccess, EnumerationsTakeOnlyNumbersThatNameTheirValues) {
    // For Sides a number passes when it uses named bits only: 1 | 8 is Left with Top, 3 is Left
    // with Right, and 4 is a bit without a name. For Tiny, 200 fits uint8_t while 300 and -1 do
    // not.
    const struct {
        const char* field;
        Value value;
        bool fits;
    } cases[] = {
        // field, boxed value, whether it fits
        {"Mood", Value(int32_t{4}), true},
        {"Mood", Value(int32_t{2}), false},
        {"Mood", Value(int64_t{99}), false},
        {"Mood", Value(EnumValue{99}), false},
        {"Mood", Value(std::string("Sleepy")), true},
        {"Mood", Value(std::string("Grumpy")), false},
        // Flags: any combination of the values, none included.
        {"Sides", Value(int32_t{1 | 8}), true},
        {"Sides", Value(int32_t{0}), true},
        {"Sides", Value(int32_t{4}), false},
        {"Sides", Value(EnumValue{3}), true},
        // Without names any number goes, as long as the underlying type holds it.
        {"Tiny", Value(int32_t{200}), true},
        {"Tiny", Value(int32_t{300}), false},
        {"Tiny", Value(int32_t{-1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + engine::ValueCodec::toText(c.value));
        AccessProbe p;
        EXPECT_EQ(field(c.field).set(p, c.value), c.fits);
    }

    const engine::RefResolver noRefs;
    const struct {
        const char* field;
        const char* json;
        bool fits;
    } data[] = {
        {"Mood", "99", false},       {"Mood", "1", true},   {"Mood", "1.5", false},
        {"Mood", "\"Angry\"", true}, {"Sides", "11", true}, {"Sides", "16", false},
    };
    for (const auto& c : data) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.json);
        std::string error;
        auto v = engine::ValueCodec::fromJson(field(c.field), nlohmann::json::parse(c.json), noRefs, error);
        EXPECT_EQ(v.has_value(), c.fits) << error;
        if (!c.fits) {
            EXPECT_THAT(error, ::testing::HasSubstr("is not a value of"));
        }
    }
}

namespace ui {
// Shares its class name with game::Button below. The plain macro registers it as "Button", without
// the namespace.
class Button : public engine::Component {
    ENGINE_TYPE_INLINE(Button, engine::Component)
};
} // namespace ui
namespace game {
class Button : public engine::Component {
    ENGINE_TYPE_INLINE_NAMED(Button, engine::Component, "GameButton")
};
// Asks for the data name that ui::Button already uses. Its staticType() must be called only inside
// the death test, since registering it ends the process.
class Clash : public engine::Component {
    ENGINE_TYPE_INLINE_NAMED(Clash, engine::Component, "Button")
};
} // namespace game

TEST(FieldAccess, TypesOfOneClassNameRegisterUnderTheirDataNames) {
    // A table registers when first asked for: ask before looking the names up.
    const engine::TypeInfo& uiButton = ui::Button::staticType();
    const engine::TypeInfo& gameButton = game::Button::staticType();
    // Addresses are compared, so the registry has to hand back the very TypeInfo that staticType()
    // returns, not an equal copy.
    EXPECT_EQ(engine::TypeRegistry::find("Button"), &uiButton);
    EXPECT_EQ(engine::TypeRegistry::find("GameButton"), &gameButton);
    // The data name replaces only the registered name; cppName() still gives the qualified C++
    // name, which tells the two buttons apart in messages.
    EXPECT_EQ(game::Button::staticType().cppName(), "(anonymous namespace)::game::Button");
}

TEST(FieldAccessDeathTest, ASecondTypeUnderATakenNameIsRefusedNamingBoth) {
    // Takes the name "Button" first. The order decides which type is refused: the second to
    // register is the one that must find another name.
    ui::Button::staticType();
    // In this style the child process starts the program again and runs this test from its
    // beginning, so ui::Button is registered there as well before the clash.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_CONTRACT_DEATH(
        game::Clash::staticType(),
        "type name 'Button' is taken by .*ui::Button; .*game::Clash needs a name of its own");
    EXPECT_EQ(engine::TypeRegistry::find("Button"), &ui::Button::staticType());
}

} // namespace
