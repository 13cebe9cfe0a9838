/*
 * Turns bound events into boxed values and back, and runs their calls. Raising walks the calls in
 * order and hands each to run, which has resolve turn the component and operation names into
 * pointers cached in the call, then invokes the operation through the guarded call. The cache is
 * mutable, so a const event still fills it on its first raise. The names are looked up a single
 * time per cache, while the component is searched again when the target changes or the component
 * goes.
 */
#include "engine/core/objects/BoundEvent.h"

#include "engine/core/base/GuardedCall.h"
#include "engine/core/base/Log.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/FieldTraits.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/TypeRegistry.h"

namespace engine {

namespace {

std::string callName(const BoundCall& call) {
    return call.component + "." + call.operation;
}

} // namespace

Value FieldTraits<BoundEvent>::to(const BoundEvent& event) {
    BoundCallList out;
    out.reserve(event.calls.size());
    for (const BoundCall& call : event.calls) {
        BoundCallValue v{ObjectRef{call.target.get()}, call.component, call.operation, {}};
        // The boxed form holds the optional argument as a list of zero or one value.
        if (call.argument) {
            v.argument.push_back(*call.argument);
        }
        out.push_back(std::move(v));
    }
    return Value(std::move(out));
}

bool FieldTraits<BoundEvent>::from(const Value& v, BoundEvent& out) {
    const auto* list = v.tryAs<BoundCallList>();
    if (!list) {
        return false;
    }
    std::vector<BoundCall> calls;
    calls.reserve(list->size());
    for (const BoundCallValue& e : *list) {
        auto* target = dynamic_cast<SceneObject*>(e.target.object);
        // A null reference is accepted as a call without a target; a reference to something other
        // than a SceneObject, or more than one argument, refuses the whole value.
        if ((e.target.object && !target) || e.argument.size() > 1) {
            return false;
        }
        BoundCall call{Handle<SceneObject>(target), e.component, e.operation, std::nullopt};
        if (!e.argument.empty()) {
            call.argument = e.argument.front();
        }
        calls.push_back(std::move(call));
    }
    // Assigned only after every entry has passed, so a refused value leaves out as it was.
    out.calls = std::move(calls);
    return true;
}

bool BoundEvent::resolve(const BoundCall& call) {
    BoundCall::Resolved& r = call.resolved;
    const SceneObject* target = call.target.get();
    if (r.looked && r.target == target && r.component) {
        if (!r.component->destroyPending()) {
            return true;
        }
    }
    // The names are looked up once; only the component is searched again when it has gone.
    if (!r.looked) {
        // Set whether or not the lookups succeed, so a name that is not found is not searched
        // again on later raises.
        r.looked = true;
        r.type = TypeRegistry::find(call.component);
        r.operation = r.type ? r.type->findOperation(call.operation) : nullptr;
        r.arguments.clear();
        if (call.argument) {
            r.arguments.push_back(*call.argument);
        } else if (r.operation && !r.operation->parameters.empty()) {
            // An empty slot that run overwrites with the event's argument on each raise.
            r.arguments.emplace_back();
        }
    }
    r.target = target;
    r.component = Handle<Component>(target && r.type ? target->getComponent(*r.type) : nullptr);
    return r.component && r.operation;
}

void BoundEvent::run(const BoundCall& call, const Value* argument) const {
    if (!call.target || call.target->destroyPending()) {
        return;
    }
    if (!resolve(call)) {
        // A target that merely lacks the component is skipped without a message; the warning is
        // for a type or operation name that was not found.
        if (!call.resolved.operation) {
            Log::warning("Bound event: " + callName(call) + " is no operation; the call is skipped");
        }
        return;
    }
    Component* component = call.resolved.component.get();
    const OperationInfo* op = call.resolved.operation;
    if (op->parameters.empty()) {
        GuardedCall::run(op->name, component, [&] { op->invoke(*component); });
        return;
    }
    ValueList& arguments = call.resolved.arguments;
    if (!call.argument) {
        if (!argument) {
            Log::warning("Bound event: " + callName(call) + " on '" + call.target->name() +
                         "' takes an argument and the event raised none; the call is skipped");
            return;
        }
        arguments.front() = *argument;
    }
    // A throw leaves this true, so the mismatch warning is kept for callWith returning false.
    bool fits = true;
    GuardedCall::run(op->name, component, [&] { fits = op->callWith(*component, arguments); });
    if (!fits) {
        Log::warning("Bound event: " + callName(call) + " on '" + call.target->name() +
                     "': the argument does not fit the operation; the call is skipped");
    }
}

// By index, so a call may change the list: calls added during a raise run from the next one, and the
// raise ends early when calls are removed.
void BoundEvent::raise() const {
    const size_t count = calls.size();
    for (size_t i = 0; i < count && i < calls.size(); ++i) {
        run(calls[i], nullptr);
    }
}

void BoundEvent::raise(const Value& argument) const {
    const size_t count = calls.size();
    for (size_t i = 0; i < count && i < calls.size(); ++i) {
        run(calls[i], &argument);
    }
}

} // namespace engine
