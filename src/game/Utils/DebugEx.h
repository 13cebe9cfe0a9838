#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/base/Log.h"

namespace Utils {

// Integer types that DebugEx prints through the long long / unsigned long long overloads.
template <typename I>
concept WidenedInteger = std::integral<I> && !std::same_as<I, bool> && !std::same_as<I, char> &&
                         !std::same_as<I, long long> && !std::same_as<I, unsigned long long>;

// Debug output through the engine log.
class DebugEx {
public:
    // One log line per argument, in order.
    template <typename... Args> static void Trace(const Args&... args) {
        (engine::Log::info(ToText(args)), ...);
    }

    // The value's text, or "message: value" when a message is given (a null message counts as none).
    template <typename V> static void Print(const V& value, const char* message) {
        Print(value, message ? std::string_view(message) : std::string_view());
    }
    template <typename V> static void Print(const V& value, std::string_view message = {}) {
        if (message.empty()) {
            engine::Log::info(ToText(value));
        } else {
            engine::Log::info(std::string(message) + ": " + ToText(value));
        }
    }

    // Text of a logged value. Floats use the shortest text that reads back to the same value;
    // vectors are "(x, y, z)" with two decimals.
    static std::string ToText(std::string_view text) { return std::string(text); }
    static std::string ToText(const std::string& text) { return text; }
    static std::string ToText(const char* text); // null gives ""
    static std::string ToText(char c) { return std::string(1, c); }
    static std::string ToText(bool b) { return b ? "True" : "False"; }
    static std::string ToText(long long n);
    static std::string ToText(unsigned long long n);
    static std::string ToText(float f);
    static std::string ToText(double d);
    static std::string ToText(const glm::vec3& v);

    // Every other integer type widens without changing its value.
    template <WidenedInteger I> static std::string ToText(I n) {
        if constexpr (std::signed_integral<I>) {
            return ToText(static_cast<long long>(n));
        } else {
            return ToText(static_cast<unsigned long long>(n));
        }
    }
};

} // namespace Utils
