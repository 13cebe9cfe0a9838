#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/Value.h"

namespace engine {

class Component;
class Object;
class SceneObject;
class TypeInfo;
struct OperationInfo;

// One call of a bound event: the operation `operation` of the first component of type `component` on
// `target`, with no argument, the event's own argument, or a fixed argument written in the data.
struct BoundCall {
    Handle<SceneObject> target;
    std::string component;
    std::string operation;
    // Written in the data ("argument": 2); when absent, the call passes the event's argument if the
    // event has one and the operation takes one, and nothing otherwise.
    std::optional<Value> argument;

    // What the first raise found, so that later raises look nothing up by name: the component, its
    // type's operation, and the argument list handed to it. A copy starts afresh, and so does a call
    // whose target changed; set `component` and `operation` before the first raise.
    class Resolved {
    public:
        Resolved() = default;
        Resolved(const Resolved&) {}
        Resolved& operator=(const Resolved&) { return *this = Resolved(); }
        Resolved(Resolved&&) = default;
        Resolved& operator=(Resolved&&) = default;

    private:
        friend class BoundEvent;
        const SceneObject* target = nullptr;
        Handle<Component> component;
        const TypeInfo* type = nullptr;
        const OperationInfo* operation = nullptr;
        ValueList arguments;
        bool looked = false;
    };
    mutable Resolved resolved{};
};

// What a bound event hands to its calls: nothing (a click), or one value of a kind (a slider's float,
// a page index, the collider that entered a trigger, a record describing a contact). Declared on the
// field with TypeBuilder's attach (BoundSignature), so loading can check every call against the
// operation it names. Object and Record name their type in the signature.
enum class BoundArgument : uint8_t { None, Float, Int, Bool, String, Object, Record };

// An event wired in scene data to operations of components by name, through their field tables (the
// inspector-bound events of buttons, sliders, scroll lists and zones). In JSON:
//     "onClick": [{"object": "UI/Victory", "component": "VictoryView", "operation": "onBtnNext_Clicked"}]
// Loading refuses a call whose object, component or operation does not exist, or whose operation takes
// other arguments than the call gives, naming the file, object and field. Raising runs the calls in
// order through the guarded call; a call whose target is gone is skipped.
class BoundEvent {
public:
    std::vector<BoundCall> calls;

    bool empty() const { return calls.empty(); }
    // Runs every call; the event's argument, when it has one, is `argument`. A call whose target object
    // or component is destroyed (or pending destruction) is skipped; inactive objects and disabled
    // components are called. Raising a parameterless event whose calls take no argument allocates
    // nothing after the first raise.
    void raise() const;
    void raise(const Value& argument) const;

private:
    void run(const BoundCall& call, const Value* argument) const;
    static bool resolve(const BoundCall& call);
};

} // namespace engine
