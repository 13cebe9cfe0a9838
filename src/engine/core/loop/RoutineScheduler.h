#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/loop/Routine.h"

namespace engine {

class Component;
class Time;

// Owns the running routines and resumes them at their points of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    uint64_t start(Component& owner, Routine routine);
    void stop(uint64_t id);
    void stopAll(const Component& owner);

    // Resumes routines waiting for a frame, seconds, a condition or an operation.
    void resumeFrameWaits();
    // Resumes routines waiting for the end of the frame.
    void resumeEndOfFrame();

    size_t count() const;
    // Makes the awaiters read this scheduler's clock (the runtime does it on every frame).
    void makeCurrent();

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::Handle top;
        bool stopRequested = false;
    };
    // Runs the innermost waiting routine of an entry if its wait is over; false when the entry ended.
    bool advance(size_t index, bool endOfFrame);
    bool waitOver(const RoutineWait& w, bool endOfFrame) const;
    void finish(size_t index);
    void compact();
    void resumePass(bool endOfFrame);
    // Resumes a handle of entry `index`, deferring a stop requested while it runs.
    void resumeEntry(size_t index, coro::coroutine_handle<> h);
    bool isResuming(uint64_t id) const;
    // Through the one guarded call's report: "Routine: <Type> on '<object>' threw: <reason>".
    static void logFailure(Component* owner, std::exception_ptr error);

    Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    uint64_t tick_ = 1;
    int running_ = 0;
    bool holes_ = false;
    std::vector<uint64_t> resuming_; // ids of entries whose routine is running right now
};

} // namespace engine
