#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/base/portable/NumberText.h"

// Small pieces for reading and writing line-based text files and command lines (scripts, recordings,
// arguments): whole-token numbers, blank trimming, splitting into words, hex digits.
namespace engine {

// The whole text as a number of type N: false when anything but the number is in it, it is empty, or
// it does not fit.
template <class N> bool parseNumber(std::string_view text, N& out) {
    if constexpr (std::is_floating_point_v<N>) {
        return NumberText::parse(text, out);
    } else {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}

// Without the spaces, tabs and carriage returns at either end.
std::string_view trimBlanks(std::string_view text);

// The runs of characters between spaces and tabs, in order.
std::vector<std::string_view> splitWords(std::string_view text);

// The lowest `count` hex digits of `value` (4 bits each), lowercase, most significant first.
std::string hexDigits(uint64_t value, int count);

} // namespace engine
