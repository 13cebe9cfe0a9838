#include "engine/core/loop/ComponentLifecycle.h"

#include <algorithm>

#include "engine/core/loop/FrameSystem.h"
#include "engine/core/loop/RoutineScheduler.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

ComponentLifecycle::ComponentLifecycle(RoutineScheduler& routines) : routines_(routines) {
    pendingStart_.reserve(64);
}

void ComponentLifecycle::dispatch(size_t callbackIndex) {
    const FrameCallback& callback = frameCallbacks[callbackIndex];
    // Whatever was destroyed earlier in the frame is gone for the rest of it; the lists hold only live
    // components, so nothing else needs checking.
    lists_[callbackIndex].forEach([&callback](Component& c) {
        if (!c.destroyPending()) {
            c.invoke(callback.name, callback.call);
        }
    });
}

void ComponentLifecycle::runPendingStarts() {
    // Components made during OnStart start in the same pass. Entries stay in pendingStart_ while the pass
    // runs, so a component destroyed meanwhile is cleared in place (teardown nulls its entry) and never
    // touched again; components queued meanwhile are appended and run in the next round.
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        std::erase(pendingStart_, nullptr);
        std::stable_sort(pendingStart_.begin(), pendingStart_.end(), Component::runsBefore);
        const size_t count = pendingStart_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = std::exchange(pendingStart_[i], nullptr);
            if (!c) {
                continue;
            }
            c->pendingStart_ = false;
            if (!c->live_ || c->started_ || c->destroyPending()) {
                continue;
            }
            c->started_ = true;
            c->invoke("OnStart", &Component::OnStart);
            if (c->alive() && c->live_) {
                addToLists(*c);
            }
        }
        // Erasing keeps the buffer: a steady frame allocates nothing here.
        pendingStart_.erase(pendingStart_.begin(),
                            pendingStart_.begin() + static_cast<std::ptrdiff_t>(count));
    }
}

void ComponentLifecycle::create(Component& c) {
    if (c.created_) {
        return;
    }
    c.created_ = true;
    c.invoke("OnCreate", &Component::OnCreate);
    if (c.alive()) {
        updateLayerLive(c);
        refresh(c);
    }
}

void ComponentLifecycle::refresh(Component& c) {
    if (!c.created_ || !c.alive()) {
        return;
    }
    const bool should = c.enabled_ && c.object_->activeInHierarchy();
    if (should && !c.live_) {
        c.live_ = true;
        c.invoke("OnEnable", &Component::OnEnable);
        if (!c.live_) {
            return; // disabled itself in OnEnable
        }
        if (c.started_) {
            addToLists(c);
        } else if (!c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStart_.push_back(&c);
        }
    } else if (!should && c.live_) {
        c.live_ = false;
        removeFromLists(c);
        c.invoke("OnDisable", &Component::OnDisable);
    }
}

void ComponentLifecycle::activeChanged(SceneObject& root, bool wasActive) {
    const bool now = root.activeInHierarchy();
    if (now == wasActive) {
        return;
    }
    // Parent before child, for activation and deactivation alike; the subtree is listed first so that
    // changes made by the callbacks do not disturb the walk.
    std::vector<SceneObject*> affected;
    root.forEachInHierarchy([&affected](SceneObject& o) { affected.push_back(&o); }, !now);
    for (SceneObject* o : affected) {
        if (!o->alive() || o->activeInHierarchy() != now) {
            continue;
        }
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component& c = *o->components()[i];
            if (now && !c.created_) {
                create(c);
                continue;
            }
            refresh(c);
            if (c.alive()) {
                updateLayerLive(c);
            }
            if (!now) {
                routines_.stopAll(c);
            }
        }
    }
}

void ComponentLifecycle::teardown(Component& c) {
    if (c.live_) {
        c.live_ = false;
        removeFromLists(c);
        c.invoke("OnDisable", &Component::OnDisable);
    }
    removeFromLists(c);
    routines_.stopAll(c);
    if (c.pendingStart_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
        c.pendingStart_ = false;
    }
    if (c.created_) {
        c.invoke("OnDestroy", &Component::OnDestroy);
    }
    // Whatever OnDestroy started is stopped with it.
    routines_.stopAll(c);
    removeFromLists(c);
    setLayerLive(c, false);
    c.markDestroyed();
}

void ComponentLifecycle::addToLists(Component& c) {
    const uint32_t mask = c.typeInfo().callbacks();
    for (size_t i = 0; i < lists_.size(); ++i) {
        if (mask & (1u << i)) {
            lists_[i].add(c);
        }
    }
}

void ComponentLifecycle::removeFromLists(Component& c) {
    for (DispatchList& list : lists_) {
        list.remove(c);
    }
}

void ComponentLifecycle::updateLayerLive(Component& c) {
    const uint32_t mask = c.typeInfo().callbacks() & listenedCallbacks_;
    if (mask == 0 && !c.layerLive_) {
        return;
    }
    setLayerLive(c, c.alive() && c.created_ && c.object_->activeInHierarchy());
}

void ComponentLifecycle::setLayerLive(Component& c, bool live) {
    if (live == c.layerLive_) {
        return;
    }
    c.layerLive_ = live;
    for (FrameSystem* system : listeners_) {
        if (c.typeInfo().callbacks() & system->listensFor()) {
            if (live) {
                system->onComponentLive(c);
            } else {
                system->onComponentNotLive(c);
            }
        }
    }
}

void ComponentLifecycle::addListener(FrameSystem& system) {
    if (system.listensFor() == 0) {
        return;
    }
    listeners_.push_back(&system);
    listenedCallbacks_ |= system.listensFor();
}

void ComponentLifecycle::removeListener(FrameSystem& system) {
    std::erase(listeners_, &system);
    listenedCallbacks_ = 0;
    for (FrameSystem* s : listeners_) {
        listenedCallbacks_ |= s->listensFor();
    }
}

} // namespace engine
