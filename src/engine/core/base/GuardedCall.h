#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Object;

// The one way game code is run from the engine: frame callbacks, routines, tweens, event handlers,
// scene-operation callbacks, console commands and scripted steps. What the code throws is logged and
// swallowed, so one faulty component never stops the frame:
//
//     "<what>: <who> threw: <reason>"
//
// where <who> is "<Type> on '<object>'" for a component, "'<name>'" for a scene object, "<Type> '<name>'"
// for any other object, and left out (with its colon) when there is no owner.
class GuardedCall {
public:
    // True when the call returned normally.
    template <class F> static bool run(std::string_view what, const Object* who, F&& call) noexcept {
        try {
            std::forward<F>(call)();
            return true;
        } catch (...) {
            report(what, who, std::current_exception());
            return false;
        }
    }

    // Logs an error caught elsewhere (a routine keeps its error until its chain ends).
    static void report(std::string_view what, const Object* who, std::exception_ptr error) noexcept;

    // The message of an error: what() of a standard exception, "unknown error" for anything else.
    static std::string reason(std::exception_ptr error);
    // How an owner is named in the log line; empty for none.
    static std::string describe(const Object* who);
};

} // namespace engine
