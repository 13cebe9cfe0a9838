#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A random generator of one's own (a PCG32 stream), for users that must not move the shared sequence of
// Random: effects draw from their own stream, so they never change what gameplay draws. Same draws and
// same seeding as Random.
class RandomStream {
public:
    RandomStream() = default;
    explicit RandomStream(uint64_t seed) { reseed(seed); }

    void reseed(uint64_t seed);

    // Raw 32 uniformly distributed bits.
    uint32_t next();
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max], both ends included.
    float range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    int32_t range(int32_t min, int32_t max);
    // Uniform inside the ball of radius 1 around the origin.
    glm::vec3 insideUnitSphere();
    // Uniform inside the disc of radius 1 around the origin.
    glm::vec2 insideUnitCircle();

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
    uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

} // namespace engine
