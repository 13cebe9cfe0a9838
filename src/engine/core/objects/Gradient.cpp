/*
 * Samples colour and alpha separately, because their keys may sit at different times, and joins
 * them in one result. One template finds the neighbouring keys for both lists.
 */
#include "engine/core/objects/Gradient.h"

namespace engine {

namespace {

// The keys around `time` and how far between them it lies; both the same key outside the range.
template <class Key>
void bracket(const std::vector<Key>& keys, float time, const Key*& a, const Key*& b, float& t) {
    a = &keys.front();
    b = a;
    t = 0.0f;
    if (time <= keys.front().time) {
        return;
    }
    if (time >= keys.back().time) {
        a = b = &keys.back();
        return;
    }
    std::size_t next = 1;
    while (keys[next].time < time) {
        ++next;
    }
    a = &keys[next - 1];
    b = &keys[next];
    const float span = b->time - a->time;
    t = span > 0.0f ? (time - a->time) / span : 1.0f;
}

} // namespace

Color Gradient::evaluate(float time) const {
    Color out{1.0f, 1.0f, 1.0f, 1.0f};
    if (!colorKeys.empty()) {
        const GradientColorKey* a = nullptr;
        const GradientColorKey* b = nullptr;
        float t = 0.0f;
        bracket(colorKeys, time, a, b, t);
        out = Color::lerp(a->color, b->color, t);
    }
    // Drops whatever alpha the colour keys blended to, so only the alpha keys can change it from
    // 1.
    out.a = 1.0f;
    if (!alphaKeys.empty()) {
        const GradientAlphaKey* a = nullptr;
        const GradientAlphaKey* b = nullptr;
        float t = 0.0f;
        bracket(alphaKeys, time, a, b, t);
        out.a = a->alpha + (b->alpha - a->alpha) * t;
    }
    return out;
}

} // namespace engine
