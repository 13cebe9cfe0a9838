#include "engine/core/base/portable/Trig.h"

#include "engine/core/base/portable/BitCast.h"
#include "engine/core/base/portable/TrigTables.h"

#include <cmath>
#include <cstdint>

// Range reduction to [-pi/4, pi/4] around the nearest multiple of pi/2 (in three exact steps for
// arguments below 2^20, with the bits of 2/pi in integers above), then Taylor polynomials on the
// reduced argument; the arctangent is reduced to |u| <= 1/16 around the nearest eighth and the inverse
// sine and cosine are arctangents. Where a result is a sum whose parts cancel, it is carried as a
// double-double (a value and the rounding error of it) and rounded once at the end.

namespace engine {

using namespace trig_tables;

namespace {

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer, to nearest.
constexpr double kRoundToInteger = 0x1.8p52;
// Below these magnitudes the first term of the series is the correctly rounded result.
constexpr double kTinyOdd = 0x1p-26;
constexpr double kTinyCosine = 0x1p-27;
constexpr double kMediumLimit = 0x1p20;

constexpr double factorial(int n) {
    double f = 1.0;
    for (int i = 2; i <= n; ++i) {
        f *= i;
    }
    return f;
}
// Taylor coefficients, (-1)^n / (2n+1)! and (-1)^n / (2n)!: every factorial up to 18! is exact in a double.
constexpr double kS3 = -1.0 / factorial(3), kS5 = 1.0 / factorial(5), kS7 = -1.0 / factorial(7),
                 kS9 = 1.0 / factorial(9), kS11 = -1.0 / factorial(11), kS13 = 1.0 / factorial(13),
                 kS15 = -1.0 / factorial(15), kS17 = 1.0 / factorial(17);
constexpr double kC4 = 1.0 / factorial(4), kC6 = -1.0 / factorial(6), kC8 = 1.0 / factorial(8),
                 kC10 = -1.0 / factorial(10), kC12 = 1.0 / factorial(12), kC14 = -1.0 / factorial(14),
                 kC16 = 1.0 / factorial(16), kC18 = -1.0 / factorial(18);
// atan u = u - u^3/3 + u^5/5 - ...: up to u^15 for |u| <= 1/16.
constexpr double kA3 = -1.0 / 3, kA5 = 1.0 / 5, kA7 = -1.0 / 7, kA9 = 1.0 / 9, kA11 = -1.0 / 11,
                 kA13 = 1.0 / 13, kA15 = -1.0 / 15;

// A value as the sum of two doubles, the second below half an ulp of the first.
struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
    double rounded() const { return hi + lo; }
};

// a + b exactly, as a rounded sum and its error (any magnitudes).
DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bPart = s - a;
    return {s, (a - (s - bPart)) + (b - bPart)};
}

// The same for |a| >= |b|.
DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a * b exactly (Dekker: each factor split into two halves of 26 bits), for |a|, |b| well below 2^996.
DoubleDouble twoProduct(double a, double b) {
    constexpr double kSplitter = 0x1p27 + 1.0;
    const double ta = kSplitter * a;
    const double aHi = ta - (ta - a);
    const double aLo = a - aHi;
    const double tb = kSplitter * b;
    const double bHi = tb - (tb - b);
    const double bLo = b - bHi;
    const double p = a * b;
    return {p, ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo};
}

DoubleDouble subtract(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble s = twoSum(a.hi, -b.hi);
    return fastTwoSum(s.hi, s.lo + (a.lo - b.lo));
}

