#pragma once

#include <cstdint>

namespace Models {

// Coin arithmetic that cannot overflow: sums and products of amounts stop at the ends of a 32-bit
// amount instead of wrapping around (a huge finish multiplier once wrapped the bank to -10), and what is
// banked never goes below 0. Every money sum of the game goes through here.
class Coins {
public:
    // `amount` held within the 32-bit range.
    static int32_t Saturated(int64_t amount);
    // `amount` held within 0..the 32-bit maximum: banked money.
    static int32_t Banked(int64_t amount);
    // a × b, held within the 32-bit range. Chained products saturate right too: a held product times a
    // further factor stays held (or becomes 0), where three 32-bit factors could overflow 64 bits.
    static int32_t Product(int32_t a, int32_t b);
};

} // namespace Models
