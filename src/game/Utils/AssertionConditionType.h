#pragma once

#include <cstdint>

namespace Utils {

// The condition an AssertAttribute places on its field; the numbers are fixed for stored metadata.
enum class AssertionConditionType : int32_t {
    True = 0,
    False = 1,
    Null = 2,
    NonNull = 3,
    Equals = 4,
};

} // namespace Utils
