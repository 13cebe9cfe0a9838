#pragma once

#include <memory>

#include "engine/core/objects/Object.h"

namespace engine {

// A weak reference to an engine object: reads empty once the object has been destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : anchor_(object ? object->anchor() : nullptr) {}

    T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() { anchor_.reset(); }

private:
    std::shared_ptr<Anchor> anchor_;
};

} // namespace engine
