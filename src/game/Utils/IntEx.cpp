/*
 * Turns integers into ordinals, short amounts and grouped digits, and hands remapping to FloatEx
 * after a cast to float. KiloFormat and Grouped share one process-wide separator, so
 * SetGroupSeparator changes the output of both from the next call on.
 */
#include "game/Utils/IntEx.h"

#include <utility>

#include "game/Utils/FloatEx.h"

namespace Utils {

namespace {

// A function-local static is built on first use, so static initialisers elsewhere can call this.
std::string& groupSeparator() {
    static std::string sep = ",";
    return sep;
}

} // namespace

std::string IntEx::ToOrdinal(int32_t num) {
    std::string text = std::to_string(num);
    if (num <= 0) {
        return text;
    }
    // The teens go first, since their last digit would mislead: 112 gives "112th", while 122 falls
    // through to "122nd".
    switch (num % 100) {
    case 11:
    case 12:
    case 13:
        return text + "th";
    default:
        break;
    }
    switch (num % 10) {
    case 1:
        return text + "st";
    case 2:
        return text + "nd";
    case 3:
        return text + "rd";
    default:
        return text + "th";
    }
}

std::string IntEx::KiloFormat(int32_t num) {
    // Tests run from largest to smallest. Division truncates, so 19,999 gives "19K" and 9,999,999
    // gives "9,999K".
    if (num >= 100'000'000) {
        return Grouped(num / 1'000'000) + "M";
    }
    if (num >= 10'000'000) {
        return std::to_string(num / 1'000'000) + "M";
    }
    if (num >= 100'000) {
        return Grouped(num / 1'000) + "K";
    }
    if (num >= 10'000) {
        return std::to_string(num / 1'000) + "K";
    }
    return Grouped(num);
}

float IntEx::Remap(int32_t value, float from1, float to1, float from2, float to2, bool clamp) {
    return FloatEx::Remap(static_cast<float>(value), from1, to1, from2, to2, clamp);
}

float IntEx::Remap01(int32_t value, float from1, float to1) {
    return FloatEx::Remap01(static_cast<float>(value), from1, to1);
}

void IntEx::SetGroupSeparator(std::string sep) {
    groupSeparator() = std::move(sep);
}

const std::string& IntEx::GroupSeparator() {
    return groupSeparator();
}

std::string IntEx::Grouped(int64_t num) {
    // Work on the magnitude as unsigned so the most negative value has a representable absolute value.
    uint64_t magnitude = num < 0 ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    std::string digits = std::to_string(magnitude);
    const std::string& sep = groupSeparator();

    std::string out;
    if (num < 0) {
        out += '-';
    }
    // The first group takes the leftover digits, or three if none are left over; a lead of 0 would
    // put a separator in front. 1234567 has lead 1 and becomes "1,234,567".
    size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += sep;
        out.append(digits, i, 3);
    }
    return out;
}

} // namespace Utils
