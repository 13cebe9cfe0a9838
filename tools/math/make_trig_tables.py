#!/usr/bin/env python3
"""Writes src/engine/core/base/portable/TrigTables.h: the constants of engine::Trig, computed here from
pi alone with Python's integers (Machin's formula), so every digit can be checked by running this again.

    tools/math/make_trig_tables.py [OUTPUT]     (default: the header's place in the source tree)
"""
import os
import sys
from fractions import Fraction

BITS = 1600  # fixed-point precision of every intermediate value, far past the 1,200 bits the table needs


def atan_inverse(n, bits):
    """atan(1/n) * 2^bits, truncated, by its Taylor series in integers."""
    one = 1 << (bits + 32)
    power = one // n
    total = power
    k = 1
    while power:
        power //= n * n
        k += 2
        total += -(power // k) if (k // 2) % 2 else power // k
    return total >> 32


def pi_fixed(bits):
    """pi * 2^bits, truncated: pi = 16 atan(1/5) - 4 atan(1/239)."""
    return 16 * atan_inverse(5, bits + 8) - 4 * atan_inverse(239, bits + 8) >> 8


PI = Fraction(pi_fixed(BITS), 1 << BITS)


def atan_fraction(x, bits=BITS):
    """atan(x) for a rational 0 <= x <= 1: halve the argument twice, atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))),
    then the Taylor series; sqrt in integers."""
    scale = 1 << bits

    def isqrt_fixed(v):  # sqrt of a fixed-point value
        from math import isqrt
        return isqrt(v * scale)

    v = int(x * scale)
    for _ in range(2):
        root = isqrt_fixed(scale + v * v // scale)
        v = v * scale // (scale + root)
    total, power, k = v, v, 1
    square = v * v // scale
    while power:
        power = power * square // scale
        k += 2
        total += -(power // k) if (k // 2) % 2 else power // k
    return Fraction(4 * total, scale)


def to_double(value):
    """The nearest double to a rational (Python's float() of a Fraction rounds correctly)."""
    return float(value)


def split(value, count, bits):
    """`count` doubles of at most `bits` significant bits each (the last one a full double) summing to value."""
    parts = []
    rest = value
    for i in range(count):
        if i == count - 1:
            parts.append(to_double(rest))
            break
        exponent = rest.numerator.bit_length() - rest.denominator.bit_length()
        unit = Fraction(2) ** (exponent - bits + 1)
        part = Fraction(round(rest / unit)) * unit
        parts.append(float(part))
        rest -= Fraction(float(part))
    return parts


def hi_lo(value):
    hi = to_double(value)
    return hi, to_double(value - Fraction(hi))


def literal(x):
    return x.hex() if x != 0 else "0.0"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "src", "engine", "core", "base", "portable", "TrigTables.h")

    half_pi = PI / 2
    two_over_pi = 2 / PI
    # Bits 1..1216 of 2/pi after the binary point (bit j weighs 2^-j), behind 64 zero bits that stand for
    # positions -63..0, so a window may start before the point.
    words = 40
    value = (two_over_pi.numerator << (words * 32 - 64)) // two_over_pi.denominator
    table = [(value >> (32 * (words - 1 - i))) & 0xFFFFFFFF for i in range(words)]

    cody = split(half_pi, 4, 33)
    pio2 = hi_lo(half_pi)
    pi = hi_lo(PI)
    atans = [hi_lo(atan_fraction(Fraction(i, 8))) for i in range(9)]
    assert abs(atans[8][0] - float(PI / 4)) == 0

    lines = [
        "#pragma once",
        "",
        "// Written by tools/math/make_trig_tables.py from pi alone (Machin's formula in integers): run it again",
        "// to check a digit. Doubles are hexadecimal literals, so no decimal reading rounds them.",
        "",
        "#include <cstdint>",
        "",
        "namespace engine::trig_tables {",
        "",
        "// 2/pi as a double, to pick the multiple of pi/2 nearest to an argument.",
        f"constexpr double kTwoOverPi = {literal(to_double(two_over_pi))};",
        "// pi/2 in four parts: the first three have 33 significant bits, so k times each is exact for k < 2^20.",
        f"constexpr double kHalfPi1 = {literal(cody[0])};",
        f"constexpr double kHalfPi2 = {literal(cody[1])};",
        f"constexpr double kHalfPi3 = {literal(cody[2])};",
        f"constexpr double kHalfPi4 = {literal(cody[3])};",
        "// pi/2 and pi as double-doubles (the nearest double and the nearest double to what it misses).",
        f"constexpr double kHalfPiHi = {literal(pio2[0])};",
        f"constexpr double kHalfPiLo = {literal(pio2[1])};",
        f"constexpr double kPiHi = {literal(pi[0])};",
        f"constexpr double kPiLo = {literal(pi[1])};",
        "// atan(i/8) for i = 0..8 as double-doubles: the arctangent's breakpoints.",
        "constexpr double kAtanEighthsHi[9] = {",
    ]
    lines += [f"    {literal(hi)}," for hi, _ in atans]
    lines += ["};", "constexpr double kAtanEighthsLo[9] = {"]
    lines += [f"    {literal(lo)}," for _, lo in atans]
    lines += [
        "};",
        "// The bits of 2/pi, most significant first, 32 a word: word 0 and 1 are zero (positions -63..0), then",
        "// bit j after the binary point is bit 31 - (j + 63) % 32 of word (j + 63) / 32.",
        f"constexpr std::uint32_t kTwoOverPiBits[{words}] = {{",
    ]
    for i in range(0, words, 8):
        lines.append("    " + " ".join(f"0x{w:08x}," for w in table[i:i + 8]))
    lines += ["};", "", "} // namespace engine::trig_tables", ""]
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
