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
#pragma GCC diagnostic pop
