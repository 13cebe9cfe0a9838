#include <gtest/gtest.h>

#include "support/CLibraryMath.h"
#include "support/FloatBits.h"
#include "support/NonFinite.h"

#include "engine/core/base/portable/BitCast.h"
#include "engine/core/base/portable/Trig.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using engine::Trig;
using testing_support::fromBits;

namespace {

// A fixed sequence, so a failure names the same inputs on every run.
class Bits {
public:
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double uniform(double low, double high) {
        return low + (high - low) * static_cast<double>(next() >> 11) * 0x1p-53;
    }

private:
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
};

// Arguments of one type: any finite bit pattern (huge, tiny, subnormal), a uniform spread over the
// function's interesting range, the values nearest to multiples of pi/2 (where reduction cancels most),
// and the edges of [-1, 1].
template <class T> std::vector<T> arguments(double low, double high, int each) {
    Bits bits;
    std::vector<T> out;
    for (int i = 0; i < each; ++i) {
        const T any = fromBits<T>(bits.next());
        if (std::isfinite(any)) {
            out.push_back(any);
        }
        out.push_back(static_cast<T>(bits.uniform(low, high)));
        const long double multiple = static_cast<long double>(bits.next() >> (sizeof(T) == 4 ? 40 : 24));
        const T nearMultiple = static_cast<T>(multiple * 1.57079632679489661923132169163975144L);
        out.push_back(nearMultiple);
        out.push_back(std::nextafter(nearMultiple, T(0)));
        out.push_back(std::nextafter(T(1), T(0)) - static_cast<T>(i) * std::numeric_limits<T>::epsilon() / 2);
        out.push_back(-out.back());
    }
    return out;
}

template <class T> struct Unary {
    const char* name; // the C library's double function; its float and long double ones add f and l
    T (*ours)(T);
    double low, high;     // the uniform spread
    std::int64_t maxUlps; // from the reference
};

// Float: against the double C library rounded to float (the correctly rounded result but for ties).
const Unary<float> kFloatCases[] = {
    {"sin", Trig::sin, -10.0, 10.0, 1}, {"cos", Trig::cos, -10.0, 10.0, 1},
    {"tan", Trig::tan, -10.0, 10.0, 1}, {"asin", Trig::asin, -1.0, 1.0, 1},
    {"acos", Trig::acos, -1.0, 1.0, 1}, {"atan", Trig::atan, -20.0, 20.0, 1},
};
// Double: against the long double C library rounded to double; tan is a quotient of two kernels.
const Unary<double> kDoubleCases[] = {
    {"sin", Trig::sin, -10.0, 10.0, 1}, {"cos", Trig::cos, -10.0, 10.0, 1},
    {"tan", Trig::tan, -10.0, 10.0, 2}, {"asin", Trig::asin, -1.0, 1.0, 1},
    {"acos", Trig::acos, -1.0, 1.0, 1}, {"atan", Trig::atan, -20.0, 20.0, 1},
};

// The same bits, or both NaN (of any sign and payload).
template <class T> bool sameResult(T a, T b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    using Word = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    return engine::bitCast<Word>(a) == engine::bitCast<Word>(b);
}

// Wider references: float is checked against the C library's double, double against its long double.
template <class T> using Wider = std::conditional_t<sizeof(T) == 4, double, long double>;

template <class T> void expectAccurate(const Unary<T>& c) {
    const std::string wideName = sizeof(T) == 4 ? std::string(c.name) : std::string(c.name) + "l";
    const auto reference = CLibraryMath::get<Wider<T> (*)(Wider<T>)>(wideName.c_str());
    int failures = 0;
    for (const T x : arguments<T>(c.low, c.high, 3000)) {
        const T expected = static_cast<T>(reference(static_cast<Wider<T>>(x)));
        const T got = c.ours(x);
        const bool ok =
            std::isnan(expected) ? std::isnan(got) : CLibraryMath::ulps(got, expected) <= c.maxUlps;
        if (!ok && ++failures <= 5) {
            ADD_FAILURE() << c.name << "(" << std::hexfloat << x << ") = " << got << ", the reference gives "
                          << expected;
        }
    }
    EXPECT_EQ(failures, 0) << c.name;
}

} // namespace

TEST(Trig, FloatFunctionsAreWithinAnUlpOfTheCorrectlyRoundedResult) {
    for (const auto& c : kFloatCases) {
        expectAccurate(c);
    }
}

TEST(Trig, DoubleFunctionsAreWithinTheirBoundOfTheLongDoubleResult) {
    for (const auto& c : kDoubleCases) {
        expectAccurate(c);
    }
}

