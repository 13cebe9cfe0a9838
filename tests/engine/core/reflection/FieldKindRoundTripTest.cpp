/*
 * Checks that field values of many kinds survive each way they are stored, and that malformed data
 * is refused with a message saying where and why. A value is read from JSON against a field of one
 * wide record, then sent through JSON, the binary record and text, and compared with what was
 * first read. Finally it is assigned to a real record through FieldTraits. The codecs are handed
 * the field's description, because the data alone does not tell a vector from a list or a mesh
 * name from a sound name. The closing tests cover how rotations are read and how curves and
 * gradients are evaluated.
 */
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/data/BinaryRecord.h"
#include "engine/core/objects/Curve.h"
#include "engine/core/objects/Gradient.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/ValueCodec.h"

namespace {

using engine::Curve;
using engine::FieldInfo;
using engine::FieldKind;
using engine::Gradient;
using engine::Value;
using ::testing::HasSubstr;

// The element type of KindSave::points, which brings a record nested in a list into the round
// trips and the error paths.
struct KindPoint {
    ENGINE_RECORD_INLINE(KindPoint)
    std::string name;
    glm::ivec2 cell{0};
    static void describe(engine::TypeBuilder<KindPoint>& t) {
        t.field("name", &KindPoint::name).field("cell", &KindPoint::cell);
    }
};

// One field of every kind the next layers use.
struct KindSave {
    ENGINE_RECORD_INLINE(KindSave)
    glm::vec4 v4{0.0f};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1, 0, 0, 0};
    glm::ivec2 cell{0};
    glm::ivec3 voxel{0};
    Curve curve;
    Gradient gradient;
    std::vector<KindPoint> points;
    engine::AssetRef<engine::AssetKind::Mesh> body;
    std::vector<engine::AssetRef<engine::AssetKind::Sound>> sounds;
    // A list of lists and, below it, a map of lists: the codecs have to recurse into elements
    // whose own type is a container.
    std::vector<std::vector<int32_t>> grid;
    std::map<std::string, std::vector<glm::ivec2>> paths;

    static void describe(engine::TypeBuilder<KindSave>& t) {
        t.field("v4", &KindSave::v4)
            .field("rotation", &KindSave::rotation)
            .field("cell", &KindSave::cell)
            .field("voxel", &KindSave::voxel)
            .field("curve", &KindSave::curve)
            .field("gradient", &KindSave::gradient)
            .field("points", &KindSave::points)
            .field("body", &KindSave::body)
            .field("sounds", &KindSave::sounds)
            .field("grid", &KindSave::grid)
            .field("paths", &KindSave::paths);
    }
};

