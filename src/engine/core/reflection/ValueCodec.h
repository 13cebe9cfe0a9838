#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/Value.h"

namespace engine {

// Turns a reference in data ({"object": "Path"}, {"asset": "Name"}, null) into an object, or fails with a
// message. Data loading checks references with one resolver and binds them with another.
using RefResolver = std::function<std::optional<ObjectRef>(const nlohmann::json& ref, const TypeInfo* refType,
                                                           std::string& error)>;

// Conversion between data-file JSON and field values, by the field's declared kind.
class ValueCodec {
public:
    // Null result and `error` set when the JSON does not fit the kind or fails the field's FieldCheck.
    static std::optional<Value> fromJson(const FieldInfo& field, const nlohmann::json& json,
                                         const RefResolver& resolve, std::string& error);
    static std::optional<Value> fromJson(FieldKind kind, const FieldInfo& field, const nlohmann::json& json,
                                         const RefResolver& resolve, std::string& error, bool element);
    // A record written as a JSON object of its fields: every key must be a setting of the record's table
    // and fit its kind; keys left out keep the record's defaults when the value is assigned.
    static std::optional<Value> record(const TypeInfo* type, const nlohmann::json& json,
                                       const RefResolver& resolve, std::string& error);
    // JSON of a value for tools and the console (references as {"instanceID": id}).
    static nlohmann::json toJson(const Value& value);
    // Short human-readable text of a value (enumerations by name).
    static std::string toText(const Value& value);
    // A value typed by a person (a script's `set`, the console): the data-file JSON of the kind, where bare
    // words (enumeration names, text) read as strings and a bare name for a reference names an asset.
    static std::optional<Value> fromText(const FieldInfo& field, const std::string& text,
                                         const RefResolver& resolve, std::string& error);
};

} // namespace engine
