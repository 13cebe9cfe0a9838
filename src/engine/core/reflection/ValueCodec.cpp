/*
 * Turns JSON into boxed Values and back. Reading goes through fromJson, which converts by the
 * field's kind and then applies the field's check; lists, maps and records call it again for what
 * they hold, so nesting follows the field tables. A refusal comes back as nullopt with the reason
 * in `error`, and the containers put the place in front of that text on the way out. Writing goes
 * by the type held in the Value and needs no field. toText and fromText wrap the two directions
 * for plain text such as an unquoted name.
 */
#include "engine/core/reflection/ValueCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/data/JsonReader.h"
#include "engine/core/objects/Object.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/FieldTraits.h"

// Every field kind has its case in the codec's switches.
#pragma GCC diagnostic error "-Wswitch"

namespace engine {

namespace {

using nlohmann::json;

// `out` needs room for maxCount floats. Places past the array's length are not touched, which is
// how a caller's defaults survive: three colour channels leave the fourth at 1. After a failure
// `out` may be partly written.
bool readFloats(const json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !numberFits(j[i].get<double>(), out[i])) {
            return false;
        }
    }
    return true;
}

// A JSON number as the field's number type, refused when it does not fit (out of range, or a fraction for
// an integer).
template <class N> std::optional<Value> number(const json& j, std::string& error) {
    if (!j.is_number()) {
        error = std::is_integral_v<N> ? "expected an integer" : "expected a number";
        return std::nullopt;
    }
    N out{};
    bool fits = false;
    // The unsigned test must come first, because is_number_integer is also true for unsigned
    // numbers. Read as int64_t, 9223372036854775808 would turn negative before the range check saw
    // it.
    if (j.is_number_unsigned()) {
        fits = numberFits(j.get<uint64_t>(), out);
    } else if (j.is_number_integer()) {
        fits = numberFits(j.get<int64_t>(), out);
    } else {
        const double d = j.get<double>();
        fits = numberFits(d, out);
        // Separates two reasons for the same refusal: 2.5 for an integer field is a fraction,
        // while 1e300 is whole and falls through to "out of range".
        if (!fits && std::is_integral_v<N> && std::isfinite(d) && std::trunc(d) != d) {
            error = "expected an integer, found a fraction";
            return std::nullopt;
        }
    }
    if (!fits) {
        error = std::is_integral_v<N> ? "integer out of range" : "number out of range";
        return std::nullopt;
    }
    return Value(out);
}

// Enumeration keys may also be written as numbers.
bool isInteger(const std::string& s) {
    // The whole text must be consumed, so "12a" fails, as do a leading plus sign or space. A
    // number too large for long long fails too, so std::stoll can follow a true result without
    // throwing.
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool readInts(const json& j, int32_t* out, size_t count) {
    if (!j.is_array() || j.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const json& n = j[i];
        // Unsigned first, for the same reason as in number(). Each element is checked on its own,
        // so `out` may be partly written when a later one fails.
        const bool fits = n.is_number_unsigned()  ? numberFits(n.get<uint64_t>(), out[i])
                          : n.is_number_integer() ? numberFits(n.get<int64_t>(), out[i])
                          : n.is_number()         ? numberFits(n.get<double>(), out[i])
                                                  : false;
        if (!fits) {
            return false;
        }
    }
    return true;
}

// A float member of a key object; `fallback` when left out (null: required).
bool readMember(const json& j, const char* key, float& out, const float* fallback, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (fallback) {
            out = *fallback;
            return true;
        }
        // The message names just the member; callers such as readKeys add which key it was in.
        error = std::string("missing \"") + key + "\"";
        return false;
    }
    if (!it->is_number() || !numberFits(it->get<double>(), out)) {
        error = std::string("\"") + key + "\" expected a number within float range";
        return false;
    }
    return true;
}

