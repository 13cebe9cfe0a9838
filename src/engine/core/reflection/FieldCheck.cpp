/*
 * Tests reflected field values against a numeric rule and words the refusal. admits() hands the
 * value to every(), which breaks vectors and lists down into single numbers for passes(); only on
 * failure is the message built from rule() and the value's text.
 */
#include "engine/core/reflection/FieldCheck.h"

#include <cmath>
#include <cstdio>

#include "engine/core/reflection/ValueCodec.h"

namespace engine {

namespace {

// Bounds as people write them: 0.5, 10, 1e-06.
std::string number(double v) {
    char text[32];
    // %g keeps six significant digits, so this text is for messages and may round a bound.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

FieldCheck FieldCheck::positive() {
    // The bounds are unused for this kind; only Range reads them.
    return FieldCheck(Kind::Positive, 0, 0);
}

FieldCheck FieldCheck::nonNegative() {
    return FieldCheck(Kind::NonNegative, 0, 0);
}

FieldCheck FieldCheck::range(double lo, double hi) {
    return FieldCheck(Kind::Range, lo, hi);
}

std::string FieldCheck::rule() const {
    switch (kind_) {
    case Kind::Positive:
        return "must be positive";
    case Kind::NonNegative:
        return "must not be negative";
    case Kind::Range:
        return "must be within " + number(lo_) + ".." + number(hi_);
    }
    return {};
}

bool FieldCheck::passes(double v) const {
    // Comes first because infinity would otherwise satisfy v > 0 and v >= 0.
    if (!std::isfinite(v)) {
        return false;
    }
    switch (kind_) {
    case Kind::Positive:
        return v > 0;
    case Kind::NonNegative:
        return v >= 0;
    case Kind::Range:
        return v >= lo_ && v <= hi_;
    }
    return false;
}

bool FieldCheck::every(const Value& value) const {
    return std::visit(
        [this](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            // Must precede the arithmetic branch: bool is arithmetic too, and false would fail a
            // positive rule as 0.
            if constexpr (std::is_same_v<V, bool>) {
                return true;
            } else if constexpr (std::is_arithmetic_v<V>) {
                return passes(static_cast<double>(v));
            } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                                 std::is_same_v<V, glm::vec4> || std::is_same_v<V, glm::ivec2> ||
                                 std::is_same_v<V, glm::ivec3>) {
                for (int i = 0; i < V::length(); ++i) {
                    if (!passes(static_cast<double>(v[i]))) {
                        return false;
                    }
                }
                return true;
            } else if constexpr (std::is_same_v<V, ValueList>) {
                // Recursion covers lists within lists; an empty list passes.
                for (const Value& e : v) {
                    if (!every(e)) {
                        return false;
                    }
                }
                return true;
            } else {
                return true;
            }
        },
        value.data);
}

bool FieldCheck::admits(const Value& value, std::string& why) const {
    if (every(value)) {
        return true;
    }
    // `why` is written only on refusal. It quotes the whole value, so for a list the failing
    // element is not singled out.
    why = rule() + ", not " + ValueCodec::toText(value);
    return false;
}

} // namespace engine
