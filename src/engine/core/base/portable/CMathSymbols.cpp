// The C library's trigonometric functions, defined by the program itself: the linker takes a program's
// own definition before the C library's, for our code, for glm's functions (which call std::sin and the
// like) and for Bullet's, whether Bullet is a shared library (the executable's definition interposes)
// or linked statically as in the browser (the C library's member is then never pulled in). sincos and
// sincosf are here too because the compiler merges a sin and a cos of one argument into them.
// engine_core's link options ask for this file's object in every program (`--undefined=sincosf`).
//
// No header of the C library is included: its declarations carry attributes of their own, and the
// definitions only need to match the C names and types.

#include "engine/core/base/portable/Trig.h"

using engine::Trig;

extern "C" {

double sin(double x) noexcept {
    return Trig::sin(x);
}
double cos(double x) noexcept {
    return Trig::cos(x);
}
double tan(double x) noexcept {
    return Trig::tan(x);
}
void sincos(double x, double* sine, double* cosine) noexcept {
    Trig::sincos(x, *sine, *cosine);
}
double asin(double x) noexcept {
    return Trig::asin(x);
}
double acos(double x) noexcept {
    return Trig::acos(x);
}
double atan(double x) noexcept {
    return Trig::atan(x);
}
double atan2(double y, double x) noexcept {
    return Trig::atan2(y, x);
}

float sinf(float x) noexcept {
    return Trig::sin(x);
}
float cosf(float x) noexcept {
    return Trig::cos(x);
}
float tanf(float x) noexcept {
    return Trig::tan(x);
}
void sincosf(float x, float* sine, float* cosine) noexcept {
    Trig::sincos(x, *sine, *cosine);
}
float asinf(float x) noexcept {
    return Trig::asin(x);
}
float acosf(float x) noexcept {
    return Trig::acos(x);
}
float atanf(float x) noexcept {
    return Trig::atan(x);
}
float atan2f(float y, float x) noexcept {
    return Trig::atan2(y, x);
}
}
