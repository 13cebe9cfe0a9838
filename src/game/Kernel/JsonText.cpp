#include "game/Kernel/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/base/portable/NumberText.h"

namespace Kernel {

namespace {

constexpr int64_t kTicksPerMillisecond = 10000;
// 1970-01-01 in ticks; a whole number of milliseconds.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// Positional notation holds as many whole digits as the type's precision (`positionalLimit`: 15 for
// 64-bit, 7 for 32-bit values), or as the shortest digits themselves when there are more of them, so a
// value such as 16777216 keeps all its digits positional; smaller exponents than -4 use exponent form.
template <typename T> void appendReal(std::string& out, T v, int positionalLimit) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return;
    }

    // The shortest round-trip digits, and the power of ten of the first.
    const engine::NumberText::Digits shortest = engine::NumberText::shortest(v);
    if (shortest.negative) {
        out += '-';
    }
    const int count = shortest.count;
    const int exponent = shortest.exponent;
    const std::string_view d(shortest.digits, static_cast<size_t>(count));
    if (exponent >= std::max(positionalLimit, count) || exponent < -4) {
        out += d[0];
        if (count > 1) {
            out += '.';
            out += d.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        JsonText::appendInt(out, magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += d;
    } else if (count <= exponent + 1) {
        out += d;
        out.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        const auto whole = static_cast<size_t>(exponent + 1);
        out += d.substr(0, whole);
        out += '.';
        out += d.substr(whole);
    }
}

} // namespace

void JsonText::appendString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (b < 0x20) {
                out += "\\u00";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void JsonText::appendDouble(std::string& out, double v) {
    appendReal(out, v, 15);
}

void JsonText::appendFloat(std::string& out, float v) {
    appendReal(out, v, 7);
}

void JsonText::appendInt(std::string& out, int64_t v) {
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void JsonText::appendUInt(std::string& out, uint64_t v) {
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void JsonText::appendDate(std::string& out, int64_t unixMilliseconds) {
    out += "\"\\/Date(";
    appendInt(out, unixMilliseconds);
    out += ")\\/\"";
}

int64_t JsonText::unixMillisecondsFromTicks(int64_t ticks) {
    // Split before subtracting so that no int64_t value overflows. Integer division already
    // truncates toward zero; only a positive remainder on a negative result needs a correction.
    const int64_t wholeMs = ticks / kTicksPerMillisecond - kUnixEpochTicks / kTicksPerMillisecond;
    const int64_t restTicks = ticks % kTicksPerMillisecond;
    return wholeMs < 0 && restTicks > 0 ? wholeMs + 1 : wholeMs;
}

} // namespace Kernel
