/*
 * Clamps money amounts computed in 64 bits back into 32. Callers must widen before they add or
 * multiply, or the overflow happens before the clamp.
 */
#include "game/Models/Coins.h"

#include <algorithm>
#include <limits>

namespace Models {

int32_t Coins::Saturated(int64_t amount) {
    return static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// For example, -10 gives 0 and 3,000,000,000 gives 2,147,483,647.
int32_t Coins::Banked(int64_t amount) {
    return std::max(0, Saturated(amount));
}

int32_t Coins::Product(int32_t a, int32_t b) {
    // Two 32-bit factors always fit in 64 bits.
    return Saturated(int64_t{a} * int64_t{b});
}

} // namespace Models
