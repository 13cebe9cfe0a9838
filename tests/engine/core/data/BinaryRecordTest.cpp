/*
 * Checks that BinaryRecord turns described structs into bytes and back without loss, and refuses
 * bytes it cannot trust with a reason. Structs list their fields in describe, the encode helper
 * turns a struct into a RecordValue and then bytes, and the decode helper runs the same path
 * backwards. Damage is tested in two ways: files built by hand with Bytes, which spell out the
 * expected layout, and a good file that is cut short or has one byte changed.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/data/BinaryRecord.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

using engine::BinaryRecord;
using engine::FieldTraits;
using engine::RecordValue;
using ::testing::HasSubstr;

// The values differ from the positions on purpose: High sits at position 1, which is the value of
// Low, so mixing up position and value would turn one tier into the other.
enum class CoreTier { Low = 1, High = 9 };
ENGINE_ENUM(CoreTier, {"Low", 1}, {"High", 9})

struct CoreSaveInner {
    ENGINE_RECORD_INLINE(CoreSaveInner)
    std::string name;
    int32_t n = 0;
    static void describe(engine::TypeBuilder<CoreSaveInner>& t) {
        t.field("name", &CoreSaveInner::name).field("n", &CoreSaveInner::n);
    }
    // Needed by the EXPECT_EQ checks on inner, inners and byLevel, which compare whole
    // CoreSaveInner values; CoreSave has no such operator and is compared field by field.
    bool operator==(const CoreSaveInner&) const = default;
};

// Every kind a save may hold.
struct CoreSave {
    ENGINE_RECORD_INLINE(CoreSave)
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    float f = 0;
    double d = 0;
    std::string text;
    CoreTier tier = CoreTier::Low;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    engine::Color color{};
    std::vector<std::string> names;
    std::map<std::string, int32_t> tally;
    std::map<int32_t, CoreSaveInner> byLevel;
    CoreSaveInner inner;
    std::vector<CoreSaveInner> inners;

    // The hand-made files below spell these names out and the expected error texts quote them, so
    // renaming a field here means changing those too.
    static void describe(engine::TypeBuilder<CoreSave>& t) {
        t.field("flag", &CoreSave::flag)
            .field("count", &CoreSave::count)
            .field("big", &CoreSave::big)
            .field("huge", &CoreSave::huge)
            .field("f", &CoreSave::f)
            .field("d", &CoreSave::d)
            .field("text", &CoreSave::text)
            .field("tier", &CoreSave::tier)
            .field("v2", &CoreSave::v2)
            .field("v3", &CoreSave::v3)
            .field("color", &CoreSave::color)
            .field("names", &CoreSave::names)
            .field("tally", &CoreSave::tally)
            .field("byLevel", &CoreSave::byLevel)
            .field("inner", &CoreSave::inner)
            .field("inners", &CoreSave::inners);
    }
};

struct CoreSaveWithRef {
    ENGINE_RECORD_INLINE(CoreSaveWithRef)
    engine::SceneObject* target = nullptr;
    static void describe(engine::TypeBuilder<CoreSaveWithRef>& t) {
        t.field("target", &CoreSaveWithRef::target);
    }
};

// Values are picked away from the member defaults, so a field lost on the way shows up: count
// would come back as 0 instead of -123456.
CoreSave sample() {
    CoreSave s;
    s.flag = true;
    s.count = -123456;
    s.big = std::numeric_limits<int64_t>::min();
    // The ends of the integer ranges catch a detour through floating point: 2^64 - 1 has no exact
    // double and would come back changed.
    s.huge = std::numeric_limits<uint64_t>::max();
    s.f = -1.5f;
    s.d = std::numeric_limits<double>::infinity();
    // The length is given because the text holds a zero byte: a, zero, b, space and the two bytes
    // of one UTF-8 letter make 6. Without it the string would end after "a".
    s.text = std::string("a\0b \xc3\xa9", 6);
    s.tier = CoreTier::High;
    s.v2 = {1, 2};
    s.v3 = {3, 4, 5};
    s.color = {0.1f, 0.2f, 0.3f, 0.4f};
    s.names = {"x", "", "z"};
    s.tally = {{"a", 1}, {"b", -2}};
    s.byLevel = {{-3, {"minus", 3}}, {7, {"seven", 7}}};
    s.inner = {"in", 42};
    s.inners = {{"p", 1}, {"q", 2}};
    return s;
}

// A failed encode is reported here and yields an empty string, which decode then refuses, so
// callers need no check of their own.
std::string encode(const CoreSave& s) {
    std::string error;
    auto bytes = BinaryRecord::encode(FieldTraits<CoreSave>::to(s).as<RecordValue>(), error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

// Gives nothing if either step fails, reading the bytes or filling the struct. The reason is
// copied out before the second step, so why holds what BinaryRecord::decode said and is left empty
// by a failure in FieldTraits.
std::optional<CoreSave> decode(std::string_view bytes, std::string* why = nullptr) {
    std::string error;
    auto record = BinaryRecord::decode(bytes, CoreSave::staticType(), error);
    if (why) {
        *why = error;
    }
    CoreSave out;
    if (!record || !FieldTraits<CoreSave>::from(engine::Value(*record), out)) {
        return std::nullopt;
    }
    return out;
}

// Hand-made files, byte by byte.
struct Bytes {
    std::string out;
    Bytes& u8(uint8_t v) {
        out += static_cast<char>(v);
        return *this;
    }
    // Low byte first, and u32 builds on this with the low half first: 0x01020304 is written as 04
    // 03 02 01.
    Bytes& u16(uint16_t v) { return u8(v & 0xff).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    Bytes& text(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        out += s;
        return *this;
    }
    // Writes magic, version, type name and field count. The count is taken as given and not
    // checked against what follows, which lets a case claim more fields than it has.
    Bytes& head(const std::string& type, uint32_t fields) {
        out += "RREC";
        return u16(BinaryRecord::formatVersion).text(type).u32(fields);
    }
    // One stored field is its name, a kind byte, the length of the value in bytes, and the value;
    // here the length is 4.
    Bytes& int32Field(const std::string& name, int32_t v) {
        return text(name)
            .u8(static_cast<uint8_t>(engine::FieldKind::Int32))
            .u32(4)
            .u32(static_cast<uint32_t>(v));
    }
};

TEST(BinaryRecord, EveryKindComesBackAsItWas) {
    const CoreSave s = sample();
    auto back = decode(encode(s));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->count, s.count);
    EXPECT_EQ(back->big, s.big);
    EXPECT_EQ(back->huge, s.huge);
    EXPECT_EQ(back->f, s.f);
    EXPECT_EQ(back->d, s.d);
    EXPECT_EQ(back->text, s.text);
    EXPECT_EQ(back->tier, CoreTier::High);
    EXPECT_EQ(back->v2, s.v2);
    EXPECT_EQ(back->v3, s.v3);
    EXPECT_EQ(back->color, s.color);
    EXPECT_EQ(back->names, s.names);
    EXPECT_EQ(back->tally, s.tally);
    EXPECT_EQ(back->byLevel, s.byLevel);
    EXPECT_EQ(back->inner, s.inner);
    EXPECT_EQ(back->inners, s.inners);

    // NaN is unequal to itself, so it cannot be part of sample and its EXPECT_EQ checks; it gets
    // its own trip and is tested with isnan.
    CoreSave nan;
    nan.d = std::nan("");
    auto nanBack = decode(encode(nan));
    ASSERT_TRUE(nanBack);
    EXPECT_TRUE(std::isnan(nanBack->d));
}

TEST(BinaryRecord, ReferencesAreNeverStored) {
    std::string error;
    // The target is null here and still refused, so the refusal does not depend on the pointer
    // leading to an object.
    auto bytes =
        BinaryRecord::encode(FieldTraits<CoreSaveWithRef>::to(CoreSaveWithRef{}).as<RecordValue>(), error);
    EXPECT_FALSE(bytes);
    EXPECT_THAT(error, HasSubstr("field 'target': references to engine objects cannot be saved"));
}

TEST(BinaryRecord, ForeignAndDamagedDataIsRefusedWithAReason) {
    const std::string good = encode(sample());
    const auto kindOf = [](engine::FieldKind k) { return static_cast<uint8_t>(k); };
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each case has one fault, and the reason shows which check caught it. In the list cases the
    // length 5 is right, one byte of element kind plus four of count, so the reader must get as
    // far as the contents: a count of 0x7fffffff with no elements behind it has to be refused
    // there.
    const Case cases[] = {
        {"empty", "", "not a saved record"},
        {"another program's file", "{\"count\": 1}", "not a saved record"},
        {"a later format", Bytes{"RREC"}.u16(2).out, "format version 2 is not supported"},
        {"another record type", Bytes{}.head("CoreSaveInner", 0).out,
         "holds a CoreSaveInner, not a CoreSave"},
        {"a field of another kind",
         Bytes{}.head("CoreSave", 1).text("count").u8(kindOf(engine::FieldKind::String)).u32(4).u32(0).out,
         "field 'count' is stored as another kind"},
        {"a value longer than its field",
         Bytes{}
             .head("CoreSave", 1)
             .text("count")
             .u8(kindOf(engine::FieldKind::Int32))
             .u32(5)
             .u32(1)
             .u8(0)
             .out,
         "field 'count': bytes left over"},
        {"a length past the end",
         Bytes{}.head("CoreSave", 1).text("count").u8(kindOf(engine::FieldKind::Int32)).u32(0xffffffffu).out,
         "the data ends early"},
        {"a count past the end", Bytes{}.head("CoreSave", 0xffffffffu).out, "a count runs past the end"},
        {"a list count past the end",
         Bytes{}
             .head("CoreSave", 1)
             .text("names")
             .u8(kindOf(engine::FieldKind::List))
             .u32(5)
             .u8(kindOf(engine::FieldKind::String))
             .u32(0x7fffffffu)
             .out,
         "field 'names': a count runs past the end"},
        {"a list of another element kind",
         Bytes{}
             .head("CoreSave", 1)
             .text("names")
             .u8(kindOf(engine::FieldKind::List))
             .u32(5)
             .u8(kindOf(engine::FieldKind::Int32))
             .u32(0)
             .out,
         "field 'names': the elements are stored as another kind"},
        {"a nested record of another type",
         Bytes{}
             .head("CoreSave", 1)
             .text("inner")
             .u8(kindOf(engine::FieldKind::Record))
             .u32(12)
             .text("CoreSave")
             .u32(0)
             .out,
         "field 'inner': holds a CoreSave where a CoreSaveInner belongs"},
        {"a true-or-false byte of 2",
         Bytes{}.head("CoreSave", 1).text("flag").u8(kindOf(engine::FieldKind::Bool)).u32(1).u8(2).out,
         "a true-or-false byte holds 2"},
        {"bytes after the record", good + "x", "bytes left over after the record"},
    };
    // The expectations do not stop the loop, so one run reports every failing case by its label.
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(decode(c.bytes, &why)) << c.what;
        EXPECT_THAT(why, HasSubstr(c.reason)) << c.what;
    }
}

TEST(BinaryRecord, FieldsTheTableNoLongerHasAreSkippedAndNamed) {
    // The unknown field comes first on purpose: count can be read as 7 only if the reader steps
    // over exactly the 4 value bytes of "retired".
    const std::string bytes = Bytes{}.head("CoreSave", 2).int32Field("retired", 5).int32Field("count", 7).out;
    auto back = decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 7);
    std::string error;
    std::vector<std::string> skipped;
    ASSERT_TRUE(BinaryRecord::decode(bytes, CoreSave::staticType(), error, &skipped));
    EXPECT_EQ(skipped, std::vector<std::string>{"retired"});
    // Emptied first, so the next check does not depend on whether decode clears the list it is
    // handed.
    skipped.clear();
    ASSERT_TRUE(BinaryRecord::decode(encode(CoreSave{}), CoreSave::staticType(), error, &skipped));
    EXPECT_TRUE(skipped.empty());
}

// No prefix of a file and no damaged byte may read outside the data (the sanitizer build watches). A
// damaged header is always refused; whatever else is accepted is a sound record that saves again.
TEST(BinaryRecord, TruncatedOrDamagedFilesNeverReadOutOfBounds) {
    const std::string good = encode(sample());
    // For this type that is 4 + 2 + 4 + 8 + 4 = 22 bytes, so indexes 0 to 21 are the header.
    const size_t header = 4 + 2 + 4 + std::string("CoreSave").size() + 4; // magic to field count
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(decode(std::string_view(good).substr(0, n))) << "a prefix of " << n << " bytes";
    }
    for (size_t i = 0; i < good.size(); ++i) {
        // Flips the lowest bit, the highest bit or all eight. None of the masks is 0, so the
        // damaged byte always differs from the good one: 0x52 becomes 0x53, 0xd2 or 0xad.
        for (uint8_t delta : {1, 0x80, 0xff}) {
            std::string damaged = good;
            damaged[i] = static_cast<char>(static_cast<uint8_t>(damaged[i]) ^ delta);
            auto read = decode(damaged);
            if (i < header) {
                EXPECT_FALSE(read) << "byte " << i;
            } else if (read) {
                // Damage past the header may just give another valid value, such as a different
                // number, so acceptance is allowed. What was accepted must then survive another
                // save and load.
                EXPECT_TRUE(decode(encode(*read))) << "byte " << i;
            }
        }
    }
}

} // namespace
