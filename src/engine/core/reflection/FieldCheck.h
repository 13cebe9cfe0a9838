#pragma once

#include <string>

#include "engine/core/reflection/FieldLimits.h"
#include "engine/core/reflection/MemberAttribute.h"
#include "engine/core/reflection/Value.h"

namespace engine {

// A rule a field's value must pass, attached to the field in its table:
//     t.field("mass", &Body::mass).attach(FieldCheck::positive(FieldLimits::mass));
//     t.field("bounce", &Body::bounce).attach(FieldCheck::range(0, 1));
// Scene and template files, data assets, scripts and the console refuse a value that fails it, naming
// the field ("field 'mass': must be positive and at most 1000000, not -1"): the data readers through
// ValueCodec::fromJson, everything that sets the field through its table (the console, model files, clones)
// through the field's setter, which refuses it. The rule reads numbers of every kind, every component of a
// vector and every element of a list; values of other kinds pass. Setting the member in code is not checked.
// Every rule has a ceiling (FieldLimits names them by kind): a number only bounded below would let a
// value through that overflows the arithmetic it feeds.
class FieldCheck : public MemberAttribute {
public:
    // Finite, > 0 and <= max.
    static FieldCheck positive(double max);
    // Finite and within 0..max.
    static FieldCheck nonNegative(double max);
    // Finite and within lo..hi, both ends included.
    static FieldCheck range(double lo, double hi);

    // True when the value passes; otherwise `why` says what the value must be and what it was.
    bool admits(const Value& value, std::string& why) const;
    // The same for one number, for setters that hold their argument to the rule their table states.
    bool admits(double number) const;
    // What a passing value is, as refusals say it: "must be positive and at most 10000".
    std::string rule() const;

private:
    enum class Kind { Positive, Range };
    FieldCheck(Kind kind, double lo, double hi) : kind_(kind), lo_(lo), hi_(hi) {}
    bool every(const Value& value) const;

    Kind kind_;
    double lo_;
    double hi_;
};

} // namespace engine
