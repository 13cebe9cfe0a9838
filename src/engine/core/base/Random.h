#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

// The one random generator shared by the whole program (a PCG32 stream).
// Every draw goes through it, so seeding it makes a headless run repeatable.
class Random {
public:
    static void seed(uint64_t seed);

    // Uniform in [min, max); min when max <= min.
    static int32_t range(int32_t min, int32_t max);
    // Uniform in [min, max], both ends included.
    static float range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform inside the ball of radius 1 around the origin.
    static glm::vec3 insideUnitSphere();

    // Raw 32 uniformly distributed bits.
    static uint32_t next();
};

} // namespace engine
