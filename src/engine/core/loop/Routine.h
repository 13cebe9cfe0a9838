#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/base/portable/Coroutine.h"
#include "engine/core/loop/SceneOperation.h"

namespace engine {

// What a suspended routine waits for.
enum class WaitKind { None, Frame, EndOfFrame, Seconds, RealSeconds, Until, Operation, Child };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0.0; // Seconds / RealSeconds: the time to resume at
    std::function<bool()> condition;
    std::shared_ptr<SceneOperation> operation;
    coro::coroutine_handle<> child;
    int64_t frame = 0;      // frame in which the routine suspended
    uint64_t phaseTick = 0; // scheduler tick at suspension, so a wait never ends in the pass that began it
};

class RoutineScheduler;

// A routine: a coroutine owned by a component, resumed by the runtime when what it waits for holds.
//     Routine Blink() { for (;;) { flip(); co_await wait::Seconds{0.5f}; } }
//     startRoutine(Blink());
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        coro::coroutine_handle<> parent;
        std::exception_ptr error;
        RoutineScheduler* scheduler = nullptr;
        bool finished = false;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                h.promise().finished = true;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a nested routine: it starts at once, and the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle_; }
    template <class P> bool await_suspend(coro::coroutine_handle<P> awaiting);
    void await_resume() {
        if (handle_ && handle_.promise().error) {
            std::rethrow_exception(handle_.promise().error);
        }
    }

private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// The current frame and scheduler tick, read by awaiters when a routine suspends.
class RoutineClock {
public:
    static int64_t frame();
    static uint64_t tick();
    static double time();
    static double unscaledTime();
};

namespace detail {
inline RoutineWait waitOf(WaitKind kind) {
    RoutineWait w;
    w.kind = kind;
    return w;
}
template <class P> void suspendWith(coro::coroutine_handle<P> h, RoutineWait wait) {
    wait.frame = RoutineClock::frame();
    wait.phaseTick = RoutineClock::tick();
    h.promise().wait = std::move(wait);
}
} // namespace detail

namespace wait {

// Resume in the next frame, after the per-frame updates.
struct Frame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) {
        detail::suspendWith(h, detail::waitOf(WaitKind::Frame));
    }
    void await_resume() const noexcept {}
};

// Resume at the end of the frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) {
        detail::suspendWith(h, detail::waitOf(WaitKind::EndOfFrame));
    }
    void await_resume() const noexcept {}
};

// Resume once this many seconds of scaled game time have passed.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) {
        RoutineWait w = detail::waitOf(WaitKind::Seconds);
        w.until = RoutineClock::time() + seconds;
        detail::suspendWith(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

// Resume once this many real seconds have passed, whatever the time scale.
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) {
        RoutineWait w = detail::waitOf(WaitKind::RealSeconds);
        w.until = RoutineClock::unscaledTime() + seconds;
        detail::suspendWith(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

// Resume in the first frame where the condition holds (checked once a frame).
// Awaiters that own something have constructors: g++ 12 mishandles a braced aggregate built from a
// named local inside co_await (it releases the local's resources), while a constructor call is safe.
struct Until {
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) {
        RoutineWait w = detail::waitOf(WaitKind::Until);
        w.condition = std::move(condition);
        detail::suspendWith(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

// Resume once an asynchronous scene operation has completed.
struct Operation {
    explicit Operation(std::shared_ptr<SceneOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<SceneOperation> operation;
    bool await_ready() const { return !operation; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) {
        RoutineWait w = detail::waitOf(WaitKind::Operation);
        w.operation = std::move(operation);
        detail::suspendWith(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

} // namespace wait

template <class P> bool Routine::await_suspend(coro::coroutine_handle<P> awaiting) {
    handle_.promise().parent = awaiting;
    handle_.promise().scheduler = awaiting.promise().scheduler;
    handle_.resume();
    if (handle_.promise().finished) {
        return false; // finished without waiting: the caller goes straight on
    }
    RoutineWait w = detail::waitOf(WaitKind::Child);
    w.child = handle_;
    detail::suspendWith(awaiting, std::move(w));
    return true;
}

} // namespace engine
