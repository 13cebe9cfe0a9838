/*
 * Turns a caught exception and the object it came from into one error line in the log. The line is
 * put together from the owner's description and the exception's message, and anything thrown while
 * doing so ends here, since callers rely on reporting being noexcept.
 */
#include "engine/core/base/GuardedCall.h"

#include "engine/core/base/Log.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeInfo.h"

namespace engine {

std::string GuardedCall::reason(std::exception_ptr error) {
    try {
        // An exception_ptr can't be inspected directly, so it is thrown again to be sorted by
        // type; it must not be null.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string GuardedCall::describe(const Object* who) {
    if (!who) {
        return {};
    }
    if (const auto* c = dynamic_cast<const Component*>(who)) {
        return c->typeInfo().name() + " on '" + c->sceneObject().name() + "'";
    }
    if (dynamic_cast<const SceneObject*>(who)) {
        return "'" + who->name() + "'";
    }
    return who->typeInfo().name() + " '" + who->name() + "'";
}

void GuardedCall::report(std::string_view what, const Object* who, std::exception_ptr error) noexcept {
    try {
        std::string line(what);
        // An empty description, as for a null owner, adds no colon.
        if (std::string owner = describe(who); !owner.empty()) {
            line += ": " + owner;
        }
        Log::error(line + " threw: " + reason(std::move(error)));
    } catch (...) {
        // Out of memory while logging: nothing better to do than go on.
    }
}

} // namespace engine
