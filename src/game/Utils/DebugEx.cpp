/*
 * Turns numbers, C strings and vectors into the text that DebugEx logs. Integers and floats share
 * one template that picks its branch at compile time, while vector components go through a
 * two-decimal helper.
 */
#include "game/Utils/DebugEx.h"

#include <charconv>
#include <system_error>
#include <type_traits>

#include "engine/core/base/portable/NumberText.h"

namespace Utils {

namespace {

template <typename N> std::string shortest(N n) {
    if constexpr (std::is_floating_point_v<N>) {
        return engine::NumberText::general(n);
    } else {
        // Room to spare for 64 bits: the longest values take 20 characters, sign included.
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), n);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
}

std::string twoDecimals(float f) {
    return engine::NumberText::fixed(static_cast<double>(f), 2);
}

} // namespace

std::string DebugEx::ToText(const char* text) {
    // Building a std::string from a null pointer is undefined behaviour, hence the test.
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

// For example, (1, 2.5, 0) becomes "(1.00, 2.50, 0.00)".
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
