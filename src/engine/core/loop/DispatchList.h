#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components that receive one per-frame callback, in execution order then creation order.
// Adding or removing during a dispatch is safe: removals leave a hole that is compacted before the next
// dispatch or addition, additions made during a dispatch wait until it is over.
class DispatchList {
public:
    // `slot` is the list's callback index (Callback::dispatchedCount of them).
    explicit DispatchList(size_t slot = 0) : slot_(slot) {}

    void add(Component& c);
    void remove(Component& c);

    template <class F> void forEach(F&& call) {
        if (iterating_ == 0) {
            compact();
        }
        ++iterating_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) {
            if (Component* c = items_[i]) {
                call(*c);
            }
        }
        --iterating_;
        if (iterating_ == 0) {
            settle();
        }
    }

    size_t size() const { return items_.size() - holes_; }

private:
    void settle();
    void compact();
    void reindex(size_t from);

    size_t slot_;
    std::vector<Component*> items_;
    std::vector<Component*> pending_;
    size_t holes_ = 0;
    int iterating_ = 0;
};

} // namespace engine
