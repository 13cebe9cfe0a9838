#include "engine/core/base/RandomStream.h"

#include <algorithm>

namespace engine {

void RandomStream::reseed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

uint32_t RandomStream::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t RandomStream::range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection sampling keeps the draw unbiased for spans that do not divide 2^32.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    uint32_t r = next();
    while (r >= limit) {
        r = next();
    }
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float RandomStream::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(next() >> 8u) / 16777215.0f;
}

float RandomStream::range(float min, float max) {
    // The top draw is max itself: min + (max - min) can round past it. Rounding never leaves the ends.
    const float t = value();
    if (t >= 1.0f) {
        return max;
    }
    return std::clamp(min + (max - min) * t, std::min(min, max), std::max(min, max));
}

glm::vec3 RandomStream::insideUnitSphere() {
    for (;;) {
        // One draw a statement: the order of a call's arguments is the compiler's choice, and the
        // sequence must be the same with every compiler. The draws go z, y, x.
        const float z = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const float x = range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 RandomStream::insideUnitCircle() {
    for (;;) {
        const float y = range(-1.0f, 1.0f);
        const float x = range(-1.0f, 1.0f);
        const glm::vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

} // namespace engine
