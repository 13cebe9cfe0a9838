#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Kernel {

// Text primitives of the model JSON writer. Every function appends to `out`, so a whole document is
// built in one string without temporaries.
class JsonText {
public:
    // Quoted and escaped; bytes of 0x80 and above (UTF-8 sequences) pass through unchanged.
    static void appendString(std::string& out, std::string_view utf8);

    // Shortest text that reads back to the same value, '.' as separator whatever the C locale.
    // Exponent form (`1E+20`, `1.5E-07`) from 1e15 up (1e7 for floats) and below 1e-4;
    // NaN, Infinity and -Infinity are written bare.
    static void appendDouble(std::string& out, double v);
    static void appendFloat(std::string& out, float v);

    static void appendInt(std::string& out, int64_t v);
    static void appendUInt(std::string& out, uint64_t v);

    // A string holding `\/Date(<ms>)\/`, the backslashes literally in the text.
    static void appendDate(std::string& out, int64_t unixMilliseconds);

    // Ticks are 100 ns units since 0001-01-01 00:00 UTC; the result is whole milliseconds since
    // 1970-01-01 UTC, truncated toward zero on both sides of 1970. Defined for every int64_t.
    static int64_t unixMillisecondsFromTicks(int64_t ticks);
};

} // namespace Kernel
