#include "game/Utils/DebugEx.h"

#include <charconv>
#include <system_error>

namespace Utils {

namespace {

template <typename N> std::string shortest(N n) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), n);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string twoDecimals(float f) {
    // Wide enough for the largest float written out in full.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), f, std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

} // namespace

std::string DebugEx::ToText(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

std::string DebugEx::ToText(long long n) {
    return shortest(n);
}

std::string DebugEx::ToText(unsigned long long n) {
    return shortest(n);
}

std::string DebugEx::ToText(float f) {
    return shortest(f);
}

std::string DebugEx::ToText(double d) {
    return shortest(d);
}

std::string DebugEx::ToText(const glm::vec3& v) {
    // Appending (rather than chaining operator+) also keeps g++ 12's -Wrestrict false positive away.
    std::string out = "(";
    out += twoDecimals(v.x);
    out += ", ";
    out += twoDecimals(v.y);
    out += ", ";
    out += twoDecimals(v.z);
    out += ")";
    return out;
}

} // namespace Utils
