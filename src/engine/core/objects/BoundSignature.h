#pragma once

#include <string>

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/reflection/FieldKind.h"
#include "engine/core/reflection/MemberAttribute.h"

namespace engine {

struct FieldInfo;
class TypeInfo;

// The argument a bound event field hands to its calls, attached right after the field:
//     t.field("onValueChanged", &UiSlider::onValueChanged).attach(BoundSignature(BoundArgument::Float));
//     t.field("TriggerEnter", &Relay::TriggerEnter).attach(BoundSignature(BoundArgument::Object,
//                                                                         &Collider::staticType()));
// A field without it hands none. Loading checks every call's operation against it. An Object signature
// names the type every handed object has (null: any object); a Record signature names the record type.
class BoundSignature : public MemberAttribute {
public:
    explicit BoundSignature(BoundArgument argument, const TypeInfo* type = nullptr)
        : argument_(argument), type_(type) {}

    BoundArgument argument() const { return argument_; }
    const TypeInfo* type() const { return type_; }

    // Whether an operation whose one parameter is `parameter` can take what this event hands: the
    // kinds as below; an object goes to a reference of its type or a base of it, a record to a
    // parameter of its record type or a base record.
    bool fits(const FieldInfo& parameter) const;
    // "a Float", "a Collider", "a ContactReport record", ... for messages.
    std::string describe() const;

    // Whether an operation whose one parameter is of `parameter`'s kind can take what the event hands:
    // floats go to floating-point parameters, integers to integers and floating point, a bool or a
    // string only to its own kind. An event that hands nothing fits no parameter; objects and records
    // need their type (the member forms above).
    static bool fits(BoundArgument handed, FieldKind parameter);
    // "nothing", "a Float", "an Int", ... for messages.
    static std::string describe(BoundArgument handed);

private:
    BoundArgument argument_;
    const TypeInfo* type_;
};

} // namespace engine
