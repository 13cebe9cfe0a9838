#include "engine/core/objects/BoundSignature.h"

namespace engine {

bool BoundSignature::fits(BoundArgument handed, FieldKind parameter) {
    const bool floating = parameter == FieldKind::Float || parameter == FieldKind::Double;
    switch (handed) {
    case BoundArgument::None:
        return false;
    case BoundArgument::Float:
        return floating;
    case BoundArgument::Int:
        return floating || parameter == FieldKind::Int32 || parameter == FieldKind::Int64;
    case BoundArgument::Bool:
        return parameter == FieldKind::Bool;
    case BoundArgument::String:
        return parameter == FieldKind::String;
    }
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
    }
    return "nothing";
}

} // namespace engine
