/*
 * Copies the members of one JSON object onto the fields of an object that already exists. The text
 * first has its bare special numbers rewritten as marked strings, then goes through JsonReader;
 * each top-level key is looked up in the target's reflected type, its value converted to the
 * field's kind and handed to the field's setter. A reason for skipping travels back up as text, so
 * one bad value costs only its own key, while text that does not parse to an object assigns
 * nothing.
 */
#include "engine/core/data/JsonOverwrite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/objects/Object.h"
#include "engine/core/reflection/Reflection.h"

namespace engine {

namespace {

using nlohmann::json;

// The model writer puts NaN and the infinities bare, which strict JSON does not allow. Outside strings
// and in value position they are quoted before parsing; the leading NUL keeps the quoted form apart from
// any text a real file would hold.
struct Special {
    std::string_view bare;
    std::string_view quoted;
    double value;
};
// The quoted column holds the six characters of the escape, not a real NUL byte, so the rewritten
// text gets past JsonReader's refusal of NUL bytes; the parser then decodes the escape to the one
// NUL that specialValue looks for.
constexpr Special kSpecials[] = {
    {"-Infinity", R"("\u0000-Infinity")", -std::numeric_limits<double>::infinity()},
    {"Infinity", R"("\u0000Infinity")", std::numeric_limits<double>::infinity()},
    {"NaN", R"("\u0000NaN")", std::numeric_limits<double>::quiet_NaN()},
};

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns the text with the bare special values quoted, or nothing when there are none (the common case).
std::optional<std::string> quoteSpecialValues(std::string_view text) {
    std::optional<std::string> out;
    char lastSignificant = '\0';
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = JsonReader::endOfString(text, i);
            lastSignificant = c;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        // A value can only start after one of these three. A comma also comes before an object
        // key, but valid keys open with a quote and were stepped over above.
        const bool valuePosition = lastSignificant == ':' || lastSignificant == '[' || lastSignificant == ',';
        lastSignificant = c;
        if (!valuePosition) {
            continue;
        }
        for (const Special& special : kSpecials) {
            const size_t end = i + special.bare.size();
            if (text.substr(i, special.bare.size()) != special.bare ||
                (end < text.size() && isWordChar(text[end]))) {
                continue;
            }
            if (!out) {
                out.emplace();
                out->reserve(text.size() + 16);
            }
            // For {"a":NaN} the word starts at 5 and end is 8: the first five characters and the
            // quoted form are appended, copied becomes 8, and i is set to 7 so that the loop's ++i
            // goes on at the closing brace.
            out->append(text.substr(copied, i - copied));
            out->append(special.quoted);
            copied = end;
            i = end - 1;
            // Anything but ':', '[' or ',' will do here: no second value may follow directly, so
            // in [NaN NaN] the second stays bare and fails to parse.
            lastSignificant = 'x';
            break;
        }
    }
    if (out) {
        out->append(text.substr(copied));
    }
    return out;
}

std::optional<double> specialValue(const json& j) {
    if (!j.is_string()) {
        return std::nullopt;
    }
    const auto& text = j.get_ref<const std::string&>();
    for (const Special& special : kSpecials) {
        // The parsed text is one character longer than the bare word. An ordinary string "NaN" has
        // three characters, not four, and so stays a string that number fields refuse.
        if (text.size() == special.bare.size() + 1 && text[0] == '\0' &&
            text.compare(1, std::string::npos, special.bare) == 0) {
            return special.value;
        }
    }
    return std::nullopt;
}

bool readable(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
    case FieldKind::Int32:
    case FieldKind::Int64:
    case FieldKind::UInt64:
    case FieldKind::Float:
    case FieldKind::Double:
        return true;
    default:
        return false;
    }
}

// The public stored field the key names, searching the most derived type first.
const FieldInfo* publicField(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = t->base()) {
        for (const auto& f : t->ownFields()) {
            // A field that fails these tests does not end the search, so a base's public field of
            // the same name can still be found behind a private one.
            if (f.name == name && !f.has(FieldFlag::Private) && !f.has(FieldFlag::Property) && f.set) {
                return &f;
            }
        }
    }
    return nullptr;
}

