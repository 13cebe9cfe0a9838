#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Identity of a handler: the subscriber and which of its member functions, so the same handler can be
// removed again and a second subscription of it refused.
struct HandlerId {
    const void* owner = nullptr;
    unsigned char function[sizeof(void(HandlerId::*)()) * 2] = {};
    // A tag's bytes can equal a member function pointer's (a virtual one is a small vtable offset).
    bool tagged = false;
    bool operator==(const HandlerId& o) const {
        return owner == o.owner && tagged == o.tagged &&
               std::memcmp(function, o.function, sizeof(function)) == 0;
    }
};

template <class Owner, class Fn> HandlerId makeHandlerId(const Owner* owner, Fn fn) {
    static_assert(sizeof(Fn) <= sizeof(HandlerId::function));
    HandlerId id;
    id.owner = owner;
    std::memcpy(id.function, &fn, sizeof(Fn));
    return id;
}

// A list of handlers. Raising calls the handlers subscribed when the raise began, in subscription order;
// subscribing or unsubscribing during a raise takes effect at the next raise.
template <class... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    // Subscribes a member function; returns false when `unique` and the handler is already subscribed.
    template <class Owner> bool subscribe(Owner* owner, void (Owner::*fn)(Args...), bool unique = false) {
        return add(
            makeHandlerId(owner, fn), [owner, fn](Args... args) { (owner->*fn)(args...); }, unique);
    }
    template <class Owner> void unsubscribe(Owner* owner, void (Owner::*fn)(Args...)) {
        remove(makeHandlerId(owner, fn));
    }
    template <class Owner> bool isSubscribed(Owner* owner, void (Owner::*fn)(Args...)) const {
        return find(makeHandlerId(owner, fn)) >= 0;
    }

    // Subscribes any callable under an identity of the caller's choosing (an owner pointer and a tag).
    bool subscribe(const void* owner, int tag, Function fn, bool unique = false) {
        return add(tagId(owner, tag), std::move(fn), unique);
    }
    void unsubscribe(const void* owner, int tag) { remove(tagId(owner, tag)); }
    // Removes every handler of one owner.
    void unsubscribeAll(const void* owner) {
        auto next = std::make_shared<List>();
        for (const auto& e : *handlers_) {
            if (e.id.owner != owner) {
                next->push_back(e);
            }
        }
        handlers_ = std::move(next);
    }

    void raise(Args... args) const {
        // Holding the list keeps it alive and unchanged for this raise even if handlers change the event.
        std::shared_ptr<const List> snapshot = handlers_;
        for (const auto& entry : *snapshot) {
            entry.fn(args...);
        }
    }

    size_t count() const { return handlers_->size(); }
    void clear() { handlers_ = std::make_shared<List>(); }

private:
    struct Entry {
        HandlerId id;
        Function fn;
    };
    using List = std::vector<Entry>;

    static HandlerId tagId(const void* owner, int tag) {
        HandlerId id = makeHandlerId(owner, tag);
        id.tagged = true;
        return id;
    }
    int find(const HandlerId& id) const {
        for (size_t i = 0; i < handlers_->size(); ++i) {
            if ((*handlers_)[i].id == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool add(const HandlerId& id, Function fn, bool unique) {
        if (unique && find(id) >= 0) {
            return false;
        }
        auto next = std::make_shared<List>(*handlers_);
        next->push_back({id, std::move(fn)});
        handlers_ = std::move(next);
        return true;
    }
    void remove(const HandlerId& id) {
        // Like removing from an invocation list: the most recent subscription of the handler goes.
        int ix = -1;
        for (size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i].id == id) {
                ix = static_cast<int>(i);
                break;
            }
        }
        if (ix < 0) {
            return;
        }
        auto next = std::make_shared<List>(*handlers_);
        next->erase(next->begin() + ix);
        handlers_ = std::move(next);
    }

    std::shared_ptr<List> handlers_ = std::make_shared<List>();
};

} // namespace engine
