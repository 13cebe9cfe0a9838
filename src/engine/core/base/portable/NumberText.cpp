#include "engine/core/base/portable/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace engine {

namespace {

// The C library reads a float straight from its decimal text (no double rounding through a double).
double readBack(const char* text, double) {
    return std::strtod(text, nullptr);
}
float readBack(const char* text, float) {
    return std::strtof(text, nullptr);
}

// `count` significant digits of the magnitude, correctly rounded (printf's "%.*e"), into `d`.
template <class T> void roundedDigits(T magnitude, int count, NumberText::Digits& d) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(magnitude));
    d.count = 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits[d.count++] = *p;
        }
    }
    d.exponent = std::atoi(p + 1);
}

// What the digits read back as.
template <class T> T valueOf(const NumberText::Digits& d) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*se%d", d.count, d.digits, d.exponent - d.count + 1);
    return readBack(text, T{});
}

// The digits one unit in the last place away from `d`, toward `up` or down; false when that changes
// their number (a carry out of the first digit or a borrow into it).
bool stepLastDigit(NumberText::Digits& d, bool up) {
    for (int i = d.count - 1; i >= 0; --i) {
        char& c = d.digits[i];
        if (up ? c < '9' : c > '0') {
            c = static_cast<char>(c + (up ? 1 : -1));
            return d.digits[0] != '0';
        }
        c = up ? '0' : '9';
    }
    return false;
}

template <class T> NumberText::Digits shortestDigits(T value) {
    NumberText::Digits d;
    d.negative = std::signbit(value);
    const T magnitude = std::fabs(value);
    if (magnitude == 0) {
        d.digits[0] = '0';
        d.count = 1;
        return d;
    }
    // The fewest correctly rounded digits that read back: more digits never read back worse.
    int low = 1;
    int high = std::numeric_limits<T>::max_digits10;
    while (low < high) {
        const int mid = (low + high) / 2;
        roundedDigits(magnitude, mid, d);
        if (valueOf<T>(d) == magnitude) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    roundedDigits(magnitude, low, d);
    // Just above a power of two the values below lie twice as close as those above, so one digit fewer
    // may still read back on the far side of the correctly rounded digits.
    if (low > 1) {
        NumberText::Digits fewer = d;
        roundedDigits(magnitude, low - 1, fewer);
        if (stepLastDigit(fewer, valueOf<T>(fewer) < magnitude) && valueOf<T>(fewer) == magnitude) {
            fewer.negative = d.negative;
            return fewer;
        }
    }
    return d;
}

void appendExponent(std::string& out, int exponent) {
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
}

std::string scientificText(const NumberText::Digits& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.count > 1) {
        out += '.';
        out.append(d.digits + 1, static_cast<size_t>(d.count - 1));
    }
    appendExponent(out, d.exponent);
    return out;
}

// Fixed notation of the shortest digits; a whole number past them is written out exactly, as printf
// writes it, rather than padded with zeros (`exact` is the value itself).
template <class T> std::string fixedText(const NumberText::Digits& d, T exact) {
    if (d.exponent >= d.count) {
        char text[512];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(exact));
        return text;
    }
    std::string out = d.negative ? "-" : "";
    const std::string_view digits(d.digits, static_cast<size_t>(d.count));
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        out += digits;
    } else if (d.count == d.exponent + 1) {
        out += digits;
    } else {
        const auto whole = static_cast<size_t>(d.exponent + 1);
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
    }
    return out;
}

// "inf", "-inf", "nan" or "-nan" for what has no digits; empty for a finite value.
template <class T> std::string nonFiniteText(T value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    return {};
}

template <class T> std::string generalText(T value) {
    if (std::string special = nonFiniteText(value); !special.empty()) {
        return special;
    }
    const NumberText::Digits d = NumberText::shortest(value);
    std::string fixedForm = fixedText(d, value);
    std::string scientificForm = scientificText(d);
    return scientificForm.size() < fixedForm.size() ? scientificForm : fixedForm;
}

template <class T> std::string scientificOf(T value) {
    std::string special = nonFiniteText(value);
    return special.empty() ? scientificText(NumberText::shortest(value)) : special;
}

template <class T> std::string fixedOf(T value) {
    std::string special = nonFiniteText(value);
    return special.empty() ? fixedText(NumberText::shortest(value), value) : special;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) {
            return false;
        }
    }
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A NaN's payload: letters, digits and underscores between parentheses.
bool isNanPayload(std::string_view text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
        return false;
    }
    for (char c : text.substr(1, text.size() - 2)) {
        if (!isDigit(c) && c != '_' && !((c | 32) >= 'a' && (c | 32) <= 'z')) {
            return false;
        }
    }
    return true;
}

// Digits with an optional point (at least one digit) and an optional exponent, all of the text;
// `nonZero` tells whether any digit of the number before its exponent is not 0.
bool isDecimal(std::string_view text, bool& nonZero) {
    size_t i = 0;
    size_t digits = 0;
    nonZero = false;
    auto digitRun = [&] {
        for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
            nonZero = nonZero || text[i] != '0';
        }
    };
    digitRun();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digitRun();
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        if (i == start) {
            return false;
        }
    }
    return i == text.size();
}

template <class T> bool parseText(std::string_view text, T& out) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view body = negative ? text.substr(1) : text;
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity")) {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (body.size() >= 3 && equalsIgnoringCase(body.substr(0, 3), "nan") &&
        (body.size() == 3 || isNanPayload(body.substr(3)))) {
        out = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return true;
    }
    bool nonZero = false;
    if (!isDecimal(body, nonZero)) {
        return false;
    }
    const std::string terminated(text);
    const T value = readBack(terminated.c_str(), T{});
    if (std::isinf(value) || (value == 0 && nonZero)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

NumberText::Digits NumberText::shortest(double value) {
    return shortestDigits(value);
}
NumberText::Digits NumberText::shortest(float value) {
    return shortestDigits(value);
}

std::string NumberText::general(double value) {
    return generalText(value);
}
std::string NumberText::general(float value) {
    return generalText(value);
}
std::string NumberText::scientific(double value) {
    return scientificOf(value);
}
std::string NumberText::scientific(float value) {
    return scientificOf(value);
}
std::string NumberText::fixed(double value) {
    return fixedOf(value);
}
std::string NumberText::fixed(float value) {
    return fixedOf(value);
}

std::string NumberText::fixed(double value, int decimals) {
    if (std::string special = nonFiniteText(value); !special.empty()) {
        return special;
    }
    // The widest double has 309 whole digits; more decimals than a double has are zeros anyway.
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 100), value);
    return text;
}

bool NumberText::parse(std::string_view text, double& out) {
    return parseText(text, out);
}
bool NumberText::parse(std::string_view text, float& out) {
    return parseText(text, out);
}

} // namespace engine
