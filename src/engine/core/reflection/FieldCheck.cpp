/*
 * Tests field values against numeric bounds and words the refusal. A check is a kind with two
 * bounds, made by the factory functions; the public admits unpacks a value down to single numbers,
 * tests each one, and builds the message only on failure.
 */
#include "engine/core/reflection/FieldCheck.h"

#include <cmath>
#include <cstdio>

#include "engine/core/reflection/ValueCodec.h"

namespace engine {

namespace {

// Bounds as people write them: 0.5, 10, 1000000, 1e-06 (a float bound such as 0.01f as 0.01).
std::string number(double v) {
    char text[32];
    // The longest result, such as -1.234567e-308, has 14 characters, so the buffer cannot truncate
    // it.
    std::snprintf(text, sizeof text, "%.7g", v);
    return text;
}

} // namespace

FieldCheck FieldCheck::positive(double max) {
    // The lower bound 0 is itself excluded: positive(10) refuses 0 and takes 10, while
    // nonNegative(10) takes both.
    return FieldCheck(Kind::Positive, 0, max);
}

FieldCheck FieldCheck::nonNegative(double max) {
    return range(0, max);
}

FieldCheck FieldCheck::range(double lo, double hi) {
    return FieldCheck(Kind::Range, lo, hi);
}

std::string FieldCheck::rule() const {
    switch (kind_) {
    case Kind::Positive:
        return "must be positive and at most " + number(hi_);
    case Kind::Range:
        return "must be within " + number(lo_) + ".." + number(hi_);
    }
    return {};
}

bool FieldCheck::admits(double v) const {
    // NaN would fail the comparisons below anyway; infinity has to be refused here, or an infinite
    // upper bound would let it through.
    if (!std::isfinite(v)) {
        return false;
    }
    switch (kind_) {
    case Kind::Positive:
        return v > lo_ && v <= hi_;
    case Kind::Range:
        return v >= lo_ && v <= hi_;
    }
    return false;
}

bool FieldCheck::every(const Value& value) const {
    return std::visit(
        [this](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            // Must come before the arithmetic case, which bool also satisfies: false would be
            // tested as 0 and refused by a positive check.
            if constexpr (std::is_same_v<V, bool>) {
                return true;
            } else if constexpr (std::is_arithmetic_v<V>) {
                return admits(static_cast<double>(v));
            } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                                 std::is_same_v<V, glm::vec4> || std::is_same_v<V, glm::ivec2> ||
                                 std::is_same_v<V, glm::ivec3>) {
                for (int i = 0; i < V::length(); ++i) {
                    if (!admits(static_cast<double>(v[i]))) {
                        return false;
                    }
                }
                return true;
            } else if constexpr (std::is_same_v<V, ValueList>) {
                // Recurses, so nested lists are checked to any depth; an empty list passes.
                for (const Value& e : v) {
                    if (!every(e)) {
                        return false;
                    }
                }
                return true;
            } else {
                // Values that are not numeric have nothing to compare and pass.
                return true;
            }
        },
        value.data);
}

bool FieldCheck::admits(const Value& value, std::string& why) const {
    if (every(value)) {
        return true;
    }
    // Written only on refusal; on success the caller's text is left as it was.
    why = rule() + ", not " + ValueCodec::toText(value);
    return false;
}

} // namespace engine
