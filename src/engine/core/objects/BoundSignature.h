#pragma once

#include <string>

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/reflection/FieldKind.h"
#include "engine/core/reflection/MemberAttribute.h"

namespace engine {

// The argument a bound event field hands to its calls, attached right after the field:
//     t.field("onValueChanged", &UiSlider::onValueChanged).attach(BoundSignature(BoundArgument::Float));
// A field without it hands none. Loading checks every call's operation against it.
class BoundSignature : public MemberAttribute {
public:
    explicit BoundSignature(BoundArgument argument) : argument_(argument) {}

    BoundArgument argument() const { return argument_; }

    // Whether an operation whose one parameter is of `parameter`'s kind can take what the event hands:
    // floats go to floating-point parameters, integers to integers and floating point, a bool or a
    // string only to its own kind. An event that hands nothing fits no parameter.
    static bool fits(BoundArgument handed, FieldKind parameter);
    // "nothing", "a Float", "an Int", ... for messages.
    static std::string describe(BoundArgument handed);

private:
    BoundArgument argument_;
};

} // namespace engine
