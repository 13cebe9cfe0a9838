#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

// The C library's own math functions, looked up in libm itself: in our programs the plain names
// (sinf, std::sin) are engine::Trig's, so the desktop's C library is reached only this way.
class CLibraryMath {
public:
    template <class Function> static Function get(const char* name) {
        static void* library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
        return function<Function>(library != nullptr ? dlsym(library, name) : nullptr, name);
    }

    // What the name binds to in this process, for a shared library's call as for ours: the first
    // definition in the global scope, the executable's own before libm's.
    template <class Function> static Function bound(const char* name) {
        return function<Function>(dlsym(RTLD_DEFAULT, name), name);
    }

    // Distance in units in the last place between two finite values of one type (0 when equal, also
    // for +0 and -0).
    template <class T> static std::int64_t ulps(T a, T b) {
        return ordered(a) > ordered(b) ? ordered(a) - ordered(b) : ordered(b) - ordered(a);
    }

private:
    template <class Function> static Function function(void* symbol, const char* name) {
        if (symbol == nullptr) {
            throw std::runtime_error(std::string("no definition of ") + name);
        }
        Function f;
        std::memcpy(&f, &symbol, sizeof f);
        return f;
    }

    template <class T> static std::int64_t ordered(T value) {
        using Bits = std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>;
        Bits bits;
        std::memcpy(&bits, &value, sizeof bits);
        const std::int64_t wide = bits;
        return wide < 0 ? std::int64_t{std::numeric_limits<Bits>::min()} - wide : wide;
    }
};
