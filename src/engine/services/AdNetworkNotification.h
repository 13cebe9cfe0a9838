#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/base/Event.h"
#include "engine/core/base/Log.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Object.h"

namespace engine {

// One notification of an ad network. Like Event, raising calls the handlers subscribed when the raise
// began, in subscription order. Unlike Event, every handler belongs to an engine object held by a weak
// handle: a network outlives the components that listen to it, and some of them never unsubscribe, so
// the handler of a destroyed owner is skipped and dropped instead of being called on freed memory.
// A handler that throws is logged and the others still run: a faulty listener never stops the network.
template <class... Args> class AdNetworkNotification {
public:
    explicit AdNetworkNotification(std::string name) : name_(std::move(name)) {}

    // Returns false when `unique` and the handler is already subscribed.
    template <class Owner> bool subscribe(Owner* owner, void (Owner::*fn)(Args...), bool unique = false) {
        static_assert(std::is_base_of_v<Object, Owner>, "ad network handlers belong to engine objects");
        const HandlerId id = makeHandlerId(owner, fn);
        if (unique && find(id)) {
            return false;
        }
        auto next = liveCopy();
        next->push_back({id, Handle<Object>(owner), [owner, fn](Args... args) { (owner->*fn)(args...); }});
        handlers_ = std::move(next);
        return true;
    }

    template <class Owner> void unsubscribe(Owner* owner, void (Owner::*fn)(Args...)) {
        const HandlerId id = makeHandlerId(owner, fn);
        auto next = liveCopy();
        for (size_t i = next->size(); i-- > 0;) {
            if ((*next)[i].id == id) {
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        handlers_ = std::move(next);
    }

    template <class Owner> bool isSubscribed(Owner* owner, void (Owner::*fn)(Args...)) const {
        return find(makeHandlerId(owner, fn));
    }

    void raise(Args... args) {
        std::shared_ptr<const List> snapshot = handlers_;
        bool sawDead = false;
        for (const auto& entry : *snapshot) {
            if (!entry.owner) {
                sawDead = true;
                continue;
            }
            call(entry, args...);
        }
        if (sawDead) {
            handlers_ = liveCopy();
        }
    }

    // Handlers whose owner is still alive.
    size_t count() const {
        size_t live = 0;
        for (const auto& e : *handlers_) {
            live += e.owner ? 1 : 0;
        }
        return live;
    }
    void clear() { handlers_ = std::make_shared<List>(); }

private:
    struct Entry {
        HandlerId id;
        Handle<Object> owner;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Entry>;

    void call(const Entry& entry, Args... args) const {
        try {
            entry.fn(args...);
        } catch (const std::exception& e) {
            Log::error("Ads: a handler of " + name_ + " threw: " + e.what());
        } catch (...) {
            Log::error("Ads: a handler of " + name_ + " threw");
        }
    }
    bool find(const HandlerId& id) const {
        for (const auto& e : *handlers_) {
            if (e.owner && e.id == id) {
                return true;
            }
        }
        return false;
    }
    // A fresh list without the handlers of destroyed owners (a raise in progress keeps its snapshot).
    std::shared_ptr<List> liveCopy() const {
        auto next = std::make_shared<List>();
        next->reserve(handlers_->size() + 1);
        for (const auto& e : *handlers_) {
            if (e.owner) {
                next->push_back(e);
            }
        }
        return next;
    }

    std::string name_;
    std::shared_ptr<List> handlers_ = std::make_shared<List>();
};

} // namespace engine