// Keys are objects with a "time", in time order.
template <class Key, class Read>
bool readKeys(const json& j, const char* what, std::vector<Key>& keys, Read read, std::string& error) {
    if (!j.is_array()) {
        error = std::string(what) + ": expected an array of keys";
        return false;
    }
    constexpr float zero = 0.0f;
    // Earlier keys stay in `keys` when a later one fails, so a caller must drop the vector on
    // false. An empty array is accepted and adds nothing.
    for (size_t i = 0; i < j.size(); ++i) {
        Key key;
        const std::string where = std::string(what) + " " + std::to_string(i) + ": ";
        if (!j[i].is_object()) {
            error = where + "expected an object";
            return false;
        }
        // A key without "time" is at 0. `error` is first filled by the failing reader and then
        // rebuilt with the place in front, for example "key 2: missing \"value\"".
        if (!readMember(j[i], "time", key.time, &zero, error) || !read(j[i], key, error)) {
            error = where + error;
            return false;
        }
        // Equal times pass, just a step back is refused: times 0, 0.5, 0.2 fail at key 2. Since a
        // missing time means 0, leaving it out after a key at 0.5 fails as well.
        if (!keys.empty() && key.time < keys.back().time) {
            error = where + "keys must be in time order";
            return false;
        }
        keys.push_back(key);
    }
    return true;
}

// Accepts two forms, told apart by JSON type: an array of three Euler angles in degrees, or an
// object with the four components. Failure in either gives the one message at the end, which
// replaces what readMember wrote.
std::optional<Value> quatFromJson(const json& j, std::string& error) {
    float v[4] = {0, 0, 0, 1};
    if (readFloats(j, v, 3, 3)) {
        return Value(Rotation::fromEuler(glm::vec3(v[0], v[1], v[2])));
    }
    // With exactly four members and all four names required, there is no room for an unknown key.
    if (j.is_object() && j.size() == 4) {
        const char* names[] = {"x", "y", "z", "w"};
        bool ok = true;
        for (size_t i = 0; i < 4 && ok; ++i) {
            ok = readMember(j, names[i], v[i], nullptr, error);
        }
        // The length may differ from 1 by less than 0.001, which leaves room for rounding in
        // written components. w = 1.0005 with the rest 0 passes, and four zeros are refused. The
        // components are kept as read, not normalised.
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        if (ok && std::abs(length - 1.0f) < 1e-3f) {
            // The constructor takes w first, while `v` holds x, y, z, w.
            return Value(glm::quat(v[3], v[0], v[1], v[2]));
        }
    }
    error = "expected Euler degrees [x, y, z] or a unit quaternion {\"x\", \"y\", \"z\", \"w\"}";
    return std::nullopt;
}

std::optional<Value> curveFromJson(const json& j, std::string& error) {
    Curve curve;
    constexpr float zero = 0.0f;
    // Only "value" is required here; a tangent left out is 0, which is flat.
    auto member = [&](const json& k, CurveKey& key, std::string& why) {
        return readMember(k, "value", key.value, nullptr, why) &&
               readMember(k, "in", key.inTangent, &zero, why) &&
               readMember(k, "out", key.outTangent, &zero, why);
    };
    if (!readKeys(j, "key", curve.keys, member, error)) {
        return std::nullopt;
    }
    return Value(std::move(curve));
}

// Declared early because gradient colour keys are read with it.
std::optional<Value> colorFromJson(const json& j, std::string& error);

std::optional<Value> gradientFromJson(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected {\"colorKeys\": [...], \"alphaKeys\": [...]}";
        return std::nullopt;
    }
    Gradient g;
    auto colorMember = [](const json& k, GradientColorKey& key, std::string& why) {
        auto it = k.find("color");
        // A missing "color" never reaches colorFromJson, so `why` is still without a reason then
        // and the message below supplies "missing" itself.
        auto c = it == k.end() ? std::nullopt : colorFromJson(*it, why);
        if (!c) {
            why = "\"color\": " + (it == k.end() ? std::string("missing") : why);
            return false;
        }
        key.color = c->as<Color>();
        return true;
    };
    auto alphaMember = [](const json& k, GradientAlphaKey& key, std::string& why) {
        return readMember(k, "alpha", key.alpha, nullptr, why);
    };
    for (const auto& [name, item] : j.items()) {
        // Picks the reader by key name; the last branch uses the comma operator to set the error
        // and yield false. Both lists are optional, and one left out stays as a new Gradient has
        // it.
        const bool ok = name == "colorKeys"   ? readKeys(item, "colour key", g.colorKeys, colorMember, error)
                        : name == "alphaKeys" ? readKeys(item, "alpha key", g.alphaKeys, alphaMember, error)
                                              : (error = "unknown key '" + name + "'", false);
        if (!ok) {
            return std::nullopt;
        }
    }
    return Value(std::move(g));
}

