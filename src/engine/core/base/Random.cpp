/*
 * Forwards every call to one RandomStream, created at first use with its default state. All
 * callers advance the same sequence, so an added or removed draw shifts the results of those after
 * it.
 */
#include "engine/core/base/Random.h"

#include "engine/core/base/RandomStream.h"

namespace engine {

namespace {

RandomStream& generator() {
    static RandomStream stream;
    return stream;
}

} // namespace

void Random::seed(uint64_t seed) {
    generator().reseed(seed);
}

uint32_t Random::next() {
    return generator().next();
}

int32_t Random::range(int32_t min, int32_t max) {
    return generator().range(min, max);
}

float Random::value() {
    return generator().value();
}

float Random::range(float min, float max) {
    return generator().range(min, max);
}

glm::vec3 Random::insideUnitSphere() {
    return generator().insideUnitSphere();
}

} // namespace engine