// `lowest` and `limit` bound the integer range as doubles: lowest <= v < limit.
template <class I> std::optional<Value> integerValue(const json& j, double lowest, double limit) {
    // nlohmann's is_number_integer is also true for unsigned numbers, so the unsigned case must
    // come first: a value above the int64 maximum would not survive get<int64_t>.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) {
            return Value(static_cast<I>(u));
        }
        return std::nullopt;
    }
    if (j.is_number_integer()) {
        const auto s = j.get<int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (s >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
                s <= static_cast<int64_t>(std::numeric_limits<I>::max())) {
                return Value(static_cast<I>(s));
            }
        } else if (s >= 0) {
            return Value(static_cast<I>(s));
        }
        return std::nullopt;
    }
    // Whole numbers only: a fraction is refused, never cut.
    const double d = j.get<double>();
    // The upper bound is exclusive since the largest 64-bit integers have no exact double: 2^63 -
    // 1 would round to 2^63, and casting that to int64_t is undefined. For an int32 field 1e3
    // gives 1000, while 2.5 and 2147483648.0 are refused.
    if (std::isfinite(d) && std::trunc(d) == d && d >= lowest && d < limit) {
        return Value(static_cast<I>(d));
    }
    return std::nullopt;
}

// Doubles from here up round to float infinity.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// The value for the field, or nothing with `why` set.
std::optional<Value> convert(FieldKind kind, const json& j, std::string& why) {
    if (kind == FieldKind::Bool) {
        if (j.is_boolean()) {
            return Value(j.get<bool>());
        }
        why = "expects true or false";
        return std::nullopt;
    }
    const std::optional<double> special = specialValue(j);
    if (!j.is_number() && !special) {
        why = "expects a number";
        return std::nullopt;
    }
    std::optional<Value> v;
    switch (kind) {
    case FieldKind::Int32:
        // A special value arrives as a JSON string, on which integerValue's get<double>() would
        // throw; it is turned away first and ends up as out of range.
        v = special ? std::nullopt : integerValue<int32_t>(j, -2147483648.0, 2147483648.0);
        break;
    case FieldKind::Int64:
        v = special ? std::nullopt : integerValue<int64_t>(j, -0x1p63, 0x1p63);
        break;
    case FieldKind::UInt64:
        v = special ? std::nullopt : integerValue<uint64_t>(j, 0.0, 0x1p64);
        break;
    case FieldKind::Float: {
        const double d = special ? *special : j.get<double>();
        // NaN and the infinities pass as they are; a finite number too big for float, such as
        // 1e39, is refused instead of silently becoming infinity.
        if (!std::isfinite(d) || std::abs(d) < kFloatOverflow) {
            v = Value(static_cast<float>(d));
        }
        break;
    }
    case FieldKind::Double:
        v = Value(special ? *special : j.get<double>());
        break;
    default:
        break;
    }
    if (!v) {
        why = "is out of range";
    }
    return v;
}

// Gives the key's value to the field it names. Why it was skipped when it was; nothing when it was taken
// or names a field the reader leaves alone.
std::optional<std::string> assign(const TypeInfo& type, Object& target, const std::string& key,
                                  const json& value) {
    const FieldInfo* field = publicField(type, key);
    if (!field || !readable(field->kind)) {
        if (type.findField(key)) {
            return std::nullopt;
        }
        return "key '" + key + "' names no field of " + type.name();
    }
    std::string why;
    const std::optional<Value> v = convert(field->kind, value, why);
    if (!v) {
        return "field '" + key + "' " + why + ", found " + JsonReader::excerptOf(value);
    }
    if (!field->set(target, *v)) {
        return "field '" + key + "' cannot be set";
    }
    return std::nullopt;
}

} // namespace

JsonOverwrite::Result JsonOverwrite::overwrite(std::string_view text, Object& target,
                                               std::string_view source) {
    const std::string label = "JsonOverwrite: " + std::string(source) + ": ";
    Result result;
    json root;
    const std::optional<std::string> quoted = quoteSpecialValues(text);
    std::vector<std::string> repeated;
    if (std::string error;
        !JsonReader::parse(quoted ? std::string_view(*quoted) : text, root, error, &repeated)) {
        Log::error(label + error);
        return result;
    }
    if (!root.is_object()) {
        Log::error(label + "expected a JSON object, found " + root.type_name());
        return result;
    }
    result.read = true;
    const TypeInfo& type = target.typeInfo();
    for (const auto& [key, value] : root.items()) {
        const bool givenTwice = std::find(repeated.begin(), repeated.end(), key) != repeated.end();
        if (givenTwice) {
            Log::warning(label + "key '" + key + "' is given more than once; the last one is read");
        }
        const std::optional<std::string> skipped = assign(type, target, key, value);
        if (skipped) {
            Log::warning(label + *skipped + "; skipped");
        }
        // One test for both reasons keeps a key from being listed twice when it is repeated and
        // its last value is also refused.
        if (skipped || givenTwice) {
            result.repaired.push_back(key);
        }
    }
    return result;
}

} // namespace engine