// Takes "#rrggbb" or "#rrggbbaa"; alpha is 1 in the short form. "#ff8000" gives 1, 128/255 (about
// 0.502), 0 and 1.
std::optional<Value> colorFromString(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {1, 1, 1, 1};
    // The bound follows the length: 7 characters give three rounds, 9 give four, so `channels` is
    // never overrun.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
        // Both digits must be used up; "1g" stops after the first one and is refused.
        if (ec != std::errc() || p != s.data() + 3 + i * 2) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(v) / 255.0f;
    }
    return Value(Color{channels[0], channels[1], channels[2], channels[3]});
}

std::optional<Value> colorFromJson(const json& j, std::string& error) {
    float v[4] = {1, 1, 1, 1};
    // Three or four numbers. The channels are not clamped, so values above 1 pass through.
    if (readFloats(j, v, 3, 4)) {
        return Value(Color{v[0], v[1], v[2], v[3]});
    }
    // A string that is no colour falls through to the shared message below.
    if (j.is_string()) {
        if (auto c = colorFromString(j.get<std::string>())) {
            return c;
        }
    }
    error = "expected a colour ([r, g, b, a] or \"#rrggbb\")";
    return std::nullopt;
}

// A flags value written as a list of its values' names (or numbers): all of them set. [] is none.
std::optional<Value> flagsFromJson(const json& j, const EnumInfo& info, std::string& error) {
    // Collected unsigned and joined with OR, so order and repeats do not matter: names worth 1 and
    // 4 give 5. The caller has already made sure that `j` is an array.
    uint64_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        std::optional<int64_t> v;
        if (e.is_string()) {
            // An unknown name, a fraction, or a number beyond int64_t leaves `v` empty, and one
            // such element refuses the whole list.
            v = info.valueOf(e.get<std::string>());
        } else if (int64_t n = 0; (e.is_number_unsigned() && numberFits(e.get<uint64_t>(), n)) ||
                                  (e.is_number_integer() && numberFits(e.get<int64_t>(), n))) {
            v = n;
        }
        if (!v || !info.accepts(*v)) {
            error = "element " + std::to_string(i) + ": " + JsonReader::excerptOf(e) + " is not a value of " +
                    info.typeName;
            return std::nullopt;
        }
        bits |= static_cast<uint64_t>(*v);
    }
    return Value(EnumValue{static_cast<int64_t>(bits), &info});
}

// A flags value as data writes it: the name of the value it equals exactly (a single flag, "All"), else
// the list of its set bits, low to high, each by the name of the value that is that bit alone or else as
// its number. None set is [] unless a value named it.
json flagsToJson(const EnumValue& v) {
    // `v.info` must not be null; toJson checks it before calling. The exact match comes first so
    // that a named combination is written as its one name instead of being split into bits.
    if (const std::string* name = v.info->nameOf(v.value)) {
        return *name;
    }
    json list = json::array();
    // Unsigned, so testing the top bit does not depend on the sign. Value 5, where 1 is named
    // \"A\" and neither 4 nor 5 has a name, becomes [\"A\", 4].
    const auto bits = static_cast<uint64_t>(v.value);
    for (int i = 0; i < 64; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        if ((bits & bit) == 0) {
            continue;
        }
        if (const std::string* name = v.info->nameOf(static_cast<int64_t>(bit))) {
            list.push_back(*name);
        } else {
            list.push_back(bit);
        }
    }
    return list;
}

// A bound call's fixed argument: one plain value, kept as the data wrote it; the operation's parameter
// converts it when the call runs (whether it can is checked where the scene is read).
std::optional<Value> boundArgument(const json& j, std::string& error) {
    if (j.is_boolean()) {
        return Value(j.get<bool>());
    }
    if (j.is_string()) {
        return Value(j.get<std::string>());
    }
    // Just numbers above the int64_t maximum stay unsigned; other integers are boxed as int64_t,
    // so an argument 2 has the same type however the parser classed it. Integers must be handled
    // before the general number case, which would make them doubles.
    if (j.is_number_unsigned() &&
        j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return Value(j.get<uint64_t>());
    }
    if (j.is_number_integer()) {
        return Value(j.get<int64_t>());
    }
    if (j.is_number()) {
        return Value(j.get<double>());
    }
    error = "\"argument\": expected a number, true or false, or a string";
    return std::nullopt;
}