DoubleDouble negated(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

bool signBit(double x) {
    return (bitCast<std::uint64_t>(x) >> 63) != 0;
}

double withSignOf(double magnitude, bool negative) {
    return negative ? -magnitude : magnitude;
}

// x = (reduced + quadrant * pi/2) modulo 2*pi, |reduced| <= pi/4 (a hair more after rounding).
struct Reduced {
    DoubleDouble reduced;
    int quadrant = 0;
};

// |x| < 2^20: k * pi/2 subtracted in parts, each product exact, the sum kept as a double-double.
Reduced reduceMedium(double x) {
    const double k = (x * kTwoOverPi + kRoundToInteger) - kRoundToInteger;
    const double first = x - k * kHalfPi1; // exact: x and k * kHalfPi1 are within a factor of 2
    const DoubleDouble second = twoSum(first, -k * kHalfPi2);
    const DoubleDouble third = twoSum(second.hi, -k * kHalfPi3);
    const double tail = (second.lo + third.lo) - k * kHalfPi4;
    return {fastTwoSum(third.hi, tail), static_cast<int>(static_cast<std::int64_t>(k) & 3)};
}

// 32 bits of 2/pi from bit `position` of the table on.
std::uint32_t twoOverPiWord(int position) {
    const int word = position / 32;
    const int shift = position % 32;
    if (shift == 0) {
        return kTwoOverPiBits[word];
    }
    return (kTwoOverPiBits[word] << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

// A fraction of 190 bits in six little-endian 32-bit limbs (the top one holding 30) as a double-double.
DoubleDouble fractionValue(const std::uint32_t (&limbs)[6]) {
    constexpr double kWeights[6] = {0x1p-190, 0x1p-158, 0x1p-126, 0x1p-94, 0x1p-62, 0x1p-30};
    DoubleDouble sum;
    for (int i = 5; i >= 0; --i) {
        const DoubleDouble s = twoSum(sum.hi, limbs[i] * kWeights[i]);
        sum = fastTwoSum(s.hi, s.lo + sum.lo);
    }
    return sum;
}

// |x| >= 2^20, finite: x = m * 2^e with m an integer of 53 bits. The bits of 2/pi that turn into whole
// multiples of 4 when multiplied by x are left out, and 192 bits from there on are multiplied by m in
// integers: of the product's low 192 bits, the top two are the quadrant and the rest the fraction of
// a quadrant, good to 2^-137, far below the 2^-61 that the worst-placed double comes to pi/2's multiples.
Reduced reduceLarge(double x) {
    const std::uint64_t bits = bitCast<std::uint64_t>(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    // Bit j of 2/pi weighs 2^-j and is table bit j + 63; the window starts at j = exponent - 1.
    const int start = exponent - 1 + 63;
    std::uint32_t window[6]; // little-endian
    for (int i = 0; i < 6; ++i) {
        window[5 - i] = twoOverPiWord(start + 32 * i);
    }
    std::uint32_t product[6] = {};
    const std::uint64_t factors[2] = {mantissa & 0xffffffffu, mantissa >> 32};
    for (int a = 0; a < 2; ++a) {
        std::uint64_t carry = 0;
        for (int j = 0; j + a < 6; ++j) {
            const std::uint64_t t = factors[a] * window[j] + product[j + a] + carry;
            product[j + a] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    int quadrant = static_cast<int>(product[5] >> 30);
    product[5] &= 0x3fffffffu;
    const bool aboveHalf = (product[5] >> 29) != 0;
    if (aboveHalf) { // the fraction f becomes f - 1, in the next quadrant: 2^190 - f by two's complement
        ++quadrant;
        std::uint64_t carry = 1;
        for (std::uint32_t& limb : product) {
            const std::uint64_t t = std::uint64_t{static_cast<std::uint32_t>(~limb)} + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[5] &= 0x3fffffffu;
    }
    const DoubleDouble fraction = fractionValue(product);
    DoubleDouble reduced = twoProduct(fraction.hi, kHalfPiHi);
    reduced = fastTwoSum(reduced.hi, reduced.lo + (fraction.hi * kHalfPiLo + fraction.lo * kHalfPiHi));
    if (aboveHalf) {
        reduced = negated(reduced);
    }
    return {reduced, quadrant & 3};
}

// x finite.
Reduced reduce(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude <= kQuarterPi) {
        return {{x, 0.0}, 0};
    }
    if (magnitude < kMediumLimit) {
        return reduceMedium(x);
    }
    Reduced r = reduceLarge(magnitude);
    if (x < 0) {
        r.reduced = negated(r.reduced);
        r.quadrant = (4 - r.quadrant) & 3;
    }
    return r;
}

// sin(hi + lo) for |hi + lo| <= pi/4: sin(hi) + lo * cos(hi), cos(hi) to its second term.
double sineKernel(DoubleDouble r) {
    const double x = r.hi;
    const double z = x * x;
    const double tail = z * (kS5 + z * (kS7 + z * (kS9 + z * (kS11 + z * (kS13 + z * (kS15 + z * kS17))))));
    return x + (x * z * (kS3 + tail) + r.lo * (1.0 - 0.5 * z));
}

// cos(hi + lo) for |hi + lo| <= pi/4: cos(hi) - lo * sin(hi), 1 - z/2 with its rounding error kept.
double cosineKernel(DoubleDouble r) {
    const double x = r.hi;
    const double z = x * x;
    const double half = 0.5 * z;
    const double w = 1.0 - half;
    const double tail =
        z * z * (kC4 + z * (kC6 + z * (kC8 + z * (kC10 + z * (kC12 + z * (kC14 + z * (kC16 + z * kC18)))))));
    return w + (((1.0 - w) - half) + (tail - x * r.lo));
}

double notANumber(double x) {
    return x - x; // NaN for an infinity, the NaN itself for a NaN
}

// 2^-e for the exponent e of a finite x > 0 (at most 2^-1022): x times it lies in [1, 4).
double inverseScale(double x) {
    int exponent = static_cast<int>((bitCast<std::uint64_t>(x) >> 52) & 0x7ff) - 1023;
    exponent = exponent > 1022 ? 1022 : exponent;
    return bitCast<double>(static_cast<std::uint64_t>(1023 - exponent) << 52);
}

// y / x as a double-double, for 0 <= y <= x, x > 0 (an infinite x gives 0).
DoubleDouble quotient(DoubleDouble y, DoubleDouble x) {
    const double q = y.hi / x.hi;
    if (q < 0x1p-900 || !std::isfinite(x.hi)) { // the low part is below the smallest subnormal, or 0
        return {q, 0.0};
    }
    if (x.hi > 0x1p500 || y.hi < 0x1p-500) {     // the exact product below would overflow or underflow
        const double scale = inverseScale(x.hi); // exact: y times it stays above 2^-900
        y = {y.hi * scale, y.lo * scale};
        x = {x.hi * scale, x.lo * scale};
    }
    const DoubleDouble back = twoProduct(q, x.hi);
    return {q, ((((y.hi - back.hi) - back.lo) + y.lo) - q * x.lo) / x.hi};
}

// atan(t) for 0 <= t <= 1 given as a double-double: atan(c) + atan(u), u = (t - c) / (1 + t c) with c
// the nearest eighth, |u| <= 1/16. u is a double-double too, and its first term is added to atan(c)
// exactly: where atan(u) takes off half of atan(c) (c = 1/8), its rounding would cost an ulp.
DoubleDouble atanOfUnit(DoubleDouble t) {
    const int i = static_cast<int>(t.hi * 8.0 + 0.5);
    DoubleDouble u = t;
    if (i > 0) {
        const double c = i * 0.125;
        const DoubleDouble numerator = twoSum(t.hi - c, t.lo); // t.hi - c is exact: t.hi >= c / 2
        const DoubleDouble product = twoProduct(t.hi, c);
        const DoubleDouble one = twoSum(1.0, product.hi);
        const DoubleDouble denominator = fastTwoSum(one.hi, one.lo + (product.lo + t.lo * c));
        const bool negative = numerator.hi < 0;
        u = quotient(negative ? negated(numerator) : numerator, denominator);
        u = negative ? negated(u) : u;
    }
    const double u2 = u.hi * u.hi;
    const double odd =
        u.hi * u2 * (kA3 + u2 * (kA5 + u2 * (kA7 + u2 * (kA9 + u2 * (kA11 + u2 * (kA13 + u2 * kA15))))));
    const DoubleDouble sum = twoSum(kAtanEighthsHi[i], u.hi);
    return fastTwoSum(sum.hi, sum.lo + (odd + (u.lo + kAtanEighthsLo[i])));
}

// atan(y / x) for y, x >= 0, not both zero nor both infinite, without forming a quotient above 1.
DoubleDouble atanOfRatio(DoubleDouble y, DoubleDouble x) {
    if (y.hi <= x.hi) {
        return atanOfUnit(quotient(y, x));
    }
    return subtract({kHalfPiHi, kHalfPiLo}, atanOfUnit(quotient(x, y)));
}

DoubleDouble atanOfRatio(double y, double x) {
    return atanOfRatio(DoubleDouble{y, 0.0}, DoubleDouble{x, 0.0});
}

// sqrt(1 - x^2) for 0 <= x <= 1 as a double-double: 1 - x^2 = (1 - x)(1 + x) exactly to double-double
// precision (1 - x is exact from 1/2 on), then one Newton step on the double square root.
DoubleDouble complement(double x) {
    DoubleDouble square;
    if (x < 0.5) {
        const DoubleDouble xx = twoProduct(x, x);
        const DoubleDouble d = twoSum(1.0, -xx.hi);
        square = fastTwoSum(d.hi, d.lo - xx.lo);
    } else {
        const double d = 1.0 - x;
        const DoubleDouble sum = twoSum(1.0, x);
        const DoubleDouble p = twoProduct(d, sum.hi);
        square = fastTwoSum(p.hi, p.lo + d * sum.lo);
    }
    if (square.hi == 0.0) {
        return {0.0, 0.0};
    }
    const double root = std::sqrt(square.hi);
    const DoubleDouble rr = twoProduct(root, root);
    return fastTwoSum(root, (((square.hi - rr.hi) - rr.lo) + square.lo) / (2.0 * root));
}

} // namespace

double Trig::sin(double x) {
    if (!std::isfinite(x)) {
        return notANumber(x);
    }
    if (std::fabs(x) < kTinyOdd) {
        return x;
    }
    const Reduced r = reduce(x);
    const double value = (r.quadrant & 1) ? cosineKernel(r.reduced) : sineKernel(r.reduced);
    return (r.quadrant & 2) ? -value : value;
}

double Trig::cos(double x) {
    if (!std::isfinite(x)) {
        return notANumber(x);
    }
    if (std::fabs(x) < kTinyCosine) {
        return 1.0;
    }
    const Reduced r = reduce(x);
    const double value = (r.quadrant & 1) ? sineKernel(r.reduced) : cosineKernel(r.reduced);
    return ((r.quadrant + 1) & 2) ? -value : value;
}

void Trig::sincos(double x, double& sine, double& cosine) {
    // Every argument takes the path sin and cos take for it, so the pair is theirs to the bit.
    if (!std::isfinite(x) || std::fabs(x) < kTinyOdd) {
        sine = sin(x);
        cosine = cos(x);
        return;
    }
    const Reduced r = reduce(x);
    const double s = sineKernel(r.reduced);
    const double c = cosineKernel(r.reduced);
    const bool odd = (r.quadrant & 1) != 0;
    sine = (r.quadrant & 2) ? -(odd ? c : s) : (odd ? c : s);
    cosine = ((r.quadrant + 1) & 2) ? -(odd ? s : c) : (odd ? s : c);
}

double Trig::tan(double x) {
    if (!std::isfinite(x)) {
        return notANumber(x);
    }
    if (std::fabs(x) < kTinyOdd) {
        return x;
    }
    const Reduced r = reduce(x);
    const double s = sineKernel(r.reduced);
    const double c = cosineKernel(r.reduced);
    return (r.quadrant & 1) ? -c / s : s / c;
}

double Trig::atan(double x) {
    if (std::isnan(x)) {
        return x + x;
    }
    const double magnitude = std::fabs(x);
    if (magnitude < kTinyOdd) {
        return x;
    }
    return withSignOf(atanOfRatio(magnitude, 1.0).rounded(), x < 0);
}

double Trig::atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    DoubleDouble angle; // of (ax, ay), in [0, pi/2]
    if (std::isinf(ax) && std::isinf(ay)) {
        angle = {kAtanEighthsHi[8], kAtanEighthsLo[8]};
    } else if (ay != 0.0 || ax != 0.0) {
        angle = atanOfRatio(ay, ax);
    }
    if (signBit(x)) {
        angle = subtract({kPiHi, kPiLo}, angle);
    }
    return withSignOf(angle.rounded(), signBit(y));
}

double Trig::asin(double x) {
    const double magnitude = std::fabs(x);
    if (!(magnitude <= 1.0)) {
        return std::isnan(x) ? x + x : (x - x) / (x - x);
    }
    if (magnitude < kTinyOdd) {
        return x;
    }
    return withSignOf(atanOfRatio({magnitude, 0.0}, complement(magnitude)).rounded(), x < 0);
}

double Trig::acos(double x) {
    const double magnitude = std::fabs(x);
    if (!(magnitude <= 1.0)) {
        return std::isnan(x) ? x + x : (x - x) / (x - x);
    }
    DoubleDouble angle = atanOfRatio(complement(magnitude), {magnitude, 0.0});
    if (x < 0) {
        angle = subtract({kPiHi, kPiLo}, angle);
    }
    return angle.rounded();
}

float Trig::sin(float x) {
    return static_cast<float>(sin(static_cast<double>(x)));
}

float Trig::cos(float x) {
    return static_cast<float>(cos(static_cast<double>(x)));
}

float Trig::tan(float x) {
    return static_cast<float>(tan(static_cast<double>(x)));
}

void Trig::sincos(float x, float& sine, float& cosine) {
    double s = 0.0;
    double c = 0.0;
    sincos(static_cast<double>(x), s, c);
    sine = static_cast<float>(s);
    cosine = static_cast<float>(c);
}

float Trig::asin(float x) {
    return static_cast<float>(asin(static_cast<double>(x)));
}

float Trig::acos(float x) {
    return static_cast<float>(acos(static_cast<double>(x)));
}

float Trig::atan(float x) {
    return static_cast<float>(atan(static_cast<double>(x)));
}

float Trig::atan2(float y, float x) {
    return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}

} // namespace engine
