#include "engine/core/reflection/ValueCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/objects/Object.h"
#include "engine/core/reflection/FieldTraits.h"

namespace engine {

namespace {

using nlohmann::json;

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
    if (j.is_number_unsigned()) {
        fits = numberFits(j.get<uint64_t>(), out);
    } else if (j.is_number_integer()) {
        fits = numberFits(j.get<int64_t>(), out);
    } else {
        const double d = j.get<double>();
        fits = numberFits(d, out);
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
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

std::optional<Value> colorFromString(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
        if (ec != std::errc() || p != s.data() + 3 + i * 2) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(v) / 255.0f;
    }
    return Value(Color{channels[0], channels[1], channels[2], channels[3]});
}

} // namespace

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
        if (!member || !member->has(FieldFlag::Setting)) {
            error = "unknown field '" + key + "' of " + type->name();
            return std::nullopt;
        }
        auto v = fromJson(*member, item, resolve, error);
        if (!v) {
            error = "field '" + key + "': " + error;
            return std::nullopt;
        }
        out.fields.emplace_back(key, std::move(*v));
    }
    return Value(std::move(out));
}

std::optional<Value> ValueCodec::fromJson(const FieldInfo& field, const json& j, const RefResolver& resolve,
                                          std::string& error) {
    return fromJson(field.kind, field, j, resolve, error, false);
}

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
            const bool whole = j.is_number_unsigned()  ? numberFits(j.get<uint64_t>(), n)
                               : j.is_number_integer() ? numberFits(j.get<int64_t>(), n)
                                                       : false;
            if (whole && (!info || info->accepts(n))) {
                return Value(EnumValue{n, info});
            }
            error = j.dump() + " is not a value of " + (info ? info->typeName : "the enumeration");
            return std::nullopt;
        }
        error = "expected the name of an enumeration value";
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
    case FieldKind::Color: {
        float v[4] = {1, 1, 1, 1};
        if (readFloats(j, v, 3, 4)) {
            return Value(Color{v[0], v[1], v[2], v[3]});
        }
        if (j.is_string()) {
            if (auto c = colorFromString(j.get<std::string>())) {
                return c;
            }
        }
        error = "expected a colour ([r, g, b, a] or \"#rrggbb\")";
        return std::nullopt;
    }
    case FieldKind::ObjectRef: {
        const TypeInfo* refType = element ? field.elementRefType : field.refType;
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
            auto v = fromJson(field.elementKind, field, j[i], resolve, error, true);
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
            if (field.keyEnum && !field.keyEnum->valueOf(key) &&
                !(isInteger(key) && field.keyEnum->accepts(std::stoll(key)))) {
                error = "key '" + key + "' is not a value of " + field.keyEnum->typeName;
                return std::nullopt;
            }
            if (field.integerKeys && !isInteger(key)) {
                error = "key '" + key + "' is not a whole number";
                return std::nullopt;
            }
            auto v = fromJson(field.elementKind, field, item, resolve, error, true);
            if (!v) {
                error = "key '" + key + "': " + error;
                return std::nullopt;
            }
            map.emplace_back(key, std::move(*v));
        }
        return Value(std::move(map));
    }
    case FieldKind::Record:
        return record(field.recordType, j, resolve, error);
    }
    error = "unsupported field kind";
    return std::nullopt;
}

json ValueCodec::toJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, EnumValue>) {
                if (v.info) {
                    if (auto n = v.info->nameOf(v.value)) {
                        return *n;
                    }
                }
                return v.value;
            } else if constexpr (std::is_same_v<V, glm::vec2>) {
                return json::array({v.x, v.y});
            } else if constexpr (std::is_same_v<V, glm::vec3>) {
                return json::array({v.x, v.y, v.z});
            } else if constexpr (std::is_same_v<V, Color>) {
                return json::array({v.r, v.g, v.b, v.a});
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
                json o = json::object();
                for (const auto& [k, e] : v.fields) {
                    o[k] = toJson(e);
                }
                return o;
            } else {
                return v;
            }
        },
        value.data);
}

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
    json j = toJson(value);
    return j.is_string() ? j.get<std::string>() : j.dump();
}

} // namespace engine
