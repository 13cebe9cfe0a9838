#pragma once

#include <cstdint>

#include "engine/core/base/portable/BitCast.h"

namespace testing_support {

// A float or double made of the low bits of a random word: every bit pattern, NaNs and infinities too.
template <class T> T fromBits(std::uint64_t bits) {
    if constexpr (sizeof(T) == 4) {
        return engine::bitCast<float>(static_cast<std::uint32_t>(bits));
    } else {
        return engine::bitCast<double>(bits);
    }
}

} // namespace testing_support
