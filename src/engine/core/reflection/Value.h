#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Color.h"
#include "engine/core/objects/Curve.h"
#include "engine/core/objects/Gradient.h"
#include "engine/core/reflection/FieldKind.h"

namespace engine {

class Object;
class TypeInfo;
struct EnumInfo;
struct Value;

struct EnumValue {
    int64_t value = 0;
    const EnumInfo* info = nullptr;
    bool operator==(const EnumValue& o) const { return value == o.value; }
};

// A reference to an engine object (possibly empty).
struct ObjectRef {
    Object* object = nullptr;
    bool operator==(const ObjectRef&) const = default;
};

using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<std::string, Value>>;

// A record's fields by name: a plain value type described by its own field table (ENGINE_RECORD).
// Fields left out keep the record's default when the value is assigned.
struct RecordValue {
    const TypeInfo* type = nullptr;
    ValueMap fields;
    // Defined below Value: comparing the fields needs the complete type, which some compilers check at
    // the declaration of a defaulted comparison.
    bool operator==(const RecordValue& other) const;
};

// One call of a bound event as a value: its target scene object, the component type and operation it
// names, and the argument written in the data (none, or one element).
struct BoundCallValue {
    ObjectRef target;
    std::string component;
    std::string operation;
    ValueList argument;
    // Defined below Value, as RecordValue's.
    bool operator==(const BoundCallValue& other) const;
};

// The calls of a bound event, in order.
using BoundCallList = std::vector<BoundCallValue>;

// A field's value, boxed: what field tables hand to data loading, persistence and the console.
struct Value {
    // Empty first, then one alternative per field kind, in the kinds' order.
#define ENGINE_VALUE_STORAGE(Kind, Type) , Type
    using Storage = std::variant<std::monostate ENGINE_FIELD_KINDS(ENGINE_VALUE_STORAGE)>;
#undef ENGINE_VALUE_STORAGE
    Storage data;

    Value() = default;
    template <class T>
    requires std::is_constructible_v<Storage, T&&> Value(T&& v) : data(std::forward<T>(v)) {}

    bool isNull() const {
        return std::holds_alternative<std::monostate>(data);
    }
    template <class T> bool is() const {
        return std::holds_alternative<T>(data);
    }
    template <class T> const T& as() const {
        return std::get<T>(data);
    }
    template <class T> T& as() {
        return std::get<T>(data);
    }
    template <class T> const T* tryAs() const {
        return std::get_if<T>(&data);
    }

    bool operator==(const Value& other) const {
        return data == other.data;
    }
};

inline bool RecordValue::operator==(const RecordValue& other) const {
    return type == other.type && fields == other.fields;
}

inline bool BoundCallValue::operator==(const BoundCallValue& other) const {
    return target == other.target && component == other.component && operation == other.operation &&
           argument == other.argument;
}

} // namespace engine
