#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/reflection/MemberAttribute.h"
#include "game/Utils/AssertionConditionType.h"

namespace Utils {

// Declares which value a field must hold, e.g. a debug switch that has to stay off in a release. It is
// attached to the field in its type's table:
//     t.field("Debug", &Rewarded::Debug).attach(AssertAttribute(AssertionConditionType::False));
// It is metadata for tools and reviews; the game itself never evaluates it.
class AssertAttribute : public engine::MemberAttribute {
public:
    // No value (std::monostate) or the value a condition such as Equals compares with.
    using ValueType = std::variant<std::monostate, bool, int32_t, float, std::string>;

    explicit AssertAttribute(AssertionConditionType type, ValueType value = {});

    AssertionConditionType Type() const { return type_; }
    const ValueType& Value() const { return value_; }
    bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }

    bool operator==(const AssertAttribute& other) const {
        return type_ == other.type_ && value_ == other.value_;
    }

private:
    AssertionConditionType type_;
    ValueType value_;
};

} // namespace Utils
