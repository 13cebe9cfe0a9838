/*
 * Samples a keyframed float by returning the end values outside the keys and otherwise finding the
 * segment around the time with a linear scan. With flat tangents, keys 0 at time 0 and 10 at time
 * 2 give 1.5625 at time 0.5, since t is 0.25 and h01 is 0.15625.
 */
#include "engine/core/objects/Curve.h"

namespace engine {

float Curve::evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    std::size_t next = 1;
    // Ends without a bounds test because the time is already known to lie before the last key.
    while (keys[next].time < time) {
        ++next;
    }
    const CurveKey& a = keys[next - 1];
    const CurveKey& b = keys[next];
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite basis; the tangents are per second, so they scale with the segment's length.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace engine
