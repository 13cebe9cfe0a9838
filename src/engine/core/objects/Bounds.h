#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box in world space, kept as centre and full size. A zero size is a valid box (a
// point); growing it never shrinks it.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& boxCenter, const glm::vec3& boxSize) : center(boxCenter), size(boxSize) {}

    static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }

    bool contains(const glm::vec3& point) const {
        const glm::vec3 lo = min();
        const glm::vec3 hi = max();
        return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
               point.z <= hi.z;
    }

    // Grows the box just enough to hold the point.
    void encapsulate(const glm::vec3& point) {
        *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
    }

    // Grows the box just enough to hold the other box.
    void encapsulate(const Bounds& other) {
        *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
};

} // namespace engine