TEST(Trig, Atan2IsAccurateInEveryQuadrant) {
    const auto referenceF = CLibraryMath::get<double (*)(double, double)>("atan2");
    const auto referenceD = CLibraryMath::get<long double (*)(long double, long double)>("atan2l");
    Bits bits;
    for (int i = 0; i < 20000; ++i) {
        // Components of any size, and of similar size (angles spread round the circle).
        const bool any = i % 2 == 0;
        const double y = any ? fromBits<double>(bits.next()) : bits.uniform(-4.0, 4.0);
        const double x = any ? fromBits<double>(bits.next()) : bits.uniform(-4.0, 4.0);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            continue;
        }
        const float fy = static_cast<float>(y), fx = static_cast<float>(x);
        const float expectedF = static_cast<float>(referenceF(fy, fx));
        ASSERT_LE(CLibraryMath::ulps(Trig::atan2(fy, fx), expectedF), 1)
            << std::hexfloat << "atan2f(" << fy << ", " << fx << ")";
        const double expectedD = static_cast<double>(referenceD(y, x));
        ASSERT_LE(CLibraryMath::ulps(Trig::atan2(y, x), expectedD), 1)
            << std::hexfloat << "atan2(" << y << ", " << x << ")";
    }
}

// Zeros, infinities, NaN, the ends of asin's and acos's domain and just past them, and the exact angles
// there: what the C library gives, to the bit (any NaN for a NaN).
TEST(Trig, SpecialValuesAreTheCLibrarys) {
    // Every function's special arguments, then the ends of the inverse sine's and cosine's domain.
    const std::vector<double> values = {0.0,       -0.0,       kInf,     -kInf,    kNaN,
                                        0x1p-1074, -0x1p-1074, 0x1p-149, -0x1p-149};
    const std::vector<double> domainEnds = {
        1.0, -1.0, std::nextafter(1.0, 2.0), std::nextafter(-1.0, -2.0), 2.0, -2.0, -kInf};
    for (const auto& c : kDoubleCases) {
        const auto cDouble = CLibraryMath::get<double (*)(double)>(c.name);
        const auto cFloat = CLibraryMath::get<float (*)(float)>((std::string(c.name) + "f").c_str());
        const auto& ourFloat = *std::find_if(std::begin(kFloatCases), std::end(kFloatCases),
                                             [&](const Unary<float>& f) { return f.name == c.name; });
        std::vector<double> arguments = values;
        if (c.name[0] == 'a' && c.name[1] != 't') {
            arguments.insert(arguments.end(), domainEnds.begin(), domainEnds.end());
        }
        for (const double v : arguments) {
            EXPECT_TRUE(sameResult(c.ours(v), cDouble(v)))
                << c.name << "(" << std::hexfloat << v << ") = " << c.ours(v) << ", the C library's "
                << cDouble(v);
            const float f = static_cast<float>(v);
            EXPECT_TRUE(sameResult(ourFloat.ours(f), cFloat(f)))
                << c.name << "f(" << std::hexfloat << f << ") = " << ourFloat.ours(f) << ", the C library's "
                << cFloat(f);
        }
    }
    const auto cAtan2 = CLibraryMath::get<double (*)(double, double)>("atan2");
    const auto cAtan2f = CLibraryMath::get<float (*)(float, float)>("atan2f");
    const double parts[] = {0.0, -0.0, 1.0, -1.0, kInf, -kInf, kNaN, 0x1p-1074, -0x1p1023};
    for (const double y : parts) {
        for (const double x : parts) {
            EXPECT_TRUE(sameResult(Trig::atan2(y, x), cAtan2(y, x)))
                << std::hexfloat << "atan2(" << y << ", " << x << ") = " << Trig::atan2(y, x);
            const float fy = static_cast<float>(y), fx = static_cast<float>(x);
            EXPECT_TRUE(sameResult(Trig::atan2(fy, fx), cAtan2f(fy, fx)))
                << std::hexfloat << "atan2f(" << fy << ", " << fx << ") = " << Trig::atan2(fy, fx);
        }
    }
}

// The compiler turns a sin and a cos of one argument into sincos: the pair must be the two results.
TEST(Trig, SincosGivesTheSineAndTheCosine) {
    for (const double x : arguments<double>(-10.0, 10.0, 2000)) {
        double s = 0.0, c = 0.0;
        Trig::sincos(x, s, c);
        ASSERT_TRUE(sameResult(s, Trig::sin(x)) && sameResult(c, Trig::cos(x))) << std::hexfloat << x;
        const float fx = static_cast<float>(x);
        float fs = 0.0f, fc = 0.0f;
        Trig::sincos(fx, fs, fc);
        ASSERT_TRUE(sameResult(fs, Trig::sin(fx)) && sameResult(fc, Trig::cos(fx))) << std::hexfloat << fx;
    }
}

