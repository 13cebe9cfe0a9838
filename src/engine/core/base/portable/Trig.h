#pragma once

namespace engine {

// The trigonometric functions of every build we make, computed the same to the bit on the desktop and in
// the browser: the two C libraries round sin, cos, tan and the inverse functions differently in the
// last bit, and the game (its rigs, the agent's arm, physics) would part after a few hundred frames.
// Plain IEEE double operations only (no fused multiply-add, no wider registers), so the same inputs
// give the same bits wherever the compiler follows IEEE 754; CMathSymbols.cpp makes these the C
// library's own sin, sinf, ... in our programs, so glm's and Bullet's calls come here too.
//
// The float functions are their double functions rounded once to float: within 1 ulp of the correctly
// rounded result, and that result itself but for the rare inputs whose double result lies within 1 ulp
// of a point halfway between two floats. The double functions are within 1 ulp (tan within 2: a quotient
// of two). Special values are the C library's: sin(±0) = ±0, ±inf gives NaN, asin and acos outside
// [-1, 1] give NaN, atan2 follows its table of zeros and infinities. errno is never set.
class Trig {
public:
    static double sin(double x);
    static double cos(double x);
    static double tan(double x);
    static void sincos(double x, double& sine, double& cosine);
    static double asin(double x);
    static double acos(double x);
    static double atan(double x);
    static double atan2(double y, double x);

    static float sin(float x);
    static float cos(float x);
    static float tan(float x);
    static void sincos(float x, float& sine, float& cosine);
    static float asin(float x);
    static float acos(float x);
    static float atan(float x);
    static float atan2(float y, float x);
};

} // namespace engine
