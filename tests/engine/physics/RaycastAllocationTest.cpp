/*
 * Replaces the global operator new and delete and hooks Bullet's allocator, so that one counter
 * can show that ray casts leave the heap alone. Both routes go through countedAlloc, which adds to
 * the counter while the flag is on. The test builds and steps its scene with the flag off, then
 * turns it on around the rays alone and expects a count of zero.
 */
#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "support/PhysicsFixture.h"

#include "engine/physics/RayHit.h"

// Counts heap allocations of the whole test program, ours and Bullet's, while a test asks for it.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* countedAlloc(size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which operator new would report as bad_alloc, so an empty request
    // asks for one byte.
    return std::malloc(size ? size : 1);
}
void countedFree(void* p) {
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = countedAlloc(size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Every form, so that nothing the library allocates is freed by another allocator (the sanitizer checks).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using engine::SceneObject;
using physicstest::PhysicsTest;
using RaycastAllocationTest = PhysicsTest;

TEST_F(RaycastAllocationTest, RaysDoNotAllocate) {
    btAlignedAllocSetCustom(countedAlloc, countedFree);
    ground();
    // Boxes stand at x = 0 to 19 and the rays use i % 20, so five of the 100 rays are aimed at
    // each box's column.
    for (int i = 0; i < 20; ++i) {
        box("Box" + std::to_string(i), {static_cast<float>(i), 3.0f, 0.0f});
    }
    SceneObject* cart = object("Cart", {0.0f, 6.0f, 0.0f});
    cart->addComponent<engine::RigidBody>();
    for (int i = 0; i < 3; ++i) {
        SceneObject* part = object("Part");
        part->transform().setParent(&cart->transform(), false);
        part->transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        part->addComponent<engine::SphereShape>();
    }
    // Stepping before the count starts keeps what setting up the bodies allocates out of it.
    step(5);
    engine::RayHit hit;
    int hits = 0;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
        hits += world().raycast({static_cast<float>(i % 20), 20.0f, 0.0f}, {0, -1, 0}, 100.0f, hit) ? 1 : 0;
    }
    // Off before the checks, which may allocate themselves.
    counting = false;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(hits, 100);
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
