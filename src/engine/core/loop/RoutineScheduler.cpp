#include "engine/core/loop/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

namespace {

struct ClockSource {
    const Time* time = nullptr;
    const uint64_t* tick = nullptr;
};

ClockSource& clock() {
    static ClockSource c;
    return c;
}

Routine::promise_type& promiseOf(coro::coroutine_handle<> h) {
    return Routine::Handle::from_address(h.address()).promise();
}

} // namespace

int64_t RoutineClock::frame() {
    return clock().time ? clock().time->frameCount() : 0;
}
uint64_t RoutineClock::tick() {
    return clock().tick ? *clock().tick : 0;
}
double RoutineClock::time() {
    return clock().time ? clock().time->timeAsDouble() : 0.0;
}
double RoutineClock::unscaledTime() {
    return clock().time ? clock().time->unscaledTimeAsDouble() : 0.0;
}

RoutineScheduler::RoutineScheduler(Time& time) : time_(time) {
    entries_.reserve(64);
    resuming_.reserve(16);
    makeCurrent();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e.top) {
            e.top.destroy();
        }
    }
    if (clock().time == &time_) {
        clock() = {};
    }
}

void RoutineScheduler::makeCurrent() {
    clock().time = &time_;
    clock().tick = &tick_;
}

uint64_t RoutineScheduler::start(Component& owner, Routine routine) {
    Component* ownerPtr = &owner;
    Routine::Handle h = routine.release();
    if (!h) {
        return 0;
    }
    h.promise().scheduler = this;
    uint64_t id = nextId_++;
    entries_.push_back({id, &owner, h});
    // Runs to the first wait right away, like any other call from the starting code.
    size_t index = entries_.size() - 1;
    ++running_;
    ++tick_;
    resumeEntry(index, h);
    --running_;
    if (entries_[index].top && (h.promise().finished || entries_[index].stopRequested)) {
        if (h.promise().error) {
            logFailure(ownerPtr, h.promise().error);
        }
        finish(index);
    }
    return id;
}

void RoutineScheduler::stop(uint64_t id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id && entries_[i].top) {
            finish(i);
            return;
        }
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    // No compaction while walking the entries, or the one after each stopped routine would be skipped.
    ++running_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner == &owner && entries_[i].top) {
            finish(i);
        }
    }
    --running_;
    if (running_ == 0) {
        compact();
    }
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return static_cast<bool>(e.top); }));
}

bool RoutineScheduler::waitOver(const RoutineWait& w, bool endOfFrame) const {
    if (endOfFrame) {
        return w.kind == WaitKind::EndOfFrame && w.phaseTick < tick_;
    }
    if (w.phaseTick >= tick_) {
        return false; // began waiting during this very pass
    }
    switch (w.kind) {
    case WaitKind::Frame:
        return w.frame < time_.frameCount();
    case WaitKind::Seconds:
        return time_.timeAsDouble() >= w.until && w.frame < time_.frameCount();
    case WaitKind::RealSeconds:
        return time_.unscaledTimeAsDouble() >= w.until && w.frame < time_.frameCount();
    case WaitKind::Until:
        return w.condition && w.condition();
    case WaitKind::Operation:
        return !w.operation || w.operation->isDone();
    case WaitKind::None:
        return true;
    case WaitKind::EndOfFrame:
    case WaitKind::Child:
        return false;
    }
    return false;
}

bool RoutineScheduler::advance(size_t index, bool endOfFrame) {
    // Find the innermost routine of the chain: that one is waiting.
    coro::coroutine_handle<> h = entries_[index].top;
    while (promiseOf(h).wait.kind == WaitKind::Child && promiseOf(h).wait.child) {
        h = promiseOf(h).wait.child;
    }
    Component* owner = entries_[index].owner;
    bool over = false;
    // A condition that throws fails its routine like any other error in it.
    if (!GuardedCall::run("Routine", owner, [&] { over = waitOver(promiseOf(h).wait, endOfFrame); })) {
        return false;
    }
    if (!over) {
        return true;
    }
    promiseOf(h).wait = {};
    resumeEntry(index, h);
    // A finished nested routine hands control back to its caller in the same pass; an error travels up
    // the same way (the caller's co_await rethrows it).
    while (!entries_[index].stopRequested && promiseOf(h).finished && promiseOf(h).parent) {
        coro::coroutine_handle<> parent = promiseOf(h).parent;
        promiseOf(parent).wait = {};
        resumeEntry(index, parent);
        h = parent;
    }
    if (entries_[index].stopRequested) {
        return false;
    }
    if (promiseOf(h).finished) {
        if (promiseOf(h).error) {
            logFailure(owner, promiseOf(h).error);
        }
        return false;
    }
    return true;
}

void RoutineScheduler::logFailure(Component* owner, std::exception_ptr error) {
    GuardedCall::report("Routine", owner, std::move(error));
}

bool RoutineScheduler::isResuming(uint64_t id) const {
    return std::find(resuming_.begin(), resuming_.end(), id) != resuming_.end();
}

void RoutineScheduler::resumeEntry(size_t index, coro::coroutine_handle<> h) {
    // A routine runs as its owner's code: meanwhile the owner is in a callback, so it cannot be destroyed
    // at once under the running routine (Runtime::destroyImmediate defers it).
    Component* owner = entries_[index].owner;
    ++owner->calling_;
    resuming_.push_back(entries_[index].id);
    h.resume();
    resuming_.pop_back();
    --owner->calling_;
}

void RoutineScheduler::finish(size_t index) {
    if (isResuming(entries_[index].id)) {
        // Never destroy a coroutine frame while it runs; the resumer finishes the entry afterwards.
        entries_[index].stopRequested = true;
        return;
    }
    Routine::Handle h = entries_[index].top;
    entries_[index].top = {};
    entries_[index].owner = nullptr;
    holes_ = true;
    if (h) {
        h.destroy();
    }
    if (running_ == 0) {
        compact();
    }
}

void RoutineScheduler::compact() {
    if (!holes_) {
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.top; });
    holes_ = false;
}

void RoutineScheduler::resumeFrameWaits() {
    resumePass(false);
}

void RoutineScheduler::resumeEndOfFrame() {
    resumePass(true);
}

void RoutineScheduler::resumePass(bool endOfFrame) {
    makeCurrent();
    ++tick_;
    ++running_;
    // Routines started while resuming are appended and first considered in a later pass.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].top && !advance(i, endOfFrame) && entries_[i].top) {
            finish(i);
        }
    }
    --running_;
    if (running_ == 0) {
        compact();
    }
}

} // namespace engine
