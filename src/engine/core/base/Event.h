#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/base/Connection.h"
#include "engine/core/base/GuardedCall.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Object.h"

namespace engine {

// Identity of a handler: the subscriber and which of its member functions (or the tag it chose), so the
// same handler can be removed again and a second subscription of it refused.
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

// A list of handlers that can never call a subscriber that is gone:
// - a handler that belongs to an engine object holds it by a weak handle; once the object is destroyed
//   the handler is skipped (also later in a raise in progress) and dropped from the list;
// - any other handler is subscribed with `connect`, and lives exactly as long as the Connection it
//   returns; closing the connection takes effect at once, also for a raise in progress, since it
//   usually means its holder is going away.
// Raising calls the handlers subscribed when the raise began, in subscription order; subscribing or
// unsubscribing during a raise takes effect at the next raise. Every handler runs through GuardedCall: one
// that throws is logged with its owner and the others still run. A raise allocates nothing unless it
// finds a destroyed owner or a closed connection to drop. The event itself may be destroyed by one of its
// handlers; the raise in progress still finishes.
template <class... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    // The name starts the log line of a handler that throws.
    Event() : Event(std::string("Event")) {}
    explicit Event(std::string name) : core_(std::make_shared<Core>(std::move(name))) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes a member function of an engine object; returns false when `unique` and that handler is
    // already subscribed.
    template <class Owner> bool subscribe(Owner* owner, void (Owner::*fn)(Args...), bool unique = false) {
        requireObject<Owner>();
        return add(owned(memberId(owner, fn), owner, [owner, fn](Args... args) { (owner->*fn)(args...); }),
                   unique);
    }
    // Removes the latest subscription of the handler.
    template <class Owner> void unsubscribe(Owner* owner, void (Owner::*fn)(Args...)) {
        requireObject<Owner>();
        remove(memberId(owner, fn));
    }
    template <class Owner> bool isSubscribed(Owner* owner, void (Owner::*fn)(Args...)) const {
        requireObject<Owner>();
        return find(memberId(owner, fn)) != nullptr;
    }

    // Subscribes any callable on behalf of an engine object, under a tag of the caller's choosing.
    template <class Owner> bool subscribe(Owner* owner, int tag, Function fn, bool unique = false) {
        requireObject<Owner>();
        return add(owned(tagId(owner, tag), owner, std::move(fn)), unique);
    }
    void unsubscribe(const Object* owner, int tag) { remove(tagId(owner, tag)); }
    // Removes every handler of one owner.
    void unsubscribeAll(const Object* owner) {
        auto next = liveCopy();
        std::erase_if(*next, [owner](const Entry& e) { return e.id.owner == owner; });
        core_->handlers = std::move(next);
    }

    // Subscribes a callable that belongs to no engine object. It stays subscribed while the returned
    // connection is held; dropping the connection unsubscribes it.
    [[nodiscard]] Connection connect(Function fn) {
        auto token = std::make_shared<const char>('\0');
        add(Entry{HandlerId{token.get(), {}, true}, nullptr, token, std::move(fn), true}, false);
        return Connection(std::move(token));
    }

    void raise(Args... args) const {
        // Holding the core and the list keeps both for this raise, even if a handler destroys the event.
        const std::shared_ptr<Core> core = core_;
        const std::shared_ptr<const List> snapshot = core->handlers;
        bool sawGone = false;
        for (const Entry& entry : *snapshot) {
            // Checked at the call: an earlier handler of this raise may have destroyed the owner.
            if (entry.gone()) {
                sawGone = true;
                continue;
            }
            GuardedCall::run(core->name, entry.owner.get(), [&entry, &args...] { entry.fn(args...); });
        }
        if (sawGone) {
            core->handlers = liveCopy(*core);
        }
    }

    // Handlers whose owner or connection is still there.
    size_t count() const {
        size_t live = 0;
        for (const Entry& e : *core_->handlers) {
            live += e.gone() ? 0 : 1;
        }
        return live;
    }
    void clear() { core_->handlers = std::make_shared<const List>(); }
    const std::string& name() const { return core_->name; }

private:
    struct Entry {
        HandlerId id;
        Handle<Object> owner;            // the engine object of an owned handler
        std::weak_ptr<const void> token; // the connection of a connected handler
        Function fn;
        bool connected = false;

        bool gone() const { return connected ? token.expired() : !owner; }
    };
    using List = std::vector<Entry>;
    struct Core {
        explicit Core(std::string n) : name(std::move(n)) {}
        std::string name;
        std::shared_ptr<const List> handlers = std::make_shared<const List>();
    };

    template <class Owner> static constexpr void requireObject() {
        static_assert(std::is_base_of_v<Object, Owner>,
                      "a handler's owner must be an engine object, which the event holds weakly; anything "
                      "else subscribes with connect() and keeps the Connection");
    }
    template <class Owner, class Fn> static HandlerId memberId(Owner* owner, Fn fn) {
        return makeHandlerId(static_cast<const Object*>(owner), fn);
    }
    static HandlerId tagId(const Object* owner, int tag) {
        HandlerId id = makeHandlerId(owner, tag);
        id.tagged = true;
        return id;
    }
    const Entry* find(const HandlerId& id) const {
        for (const Entry& e : *core_->handlers) {
            if (e.id == id && !e.gone()) {
                return &e;
            }
        }
        return nullptr;
    }
    static Entry owned(const HandlerId& id, Object* owner, Function fn) {
        return Entry{id, Handle<Object>(owner), {}, std::move(fn), false};
    }
    bool add(Entry entry, bool unique) {
        if (unique && find(entry.id)) {
            return false;
        }
        auto next = liveCopy();
        next->push_back(std::move(entry));
        core_->handlers = std::move(next);
        return true;
    }
    void remove(const HandlerId& id) {
        auto next = liveCopy();
        for (size_t i = next->size(); i-- > 0;) {
            if ((*next)[i].id == id) {
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        core_->handlers = std::move(next);
    }
    // A fresh list without the handlers that are gone (a raise in progress keeps its snapshot).
    std::shared_ptr<List> liveCopy() const { return liveCopy(*core_); }
    static std::shared_ptr<List> liveCopy(const Core& core) {
        auto next = std::make_shared<List>();
        next->reserve(core.handlers->size() + 1);
        for (const Entry& e : *core.handlers) {
            if (!e.gone()) {
                next->push_back(e);
            }
        }
        return next;
    }

    std::shared_ptr<Core> core_;
};

} // namespace engine
