#pragma once

#include <string>
#include <string_view>

namespace engine {

// Floating-point numbers as text, byte for byte the same in every build we make (desktop and browser),
// so saves, scene files, recordings, the console and the state hash move between them. The texts are
// those of std::to_chars and std::from_chars; they are made here from the C library's correctly
// rounding printf and strtod instead, because not every standard library we build with has the
// floating-point overloads of those two.
class NumberText {
public:
    // The shortest decimal digits that read back as exactly the value (a finite one): value = ±0.d1d2... ×
    // 10^(exponent + 1), i.e. the first digit stands for 10^exponent. Zero is the one digit "0".
    struct Digits {
        char digits[24];
        int count = 0;
        int exponent = 0;
        bool negative = false;
    };
    static Digits shortest(double value);
    static Digits shortest(float value);

    // As std::to_chars(first, last, value): the shortest round-trip text, in fixed or scientific
    // notation, whichever is shorter (fixed on a tie); "inf", "-inf", "nan" and "-nan" otherwise.
    static std::string general(double value);
    static std::string general(float value);
    // As std::to_chars with std::chars_format::scientific: "1.5e+20", "5e-01".
    static std::string scientific(double value);
    static std::string scientific(float value);
    // As std::to_chars with std::chars_format::fixed: the shortest round-trip digits, never an exponent.
    static std::string fixed(double value);
    static std::string fixed(float value);
    // As std::to_chars with std::chars_format::fixed and a precision: rounded to `decimals` places.
    static std::string fixed(double value, int decimals);

    // The whole text as a number, as std::from_chars reads it: an optional '-', digits with an optional
    // point and exponent, or "inf", "infinity", "nan", "nan(...)" in any case; no blanks, no '+', no hex.
    // False, with `out` untouched, for anything else, or when the number rounds to an infinity or to
    // zero that it is not (out of range).
    static bool parse(std::string_view text, double& out);
    static bool parse(std::string_view text, float& out);
};

} // namespace engine
