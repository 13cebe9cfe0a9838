#include "game/Utils/AssertAttribute.h"

#include <utility>

namespace Utils {

// Takes the value by copy and moves it in, sparing a second string copy.
AssertAttribute::AssertAttribute(AssertionConditionType type, ValueType value)
    : type_(type), value_(std::move(value)) {}

} // namespace Utils
