#pragma once

#include <memory>

#include "engine/core/base/Contract.h"
#include "engine/core/objects/Object.h"

namespace engine {

// A weak reference to an engine object: reads empty once the object has been destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : anchor_(object ? object->anchor() : nullptr) {}

    T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
    // Dereferencing an empty handle is a contract failure: check it (or use get()) first.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() { anchor_.reset(); }

private:
    T* checked() const {
        T* target = get();
        ENGINE_CHECK(target != nullptr, "an empty handle is dereferenced");
        return target;
    }

    std::shared_ptr<Anchor> anchor_;
};

} // namespace engine