// [{"object": "Path", "component": "Type", "operation": "Name", "argument": 2}, ...]; the object is
// resolved like any reference to a scene object of the file.
std::optional<Value> boundCallsFromJson(const json& j, const RefResolver& resolve, std::string& error) {
    if (!j.is_array()) {
        error = "expected an array of calls";
        return std::nullopt;
    }
    BoundCallList calls;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& c = j[i];
        // Call numbers in messages start at 1, unlike the element and key numbers elsewhere in the
        // codec, which start at 0.
        auto fail = [&](std::string why) {
            error = "call " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        };
        if (!c.is_object()) {
            return fail("expected {\"object\", \"component\", \"operation\"}");
        }
        // Unknown keys are refused, so a misspelt \"argument\" is reported and not silently
        // dropped.
        for (const auto& [key, item] : c.items()) {
            if (key != "object" && key != "component" && key != "operation" && key != "argument") {
                return fail("unknown key '" + JsonReader::excerpt(key) + "'");
            }
        }
        // The object's path may be "" (a template's root); the names may not.
        for (const char* key : {"object", "component", "operation"}) {
            // The contains test must come first: indexing a const JSON object with a missing key
            // is undefined behaviour.
            if (!c.contains(key) || !c[key].is_string() ||
                (std::string_view(key) != "object" && c[key].get<std::string>().empty())) {
                return fail(std::string("\"") + key + "\": expected a name");
            }
        }
        BoundCallValue call;
        std::string why;
        // The bare path is wrapped as {\"object\": path}, the form handed to the resolver, along
        // with the scene object type the target must have.
        const auto target = resolve(json{{"object", c["object"]}}, &SceneObject::staticType(), why);
        if (!target) {
            return fail(why);
        }
        call.target = *target;
        call.component = c["component"].get<std::string>();
        call.operation = c["operation"].get<std::string>();
        // No \"argument\" leaves the list empty, and boundCallsToJson then leaves the key out
        // again. An explicit null is refused, since boundArgument has no case for it.
        if (c.contains("argument")) {
            auto argument = boundArgument(c["argument"], why);
            if (!argument) {
                return fail(why);
            }
            call.argument.push_back(std::move(*argument));
        }
        calls.push_back(std::move(call));
    }
    return Value(std::move(calls));
}

json boundCallsToJson(const BoundCallList& calls, bool targetsByName) {
    json out = json::array();
    for (const BoundCallValue& c : calls) {
        // With targetsByName an empty target is written as \"\"; otherwise the target goes through
        // toJson and carries an instance id, 0 when empty.
        json call = {{"object", targetsByName ? json(c.target.object ? c.target.object->name() : "")
                                              : ValueCodec::toJson(Value(c.target))},
                     {"component", c.component},
                     {"operation", c.operation}};
        if (!c.argument.empty()) {
            call["argument"] = ValueCodec::toJson(c.argument.front());
        }
        out.push_back(std::move(call));
    }
    return out;
}

} // namespace

// Converts an object member by member against the record's field table. Just the fields present
// are stored, so {} gives a record with none, and one bad member refuses the whole record.
std::optional<Value> ValueCodec::record(const TypeInfo* type, const json& j, const RefResolver& resolve,
                                        std::string& error) {
    if (!type) {
        error = "unsupported field kind";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "expected an object of the fields of " + type->name();
        return std::nullopt;
    }
    RecordValue out{type, {}};
    for (const auto& [key, item] : j.items()) {
        const FieldInfo* member = type->findField(key);
        // A field that exists but is not marked as a setting is reported as unknown, the same as a
        // misspelt one.
        if (!member || !member->has(FieldFlag::Setting)) {
            error = "unknown field '" + key + "' of " + type->name();
            return std::nullopt;
        }
        // This overload also applies the member's own check. Nested failures read from the outside
        // in: \"field 'a': field 'b': expected a string\".
        auto v = fromJson(*member, item, resolve, error);
        if (!v) {
            error = "field '" + key + "': " + error;
            return std::nullopt;
        }
        // The JSON library's default object iterates in key order, so the fields are stored sorted
        // by name whatever order the data had, and two records with the same fields compare equal.
        out.fields.emplace_back(key, std::move(*v));
    }
    return Value(std::move(out));
}

std::optional<Value> ValueCodec::fromJson(const FieldInfo& field, const json& j, const RefResolver& resolve,
                                          std::string& error) {
    std::optional<Value> v = fromJson(field.kind, field, j, resolve, error, false);
    // The check runs after conversion succeeds, on the finished value. For a list or map that is
    // the whole container, and admits is handed `error` for its reason.
    if (const FieldCheck* check = field.attribute<FieldCheck>(); v && check && !check->admits(*v, error)) {
        return std::nullopt;
    }
    return v;
}

