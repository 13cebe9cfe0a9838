/*
 * Decides whether an operation's single parameter can take what an event hands over, and words
 * that argument for messages. The member functions deal with objects and records, which need the
 * signature's type, and pass the other kinds to the static overloads, which see the kind alone.
 */
#include "engine/core/objects/BoundSignature.h"

#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/TypeInfo.h"

namespace engine {

bool BoundSignature::fits(const FieldInfo& parameter) const {
    switch (argument_) {
    // Without a type in the signature the object could be anything, so only an untyped parameter
    // fits.
    case BoundArgument::Object:
        // An untyped reference parameter takes any object; a typed one only objects of its type.
        return parameter.kind == FieldKind::ObjectRef &&
               (!parameter.refType || (type_ && type_->isA(*parameter.refType)));
    // Unlike an object, a record needs a type on both sides; if either is null, nothing fits.
    case BoundArgument::Record:
        return parameter.kind == FieldKind::Record && type_ && parameter.recordType &&
               type_->isA(*parameter.recordType);
    default:
        return fits(argument_, parameter.kind);
    }
}

std::string BoundSignature::describe() const {
    switch (argument_) {
    case BoundArgument::Object:
        return type_ ? "a " + type_->name() : std::string("an object");
    case BoundArgument::Record:
        return type_ ? "a " + type_->name() + " record" : std::string("a record");
    default:
        return describe(argument_);
    }
}

bool BoundSignature::fits(BoundArgument handed, FieldKind parameter) {
    const bool floating = parameter == FieldKind::Float || parameter == FieldKind::Double;
    switch (handed) {
    case BoundArgument::None:
    case BoundArgument::Object:
    case BoundArgument::Record:
        return false;
    case BoundArgument::Float:
        return floating;
    // The conversion goes one way: an Int fits a Double or Int64 parameter, but a Float does not
    // fit Int32.
    case BoundArgument::Int:
        return floating || parameter == FieldKind::Int32 || parameter == FieldKind::Int64;
    case BoundArgument::Bool:
        return parameter == FieldKind::Bool;
    case BoundArgument::String:
        return parameter == FieldKind::String;
    }
    // Reached only by a value outside the enumerators, as every one of them returns above.
    return false;
}

std::string BoundSignature::describe(BoundArgument handed) {
    switch (handed) {
    case BoundArgument::None:
        return "nothing";
    case BoundArgument::Float:
        return "a Float";
    case BoundArgument::Int:
        return "an Int";
    case BoundArgument::Bool:
        return "a Bool";
    case BoundArgument::String:
        return "a String";
    case BoundArgument::Object:
        return "an object";
    case BoundArgument::Record:
        return "a record";
    }
    return "nothing";
}

} // namespace engine
