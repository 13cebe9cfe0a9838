#pragma once

namespace engine {

// Base of the plain objects an operation hands out by shared pointer, when its result is not a field
// value (a list of choices for the console, say). Not an engine Object: no id and no lifetime of its own;
// it lives as long as someone holds it. The holder recovers the real type with a dynamic cast.
class SharedObject {
public:
    virtual ~SharedObject() = default;

protected:
    SharedObject() = default;
    SharedObject(const SharedObject&) = default;
    SharedObject& operator=(const SharedObject&) = default;
};

} // namespace engine