// Pass only names that KindSave::describe() lists, since the result is returned by reference.
const FieldInfo& roundTripField(const char* name) {
    const FieldInfo* f = KindSave::staticType().findField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

// Refuses any reference it is asked for. The kinds in KindSave include asset names but no object
// references, so the round trips must work without one.
const engine::RefResolver noRefs = [](const nlohmann::json&, const engine::TypeInfo*, std::string& error) {
    error = "no references here";
    return std::optional<engine::ObjectRef>();
};

// Gives an empty Value when decoding fails, so a failed read shows up as a mismatch in the
// caller's comparison, with error holding the reason.
Value fromData(const char* name, const nlohmann::json& j, std::string& error) {
    auto v = engine::ValueCodec::fromJson(roundTripField(name), j, noRefs, error);
    return v ? *v : Value();
}

// The binary codec works on whole records, so the value is wrapped in a record with this one field
// and unwrapped again. A failed encode, a failed decode or a field count other than one gives an
// empty Value, which then fails the caller's comparison.
Value throughBinary(const char* name, const Value& v, std::string& error) {
    engine::RecordValue record{&KindSave::staticType(), {{name, v}}};
    auto bytes = engine::BinaryRecord::encode(record, error);
    if (!bytes) {
        return Value();
    }
    auto back = engine::BinaryRecord::decode(*bytes, KindSave::staticType(), error);
    return back && back->fields.size() == 1 ? back->fields[0].second : Value();
}

// Every kind: its data form read, then written and read again as JSON (scene and model files), as a
// binary record (saves), and as text (scripts and the console); each way gives the same value back, and
// the value assigns to the record's field.
TEST(FieldKinds, EveryKindRoundTripsThroughEveryCodec) {
    // A key lists time, value, incoming tangent and outgoing tangent, as the matching JSON row
    // shows: "out": 2 on the first key and "in": 0.5 on the second. Tangents left out of the data
    // read as 0.
    const Curve curve{{{0, 0, 0, 2}, {1, 1, 0.5f, 0}}};
    // Colour keys come first, then alpha keys, and the two lists need not share times. Colours
    // given without alpha, as [1, 0, 0] or "#0000ff", read with alpha 1.
    const Gradient gradient{{{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}, {{0, 1}, {0.5f, 0.25f}}};
    // Some rows pin down rules of the data form. Four named parts make a quaternion, of unit
    // length here since 0.36 + 0.64 = 1, while three numbers are Euler angles, and zeros give the
    // identity. A null asset reads as an empty name that still carries its kind. The second point
    // has no "name", and its record then holds only "cell": absent fields stay absent instead of
    // being filled with defaults.
    const struct {
        const char* field;
        const char* data;
        Value expected;
    } cases[] = {
        // field, as a data file writes it, the value it reads as (a JSON object's keys read in name order)
        {"v4", "[1, 2.5, -3, 4]", Value(glm::vec4(1, 2.5f, -3, 4))},
        {"rotation", R"({"x": 0, "y": 0.6, "z": 0, "w": 0.8})", Value(glm::quat(0.8f, 0, 0.6f, 0))},
        {"rotation", "[0, 0, 0]", Value(glm::quat(1, 0, 0, 0))},
        {"cell", "[-2, 7]", Value(glm::ivec2(-2, 7))},
        {"voxel", "[1, 2, 2147483647]", Value(glm::ivec3(1, 2, 2147483647))},
        {"curve", R"([{"time": 0, "value": 0, "out": 2}, {"time": 1, "value": 1, "in": 0.5}])", Value(curve)},
        {"curve", "[]", Value(Curve{})},
        {"gradient",
         R"({"colorKeys": [{"time": 0, "color": [1, 0, 0]}, {"time": 1, "color": "#0000ff"}],
             "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 0.5, "alpha": 0.25}]})",
         Value(gradient)},
        {"body", R"("Meshes/Crate hull_2")",
         Value(engine::AssetName{engine::AssetKind::Mesh, "Meshes/Crate hull_2"})},
        {"body", "null", Value(engine::AssetName{engine::AssetKind::Mesh, ""})},
        {"sounds", R"(["Pop", "Boom"])",
         Value(engine::ValueList{Value(engine::AssetName{engine::AssetKind::Sound, "Pop"}),
                                 Value(engine::AssetName{engine::AssetKind::Sound, "Boom"})})},
        {"grid", "[[1, 2], [], [3]]",
         Value(engine::ValueList{Value(engine::ValueList{Value(int32_t{1}), Value(int32_t{2})}),
                                 Value(engine::ValueList{}), Value(engine::ValueList{Value(int32_t{3})})})},
        {"paths", R"({"home": [[1, 2], [3, 4]]})",
         Value(engine::ValueMap{
             {"home", Value(engine::ValueList{Value(glm::ivec2(1, 2)), Value(glm::ivec2(3, 4))})}})},
        {"points", R"([{"name": "a", "cell": [1, 2]}, {"cell": [3, 4]}])",
         Value(engine::ValueList{
             Value(engine::RecordValue{
                 &KindPoint::staticType(),
                 {{"cell", Value(glm::ivec2(1, 2))}, {"name", Value(std::string("a"))}}}),
             Value(engine::RecordValue{&KindPoint::staticType(), {{"cell", Value(glm::ivec2(3, 4))}}})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.data);
        std::string error;
        const Value read = fromData(c.field, nlohmann::json::parse(c.data), error);
        // Stops at the first wrong read, because the steps below compare against this value and
        // would only repeat the failure.
        ASSERT_EQ(read, c.expected) << error;
        EXPECT_EQ(fromData(c.field, engine::ValueCodec::toJson(read), error), read) << error;
        EXPECT_EQ(throughBinary(c.field, read, error), read) << error;
        auto text = engine::ValueCodec::fromText(roundTripField(c.field), engine::ValueCodec::toText(read),
                                                 noRefs, error);
        ASSERT_TRUE(text) << error;
        EXPECT_EQ(*text, read);
        KindSave save;
        // A boxed value that compares equal could still have the wrong type for the member, so it
        // is also assigned to a real KindSave. The record names one field only, and that is enough
        // for the assignment to succeed.
        EXPECT_TRUE(engine::FieldTraits<KindSave>::from(
            Value(engine::RecordValue{&KindSave::staticType(), {{c.field, read}}}), save));
    }
}

TEST(FieldKinds, BadDataIsRefusedSayingWhatWasExpected) {
    // Messages for nested data lead to the spot from the outside in, as in "element 0: field
    // 'cell':", with positions counted from 0. A component that does not fit its number type, such
    // as 1e300 for float or 3000000000 for a 32-bit integer, is reported like a wrong count. The
    // quaternion row has w = 2 and so length 2, not 1. The curve row is well formed but steps back
    // from time 1 to time 0.
    const struct {
        const char* field;
        const char* data;
        const char* error;
    } cases[] = {
        {"v4", "[1, 2, 3]", "expected an array of 4 numbers"},
        {"v4", "[1, 2, 3, 1e300]", "expected an array of 4 numbers"},
        {"rotation", R"({"x": 0, "y": 0, "z": 0, "w": 2})", "unit quaternion"},
        {"rotation", "[0, 0]", "Euler degrees"},
        {"cell", "[1.5, 2]", "expected an array of 2 integers"},
        {"voxel", "[1, 2, 3000000000]", "expected an array of 3 integers"},
        {"curve", R"([{"time": 1, "value": 0}, {"time": 0, "value": 1}])",
         "key 1: keys must be in time order"},
        {"curve", R"([{"time": 0}])", "key 0: missing \"value\""},
        {"curve", R"({"keys": []})", "expected an array of keys"},
        {"gradient", R"({"colorKeys": [{"time": 0, "color": "red"}]})", "colour key 0: \"color\""},
        {"gradient", R"({"alphaKeys": [{"time": 0}]})", "alpha key 0: missing \"alpha\""},
        {"gradient", R"({"stops": []})", "unknown key 'stops'"},
        {"points", R"([{"cell": [1, 2, 3]}])", "element 0: field 'cell': expected an array of 2 integers"},
        {"grid", "[[1], [2, 2.5]]", "element 1: element 1: expected an integer, found a fraction"},
        {"paths", R"({"home": [[1, 2, 3]]})", "key 'home': element 0: expected an array of 2 integers"},
        {"body", R"("../secrets")", "'../secrets' is no usable mesh name"},
        {"body", R"({"asset": "Crate"})", "expected the name of a mesh"},
        {"sounds", R"(["Pop", 3])", "element 1: expected the name of a sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.data);
        std::string error;
        EXPECT_FALSE(engine::ValueCodec::fromJson(roundTripField(c.field), nlohmann::json::parse(c.data),
                                                  noRefs, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST(FieldKinds, AnAssetNameKnowsItsKind) {
    KindSave save;
    // Wraps the value in a record with only "body" and assigns that to save. The result tells
    // whether the member's type took it.
    const auto assign = [&save](const Value& v) {
        return engine::FieldTraits<KindSave>::from(
            Value(engine::RecordValue{&KindSave::staticType(), {{"body", v}}}), save);
    };
    EXPECT_TRUE(assign(Value(engine::AssetName{engine::AssetKind::Mesh, "Crate"})));
    EXPECT_EQ(save.body.name, "Crate");
    EXPECT_FALSE(assign(Value(engine::AssetName{engine::AssetKind::Texture, "Crate"})))
        << "a texture is no mesh";
    EXPECT_EQ(roundTripField("body").assetKind, engine::AssetKind::Mesh);
    // For a list of assets the field reports the kind of its elements.
    EXPECT_EQ(roundTripField("sounds").assetKind, engine::AssetKind::Sound);

    // Stored under another kind, a saved name is refused rather than read as this field's kind.
    engine::RecordValue other{&KindSave::staticType(),
                              {{"body", Value(engine::AssetName{engine::AssetKind::Clip, "Run"})}}};
    std::string error;
    // Encoding succeeds although a clip name sits in a mesh field, because the kind is stored
    // along with the name. The mismatch is found on decoding, against the type being read.
    auto bytes = engine::BinaryRecord::encode(other, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_FALSE(engine::BinaryRecord::decode(*bytes, KindSave::staticType(), error));
    EXPECT_THAT(error, HasSubstr("another kind"));
}

TEST(FieldKinds, QuaternionsInDataAreEulerDegreesLikeSceneRotations) {
    std::string error;
    const Value v = fromData("rotation", nlohmann::json::parse("[30, 45, 60]"), error);
    ASSERT_TRUE(v.is<glm::quat>()) << error;
    const glm::quat expected = engine::Rotation::fromEuler({30, 45, 60});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. For unit quaternions, a magnitude of 1 means the rotations are equal.
    EXPECT_NEAR(std::abs(glm::dot(v.as<glm::quat>(), expected)), 1.0f, 1e-6f);
}

TEST(Curve, HermiteBetweenKeysAndHeldOutside) {
    // Rises 0 -> 1 over 2 s leaving with slope 1 and arriving flat; then holds 1 up to 3 s.
    const Curve c{{{0, 0, 0, 1}, {2, 1, 0, 0}, {3, 1, 0, 0}}};
    // At time 1 the first span is half done: the end value 1 adds 0.5, and the starting slope 1
    // over a span of 2 adds 0.125 * 2 = 0.25, which makes 0.75. Times -1 and 10 lie outside the
    // keys and give the first and last value.
    const struct {
        float time;
        float value;
    } cases[] = {
        {-1, 0}, {0, 0}, {1, 0.75f}, {2, 1}, {2.5f, 1}, {3, 1}, {10, 1},
    };
    for (const auto& k : cases) {
        EXPECT_NEAR(c.evaluate(k.time), k.value, 1e-6f) << k.time;
    }
    // A straight line when both tangents are the slope between the keys.
    const Curve line{{{0, 0, 0, 2}, {1, 2, 2, 0}}};
    EXPECT_NEAR(line.evaluate(0.3f), 0.6f, 1e-6f);
    // A curve without keys evaluates to 0 rather than failing.
    EXPECT_EQ(Curve{}.evaluate(1), 0.0f);
}

TEST(Gradient, ColoursAndAlphaBlendLinearlyOnTheirOwnKeys) {
    // The colour keys carry an alpha of 0.1 that must not appear in the results; alpha comes from
    // its own keys at 0.5 and 1. At 0.25 the colour is a quarter of the way from red to blue, so
    // red is 0.75 and blue 0.25.
    const Gradient g{{{0, {1, 0, 0, 0.1f}}, {1, {0, 0, 1, 0.1f}}}, {{0.5f, 1}, {1, 0}}};
    const engine::Color mid = g.evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.25f, 1e-6f);
    EXPECT_NEAR(mid.a, 1.0f, 1e-6f)
        << "before the first alpha key, its alpha; the colour keys' alpha is unused";
    // Halfway between the alpha keys at 0.5 and 1, so alpha is halfway from 1 to 0.
    EXPECT_NEAR(g.evaluate(0.75f).a, 0.5f, 1e-6f);
    // Past the last keys both lists hold their final entry: blue from the colours and 0 from the
    // alphas.
    EXPECT_EQ(g.evaluate(2), (engine::Color{0, 0, 1, 0}));
    // With no keys at all the result is opaque white, so an unset gradient leaves a colour
    // multiplied by it unchanged.
    EXPECT_EQ(Gradient{}.evaluate(0.5f), (engine::Color{1, 1, 1, 1}));
}

} // namespace