// `kind` is passed apart from `field` because a list's or map's simple elements are described by
// the container's own field. With `element` true, the enumeration and reference type come from its
// elementEnum and elementRefType.
std::optional<Value> ValueCodec::fromJson(FieldKind kind, const FieldInfo& field, const json& j,
                                          const RefResolver& resolve, std::string& error, bool element) {
    switch (kind) {
    case FieldKind::Bool:
        if (j.is_boolean()) {
            return Value(j.get<bool>());
        }
        error = "expected true or false";
        return std::nullopt;
    case FieldKind::Int32:
        return number<int32_t>(j, error);
    case FieldKind::Int64:
        return number<int64_t>(j, error);
    case FieldKind::UInt64:
        return number<uint64_t>(j, error);
    case FieldKind::Float:
        return number<float>(j, error);
    case FieldKind::Double:
        return number<double>(j, error);
    case FieldKind::String:
        if (j.is_string()) {
            return Value(j.get<std::string>());
        }
        error = "expected a string";
        return std::nullopt;
    case FieldKind::Enum: {
        const EnumInfo* info = element ? field.elementEnum : field.enumInfo;
        // A string without an enumeration table falls through to the last message of this case, as
        // there is nothing to look the name up in.
        if (j.is_string() && info) {
            if (auto v = info->valueOf(j.get<std::string>())) {
                return Value(EnumValue{*v, info});
            }
            error = "'" + j.get<std::string>() + "' is not a value of " + info->typeName;
            return std::nullopt;
        }
        if (j.is_number()) {
            // A number must name a value (flags: a combination of values).
            int64_t n = 0;
            // A JSON number written with a fraction part, even 2.0, is not taken as an enumeration
            // value. Without a table any number that fits int64_t is accepted.
            const bool whole = j.is_number_unsigned()  ? numberFits(j.get<uint64_t>(), n)
                               : j.is_number_integer() ? numberFits(j.get<int64_t>(), n)
                                                       : false;
            if (whole && (!info || info->accepts(n))) {
                return Value(EnumValue{n, info});
            }
            error = j.dump() + " is not a value of " + (info ? info->typeName : "the enumeration");
            return std::nullopt;
        }
        // Just flags may be lists; for a plain enumeration an array ends in the message below.
        if (j.is_array() && info && info->flags) {
            return flagsFromJson(j, *info, error);
        }
        error = info && info->flags ? "expected a name, a list of names or a number"
                                    : "expected the name of an enumeration value";
        return std::nullopt;
    }
    case FieldKind::Vec2: {
        float v[2];
        if (readFloats(j, v, 2, 2)) {
            return Value(glm::vec2(v[0], v[1]));
        }
        error = "expected an array of 2 numbers";
        return std::nullopt;
    }
    case FieldKind::Vec3: {
        float v[3];
        if (readFloats(j, v, 3, 3)) {
            return Value(glm::vec3(v[0], v[1], v[2]));
        }
        error = "expected an array of 3 numbers";
        return std::nullopt;
    }
    case FieldKind::Color:
        return colorFromJson(j, error);
    case FieldKind::Vec4: {
        float v[4];
        if (readFloats(j, v, 4, 4)) {
            return Value(glm::vec4(v[0], v[1], v[2], v[3]));
        }
        error = "expected an array of 4 numbers";
        return std::nullopt;
    }
    case FieldKind::Quat:
        return quatFromJson(j, error);
    case FieldKind::IVec2: {
        int32_t v[2];
        if (readInts(j, v, 2)) {
            return Value(glm::ivec2(v[0], v[1]));
        }
        error = "expected an array of 2 integers";
        return std::nullopt;
    }
    case FieldKind::IVec3: {
        int32_t v[3];
        if (readInts(j, v, 3)) {
            return Value(glm::ivec3(v[0], v[1], v[2]));
        }
        error = "expected an array of 3 integers";
        return std::nullopt;
    }
    case FieldKind::AssetRef: {
        // A name (null or "" names none); which asset it is, is the owning layer's business.
        const char* kindText = assetKindName(field.assetKind);
        // Null becomes an AssetName with an empty name that still carries the field's asset kind;
        // toJson writes it back as null.
        if (j.is_null()) {
            return Value(AssetName{field.assetKind, {}});
        }
        if (j.is_string() && AssetName::wellFormed(j.get<std::string>())) {
            return Value(AssetName{field.assetKind, j.get<std::string>()});
        }
        error = j.is_string() ? "'" + j.get<std::string>() + "' is no usable " + kindText + " name"
                              : std::string("expected the name of a ") + kindText;
        return std::nullopt;
    }
    case FieldKind::Curve:
        return curveFromJson(j, error);
    case FieldKind::Gradient:
        return gradientFromJson(j, error);
    case FieldKind::ObjectRef: {
        const TypeInfo* refType = element ? field.elementRefType : field.refType;
        // Null and empty references are left to the resolver as well; it also supplies the error
        // text.
        if (auto r = resolve(j, refType, error)) {
            return Value(*r);
        }
        return std::nullopt;
    }
    case FieldKind::List: {
        if (!j.is_array()) {
            error = "expected an array";
            return std::nullopt;
        }
        ValueList list;
        for (size_t i = 0; i < j.size(); ++i) {
            // An element with a field entry of its own takes the checking overload, which allows
            // lists of lists and a check per element. Otherwise elementKind decides, and no check
            // runs on the single element.
            auto v = field.element ? fromJson(*field.element, j[i], resolve, error)
                                   : fromJson(field.elementKind, field, j[i], resolve, error, true);
            if (!v) {
                error = "element " + std::to_string(i) + ": " + error;
                return std::nullopt;
            }
            list.push_back(std::move(*v));
        }
        return Value(std::move(list));
    }
    case FieldKind::Map: {
        if (!j.is_object()) {
            error = "expected an object";
            return std::nullopt;
        }
        ValueMap map;
        for (const auto& [key, item] : j.items()) {
            // A key must be a value's name or an accepted number. isInteger stands before
            // std::stoll because that call throws on text that is no number or is out of range.
            if (field.keyEnum && !field.keyEnum->valueOf(key) &&
                !(isInteger(key) && field.keyEnum->accepts(std::stoll(key)))) {
                error = "key '" + key + "' is not a value of " + field.keyEnum->typeName;
                return std::nullopt;
            }
            if (field.integerKeys && !isInteger(key)) {
                error = "key '" + key + "' is not a whole number";
                return std::nullopt;
            }
            // Same choice between a full element entry and a bare elementKind as for lists.
            auto v = field.element ? fromJson(*field.element, item, resolve, error)
                                   : fromJson(field.elementKind, field, item, resolve, error, true);
            if (!v) {
                error = "key '" + key + "': " + error;
                return std::nullopt;
            }
            // The key stays the text from the data, even for integer and enumeration keys: \"3\"
            // is not turned into 3 here.
            map.emplace_back(key, std::move(*v));
        }
        return Value(std::move(map));
    }
    case FieldKind::Record:
        return record(field.recordType, j, resolve, error);
    case FieldKind::BoundEvent:
        return boundCallsFromJson(j, resolve, error);
    }
    // Every case above returns, so this is reached only by a kind that matches no enumerator.
    error = "unsupported field kind";
    return std::nullopt;
}

