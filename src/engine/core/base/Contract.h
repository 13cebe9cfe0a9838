#pragma once

#include <string_view>

namespace engine {

// The programmer-error tier: a broken invariant at an API entry (an empty handle dereferenced, an index
// out of range, a call made where it is not allowed). Bad data and failing services are not contracts:
// they are logged with a category prefix and answered with a fallback.
//
// A failed check logs "Contract: <message> (<condition>) at <file>:<line>". Debug builds then trap, so
// the fault stops where it happened; release builds log each failing site once and go on, and the
// caller takes its fallback:
//
//     if (!ENGINE_CHECK(index < count(), "loaded-scene index out of range")) {
//         return nullptr;
//     }
class Contract {
public:
    // Reports the failure; returns false (when it returns at all) so a check reads as a condition.
    [[gnu::cold]] static bool fail(const char* condition, std::string_view message, const char* file,
                                   int line);
    // Whether a failure traps: on in debug builds, off in release builds.
    static bool traps();
};

} // namespace engine

#define ENGINE_CHECK(condition, message)                                                                     \
    (static_cast<bool>(condition) || ::engine::Contract::fail(#condition, (message), __FILE__, __LINE__))
