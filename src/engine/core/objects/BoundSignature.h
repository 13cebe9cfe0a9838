#pragma once

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/reflection/MemberAttribute.h"

namespace engine {

// The argument a bound event field hands to its calls, attached right after the field:
//     t.field("onValueChanged", &UiSlider::onValueChanged).attach(BoundSignature(BoundArgument::Float));
// A field without it hands none. Loading checks every call's operation against it.
class BoundSignature : public MemberAttribute {
public:
    explicit BoundSignature(BoundArgument argument) : argument_(argument) {}

    BoundArgument argument() const { return argument_; }

private:
    BoundArgument argument_;
};

} // namespace engine