json ValueCodec::toJson(const Value& value) {
    // The branch is chosen at compile time for each alternative of the variant, so no field entry
    // is needed to write a value.
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, EnumValue>) {
                // Flags without any listed values skip flagsToJson and are written as their number
                // below.
                if (v.info && v.info->flags && !v.info->values.empty()) {
                    return flagsToJson(v);
                }
                if (v.info) {
                    if (auto n = v.info->nameOf(v.value)) {
                        return *n;
                    }
                }
                // The number is the fallback when there is no table or no name for the value.
                return v.value;
            } else if constexpr (std::is_same_v<V, glm::vec2>) {
                return json::array({v.x, v.y});
            } else if constexpr (std::is_same_v<V, glm::vec3>) {
                return json::array({v.x, v.y, v.z});
            } else if constexpr (std::is_same_v<V, Color>) {
                return json::array({v.r, v.g, v.b, v.a});
            } else if constexpr (std::is_same_v<V, glm::vec4>) {
                return json::array({v.x, v.y, v.z, v.w});
            } else if constexpr (std::is_same_v<V, glm::quat>) {
                // Exact components; data may also write Euler degrees.
                return json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
            } else if constexpr (std::is_same_v<V, glm::ivec2>) {
                return json::array({v.x, v.y});
            } else if constexpr (std::is_same_v<V, glm::ivec3>) {
                return json::array({v.x, v.y, v.z});
            } else if constexpr (std::is_same_v<V, AssetName>) {
                return v.name.empty() ? json(nullptr) : json(v.name);
            } else if constexpr (std::is_same_v<V, Curve>) {
                // The same array of keys that curveFromJson reads, with both tangents written out
                // even when 0.
                json keys = json::array();
                for (const CurveKey& k : v.keys) {
                    keys.push_back(
                        {{"time", k.time}, {"value", k.value}, {"in", k.inTangent}, {"out", k.outTangent}});
                }
                return keys;
            } else if constexpr (std::is_same_v<V, Gradient>) {
                json colors = json::array();
                // Three channels are written; when read back, the missing fourth is 1.
                for (const GradientColorKey& k : v.colorKeys) {
                    colors.push_back(
                        {{"time", k.time}, {"color", json::array({k.color.r, k.color.g, k.color.b})}});
                }
                json alphas = json::array();
                for (const GradientAlphaKey& k : v.alphaKeys) {
                    alphas.push_back({{"time", k.time}, {"alpha", k.alpha}});
                }
                return json{{"colorKeys", colors}, {"alphaKeys", alphas}};
            } else if constexpr (std::is_same_v<V, ObjectRef>) {
                return json{{"instanceID", v.object ? v.object->instanceId() : 0}};
            } else if constexpr (std::is_same_v<V, ValueList>) {
                json a = json::array();
                for (const auto& e : v) {
                    a.push_back(toJson(e));
                }
                return a;
            } else if constexpr (std::is_same_v<V, ValueMap>) {
                json o = json::object();
                for (const auto& [k, e] : v) {
                    o[k] = toJson(e);
                }
                return o;
            } else if constexpr (std::is_same_v<V, RecordValue>) {
                // The record's type is not written, so reading it back relies on the field's
                // recordType.
                json o = json::object();
                for (const auto& [k, e] : v.fields) {
                    o[k] = toJson(e);
                }
                return o;
            } else if constexpr (std::is_same_v<V, BoundCallList>) {
                return boundCallsToJson(v, false);
            } else {
                // A new value type without a branch of its own stops the build here, unless it is
                // arithmetic and passes as a JSON number or boolean.
                static_assert(std::is_arithmetic_v<V> || std::is_same_v<V, std::string>,
                              "every kind of value has its JSON form");
                return v;
            }
        },
        value.data);
}

