#pragma once

#include <charconv>
#include <string_view>

// The whole text as a number of type N: false when anything but the number is in it, or it does not fit.
template <class N> bool parseNumber(std::string_view text, N& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
