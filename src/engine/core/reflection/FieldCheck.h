#pragma once

#include <string>

#include "engine/core/reflection/MemberAttribute.h"
#include "engine/core/reflection/Value.h"

namespace engine {

// A rule a field's value must pass, attached to the field in its table:
//     t.field("mass", &Body::mass).attach(FieldCheck::positive());
//     t.field("bounce", &Body::bounce).attach(FieldCheck::range(0, 1));
// Scene and template files, data assets, scripts and the console refuse a value that fails it, naming
// the field ("field 'mass': must be positive, not -1"): the data readers through ValueCodec::fromJson,
// everything that sets the field through its table (the console, model files, clones) through the
// field's setter, which refuses it. The rule reads numbers of every kind, every component of a vector
// and every element of a list; values of other kinds pass. Setting the member in code is not checked.
class FieldCheck : public MemberAttribute {
public:
    // Finite and > 0.
    static FieldCheck positive();
    // Finite and >= 0.
    static FieldCheck nonNegative();
    // Finite and within lo..hi, both ends included.
    static FieldCheck range(double lo, double hi);

    // True when the value passes; otherwise `why` says what the value must be and what it was.
    bool admits(const Value& value, std::string& why) const;
    // What a passing value is, as refusals say it: "must be positive".
    std::string rule() const;

private:
    enum class Kind { Positive, NonNegative, Range };
    FieldCheck(Kind kind, double lo, double hi) : kind_(kind), lo_(lo), hi_(hi) {}
    bool passes(double number) const;
    bool every(const Value& value) const;

    Kind kind_;
    double lo_;
    double hi_;
};

} // namespace engine
