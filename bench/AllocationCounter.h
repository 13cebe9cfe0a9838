#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Counts heap allocations made through operator new while counting is on. Include in exactly one
// translation unit of a program (it replaces the global operator new/delete).
namespace alloc_counter {
inline std::atomic<bool> counting{false};
inline std::atomic<long long> allocations{0};

inline void start() {
    allocations = 0;
    counting = true;
}
inline long long stop() {
    counting = false;
    return allocations.load();
}

// A benchmark's loop over steady frames: runs `frame` once per iteration, counting only what it
// allocates, and reports the mean as the "allocations_per_frame" counter.
template <class State, class Frame> void measureFrames(State& state, Frame&& frame) {
    long long total = 0;
    long long frames = 0;
    for ([[maybe_unused]] auto _ : state) {
        start();
        frame();
        total += stop();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
}
} // namespace alloc_counter

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (alloc_counter::counting.load(std::memory_order_relaxed)) {
        alloc_counter::allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The standard library asks for nothrow memory too (stable_sort's buffer); it must come from the same
// heap as what the replaced deletes free, or a sanitizer build reports a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
