#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Function.h"
#include "engine/core/objects/SharedObject.h"
#include "engine/core/reflection/FieldKind.h"
#include "engine/core/reflection/MemberAttribute.h"
#include "engine/core/reflection/Value.h"

namespace engine {

namespace FieldFlag {
inline constexpr uint32_t Setting = 1u << 0;  // loaded from scene and asset data
inline constexpr uint32_t SaveMe = 1u << 1;   // written to the model file
inline constexpr uint32_t Console = 1u << 2;  // listed by the debug console
inline constexpr uint32_t Private = 1u << 3;  // not public (the model reader skips it)
inline constexpr uint32_t Property = 1u << 4; // a getter/setter pair rather than a stored field
inline constexpr uint32_t ReadOnly = 1u << 5; // no setter
} // namespace FieldFlag

class TypeInfo;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int32;
    uint32_t flags = 0;
    const TypeInfo* refType = nullptr;        // ObjectRef: the type the reference must have
    const EnumInfo* enumInfo = nullptr;       // Enum
    FieldKind elementKind = FieldKind::Int32; // List and Map values
    const TypeInfo* elementRefType = nullptr;
    const EnumInfo* keyEnum = nullptr;     // Map with enumeration keys
    const EnumInfo* elementEnum = nullptr; // List and Map values of an enumeration
    bool integerKeys = false;              // Map keyed by an integer or an enumeration without names
    const TypeInfo* recordType = nullptr;  // Record, and List and Map values of a record
    AssetKind assetKind = AssetKind::Mesh; // AssetRef, and List and Map values of one
    // List and Map values that are lists or maps themselves: their whole description (the fields above
    // describe one level only). Shared, as tables are copied into parameters and records.
    std::shared_ptr<const FieldInfo> element;
    Function<Value(const Object&)> get;
    // Returns false (and leaves the field unchanged) when the value does not fit the field.
    Function<bool(Object&, const Value&)> set;

    bool has(uint32_t flag) const { return (flags & flag) != 0; }

    // Data attached with TypeBuilder::attach, in order; the first of type A, or null.
    MemberAttributes attributes;
    template <class A> const A* attribute() const { return findAttribute<A>(attributes); }
};

// A parameterless operation of a type (scripted runs and the console invoke it by name). It may return a
// field value (bool, numbers, strings, enumerations, ...) or a shared object (SharedObject).
struct OperationInfo {
    std::string name;
    uint32_t flags = 0;
    std::string key; // console shortcut, may be empty
    // Runs the operation, dropping its result.
    Function<void(Object&)> invoke;
    // True when the operation has a result (either kind below).
    bool returnsValue = false;
    // Runs the operation; its result as a field value, null when it has none or returns a shared object.
    Function<Value(Object&)> call;
    // Set only for operations returning a shared object: runs it and hands out the object.
    Function<std::shared_ptr<const SharedObject>(Object&)> share;
    // Operations with arguments (scripted runs pass them): one description per parameter, for converting
    // text to values, and `callWith`, false when an argument does not fit. `invoke` and `call` are empty
    // for them.
    std::vector<FieldInfo> parameters;
    Function<bool(Object&, const ValueList&)> callWith;

    MemberAttributes attributes;
    template <class A> const A* attribute() const { return findAttribute<A>(attributes); }
};

} // namespace engine