// Strings come back without quotes and objects by name, where toJson would give an instance id.
// What is left goes through toJson as compact JSON.
std::string ValueCodec::toText(const Value& value) {
    if (auto s = value.tryAs<std::string>()) {
        return *s;
    }
    if (auto b = value.tryAs<bool>()) {
        return *b ? "true" : "false";
    }
    if (auto r = value.tryAs<ObjectRef>()) {
        return r->object ? r->object->name() : "null";
    }
    // Targets by name, as single references: instance ids depend on what else the process made.
    if (auto calls = value.tryAs<BoundCallList>()) {
        return boundCallsToJson(*calls, true).dump();
    }
    json j = toJson(value);
    // Names of enumeration values and assets are JSON strings by now and also lose their quotes;
    // an empty asset name gives \"null\".
    return j.is_string() ? j.get<std::string>() : j.dump();
}

std::optional<Value> ValueCodec::fromText(const FieldInfo& field, const std::string& text,
                                          const RefResolver& resolve, std::string& error) {
    json j;
    // Text for these kinds is not parsed, so a string field given 12 or true keeps those
    // characters. An asset or object reference treats the word null as JSON null, by way of the
    // parser below; a string field keeps it as text.
    if (field.kind == FieldKind::String || (field.kind == FieldKind::AssetRef && text != "null")) {
        j = text;
    } else if (field.kind == FieldKind::ObjectRef && text != "null") {
        // A bare word for an object field is handed to the resolver as {\"asset\": text}.
        j = json{{"asset", text}};
    } else {
        // Through the data files' reader, so a hostile value (nested without end) is text, not a crash.
        std::string notJson;
        if (!JsonReader::parse(text, j, notJson)) {
            // Text that is no JSON is taken as a plain string, which lets an enumeration name be
            // typed without quotes. Whether the field accepts a string is decided by fromJson.
            j = text;
        }
    }
    // Goes through the checking overload, so typed text must meet the same field check as data
    // from a file.
    return fromJson(field, j, resolve, error);
}

} // namespace engine