namespace {

// An argument the desktop's C library rounds differently from Trig, so a call that reached it would show.
template <class T> T differingArgument(const std::string& cName, T (*ours)(T), double low, double high) {
    const auto c = CLibraryMath::get<T (*)(T)>(cName.c_str());
    Bits bits;
    for (int i = 0; i < 200000; ++i) {
        const T x = static_cast<T>(bits.uniform(low, high));
        if (!sameResult(c(x), ours(x))) {
            return x;
        }
    }
    ADD_FAILURE() << "the C library's " << cName << " never differs from Trig's: the test proves nothing";
    return T(0);
}

template <class T> struct PlainCall {
    T (*viaStd)(T); // std::sin and the like, as our code and glm call them
    const Unary<T>& function;
};

const PlainCall<float> kFloatCalls[] = {
    {[](float x) { return std::sin(x); }, kFloatCases[0]},
    {[](float x) { return std::cos(x); }, kFloatCases[1]},
    {[](float x) { return std::tan(x); }, kFloatCases[2]},
    {[](float x) { return std::asin(x); }, kFloatCases[3]},
    {[](float x) { return std::acos(x); }, kFloatCases[4]},
    {[](float x) { return std::atan(x); }, kFloatCases[5]},
};
const PlainCall<double> kDoubleCalls[] = {
    {[](double x) { return std::sin(x); }, kDoubleCases[0]},
    {[](double x) { return std::cos(x); }, kDoubleCases[1]},
    {[](double x) { return std::tan(x); }, kDoubleCases[2]},
    {[](double x) { return std::asin(x); }, kDoubleCases[3]},
    {[](double x) { return std::acos(x); }, kDoubleCases[4]},
    {[](double x) { return std::atan(x); }, kDoubleCases[5]},
};

template <class T> void expectPlainCallsReachTrig(const PlainCall<T>& call, const std::string& cName) {
    const Unary<T>& f = call.function;
    const T x = differingArgument<T>(cName, f.ours, f.low, f.high);
    EXPECT_TRUE(sameResult(call.viaStd(x), f.ours(x))) << "std::" << f.name << " on " << std::hexfloat << x;
    EXPECT_TRUE(sameResult(CLibraryMath::bound<T (*)(T)>(cName.c_str())(x), f.ours(x)))
        << cName << " as a shared library binds it, on " << std::hexfloat << x;
}

} // namespace

// This program's sinf, std::sin and the rest are Trig's, also as the dynamic linker binds them for a
// shared library (Bullet): at arguments where the C library's own functions round differently.
TEST(Trig, ThePlainNamesAreTrigsInThisProgram) {
    for (const auto& call : kFloatCalls) {
        expectPlainCallsReachTrig(call, std::string(call.function.name) + "f");
    }
    for (const auto& call : kDoubleCalls) {
        expectPlainCallsReachTrig(call, call.function.name);
    }
    const auto cAtan2f = CLibraryMath::get<float (*)(float, float)>("atan2f");
    Bits bits;
    float y = 0.0f, x = 0.0f;
    for (int i = 0; i < 200000 && sameResult(cAtan2f(y, x), Trig::atan2(y, x)); ++i) {
        y = static_cast<float>(bits.uniform(-4.0, 4.0));
        x = static_cast<float>(bits.uniform(-4.0, 4.0));
    }
    ASSERT_FALSE(sameResult(cAtan2f(y, x), Trig::atan2(y, x))) << "no argument shows the C library's atan2f";
    EXPECT_TRUE(sameResult(std::atan2(y, x), Trig::atan2(y, x)));
    EXPECT_TRUE(sameResult(CLibraryMath::bound<float (*)(float, float)>("atan2f")(y, x), Trig::atan2(y, x)));
    float s = 0.0f, c = 0.0f;
    CLibraryMath::bound<void (*)(float, float*, float*)>("sincosf")(y, &s, &c);
    EXPECT_TRUE(sameResult(s, Trig::sin(y)) && sameResult(c, Trig::cos(y)));
}

// glm's functions call the standard library's, so they come to Trig too.
TEST(Trig, GlmsRotationsUseTrig) {
    const float half = differingArgument<float>("cosf", Trig::cos, -3.0, 3.0);
    const glm::quat q = glm::angleAxis(2.0f * half, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(sameResult(q.w, Trig::cos(half)));
    EXPECT_TRUE(sameResult(q.x, Trig::sin(half)));
    const float sine = differingArgument<float>("asinf", Trig::asin, -1.0, 1.0);
    EXPECT_TRUE(sameResult(glm::asin(sine), Trig::asin(sine)));
}

// A call with a constant argument is Trig's too, not the compiler's own arithmetic at compile time. At
// these arguments Trig is 1 ulp from the correctly rounded result an optimising compiler would fold in
// (the float ones lie within 2^-60 of a point halfway between two floats): -fno-builtin-cos and the
// like stop the folding of ::cos (what std::cos(double) is), -frounding-math that of the __builtin_acosf
// behind std::acos(float). The debug build folds nothing anyway; the release build is the check.
TEST(Trig, ConstantArgumentsAreNotFoldedByTheCompiler) {
    EXPECT_TRUE(sameResult(std::cos(0x1.f4p-3), Trig::cos(0x1.f4p-3)));
    EXPECT_TRUE(sameResult(glm::sin(0x1.0dp-2), Trig::sin(0x1.0dp-2)));
    EXPECT_TRUE(sameResult(std::acos(0x1.04c444p-12f), Trig::acos(0x1.04c444p-12f)));
    EXPECT_TRUE(sameResult(glm::atan(0x1.1ad646p-4f), Trig::atan(0x1.1ad646p-4f)));
}
