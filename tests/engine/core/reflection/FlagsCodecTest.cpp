/*
 * Checks how sets of bits pass between JSON, plain text and the reflected Value. One test feeds
 * JSON in its accepted and refused forms to the reader; the other writes values and reads both
 * written forms back to the same bits. Both go through the two fields of FlagHolder, one backed by
 * a fixed list of names and one by the layer table, which the fixture must fill before either is
 * used.
 */
#include <array>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/objects/LayerNames.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/ValueCodec.h"

namespace {

using engine::EnumValue;
using engine::LayerSet;
using engine::Value;
using nlohmann::json;

// No entry below covers bit 4, which is why the read test expects the number 4 to be refused for
// this type.
enum class FlagSide : uint32_t { None = 0, Left = 1, Right = 2, Top = 8 };
// "Both" is a value of two bits: a value equal to it is written by that name.
ENGINE_FLAGS_ENUM(FlagSide, {"Left", 1}, {"Right", 2}, {"Both", 3}, {"Top", 8})

struct FlagHolder {
    ENGINE_RECORD_INLINE(FlagHolder)
    FlagSide sides = FlagSide::None;
    LayerSet mask = LayerSet::None;
    static void describe(engine::TypeBuilder<FlagHolder>& t) {
        t.field("sides", &FlagHolder::sides).field("mask", &FlagHolder::mask);
    }
};

// The layer names are the program's table: set for the test, put back after.
class FlagsCodecTest : public ::testing::Test {
protected:
    FlagsCodecTest() {
        // The slot index is the bit position: names[1] makes "Ground" 1 << 1 = 2 and names[8]
        // makes "Ragdoll" 256. Slots not assigned here, such as 20, stay unnamed.
        std::array<std::string, engine::kLayerCount> names;
        names[0] = "Default";
        names[1] = "Ground";
        names[2] = "Stairs";
        names[8] = "Ragdoll";
        engine::LayerNames::set(names);
    }
    ~FlagsCodecTest() override { engine::LayerNames::reset(); }

    static const engine::FieldInfo& field(const char* name) {
        return *FlagHolder::staticType().findField(name);
    }
    // json::parse throws on malformed text, so even the rows expected to fail must be valid JSON;
    // the refusal under test is the codec's, reported through error.
    static std::optional<Value> read(const char* name, const char* text, std::string& error) {
        return engine::ValueCodec::fromJson(field(name), json::parse(text), engine::RefResolver(), error);
    }
    // -1 stands for a refusal. It cannot be confused with the full layer mask, which is 0xffffffff
    // held in 64 bits and therefore positive.
    static int64_t bits(const std::optional<Value>& v) { return v ? v->as<EnumValue>().value : -1; }
};

TEST_F(FlagsCodecTest, AFlagsValueIsReadFromANameAListOrANumber) {
    // List entries are combined with OR, and names and numbers may mix: ["Both", 8] gives 3 | 8 =
    // 11. An unnamed bit is refused for sides but accepted for mask, where 1048576 is 1 << 20.
    const struct {
        const char* field;
        const char* json;
        int64_t expected; // -1: refused
    } cases[] = {
        {"sides", R"("Top")", 8},
        {"sides", R"(["Left", "Top"])", 9},
        {"sides", R"([])", 0},
        {"sides", R"(["Both", 8])", 11},
        {"sides", "11", 11},
        {"sides", R"(["Left", "Back"])", -1},
        {"sides", R"([4])", -1},
        {"sides", R"([["Left"]])", -1},
        {"mask", R"("All")", 0xffffffffLL},
        {"mask", R"(["Ground", "Stairs"])", 6},
        {"mask", R"(["Ground", 1048576])", (1 << 20) | 2},
        {"mask", R"(["Lava"])", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.json);
        std::string error;
        auto v = read(c.field, c.json, error);
        EXPECT_EQ(bits(v), c.expected) << error;
        if (c.expected < 0) {
            EXPECT_THAT(error, ::testing::HasSubstr("is not a value of"));
        }
    }
}

TEST_F(FlagsCodecTest, WritingGivesTheExactNameElseTheSetBitsAndTextAgrees) {
    const auto& sides = engine::enumInfoOf<FlagSide>();
    const auto& layers = engine::enumInfoOf<LayerSet>();
    // A value that equals one named entry is written as that name alone, so 3 is "Both" and not a
    // list. 9 matches no entry and splits into 1 and 8. Zero has no name here and becomes an empty
    // list.
    const struct {
        const engine::EnumInfo* info;
        const char* field;
        int64_t value;
        const char* written;
    } cases[] = {
        {&sides, "sides", 3, R"("Both")"},
        {&sides, "sides", 8, R"("Top")"},
        {&sides, "sides", 9, R"(["Left","Top"])"},
        {&sides, "sides", 0, "[]"},
        {&layers, "mask", 0xffffffffLL, R"("All")"},
        {&layers, "mask", 0, "[]"},
        {&layers, "mask", 2, R"("Ground")"},
        {&layers, "mask", 6 | (1 << 8), R"(["Ground","Stairs","Ragdoll"])"},
        // A bit without a name of its own is written as its number.
        {&layers, "mask", 2 | (1 << 20), R"(["Ground",1048576])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const Value v(EnumValue{c.value, c.info});
        // dump() without arguments puts no spaces after commas, so the expected strings have none
        // either.
        EXPECT_EQ(engine::ValueCodec::toJson(v).dump(), c.written);
        const std::string text = engine::ValueCodec::toText(v);
        std::string error;
        auto back = engine::ValueCodec::fromText(field(c.field), text, engine::RefResolver(), error);
        EXPECT_EQ(bits(back), c.value) << text << ": " << error;
        auto fromData = read(c.field, c.written, error);
        EXPECT_EQ(bits(fromData), c.value) << error;
    }
}

} // namespace
