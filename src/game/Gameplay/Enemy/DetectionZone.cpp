/*
 * Turns trigger entries and exits into two edge events, with the collider list as the only state.
 * Going from empty to occupied raises onFirstEnter and enables the sweep in OnPhysicsStep;
 * becoming empty again raises onLastExit and disables it. The list can empty through OnTriggerEnd,
 * the sweep or OnDisable.
 */
#include "game/Gameplay/Enemy/DetectionZone.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(DetectionZone)

void DetectionZone::describe(engine::TypeBuilder<DetectionZone>& t) {
    t.field("onFirstEnter", &DetectionZone::onFirstEnter).field("onLastExit", &DetectionZone::onLastExit);
    // Read-only, for scripts and the state hash.
    t.property("count", &DetectionZone::count);
}

// Enabling only switches the per-step sweep; entries and exits arrive all the same.
void DetectionZone::OnCreate() {
    setEnabled(false);
}

void DetectionZone::OnTriggerBegin(engine::Collider& other) {
    // Listeners of onFirstEnter run before the collider is listed, so count() still reads 0 for
    // them.
    if (colliders_.empty()) {
        onFirstEnter.raise();
        setEnabled(true);
    }
    colliders_.emplace_back(&other);
}

void DetectionZone::OnTriggerEnd(engine::Collider& other) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [&other](const engine::Handle<engine::Collider>& c) { return c.get() == &other; });
    // The sweep or OnDisable may already have dropped this collider; its late exit must not report
    // again.
    if (it == colliders_.end()) {
        return;
    }
    colliders_.erase(it);
    if (colliders_.empty()) {
        ReportLastExit();
    }
}

void DetectionZone::OnPhysicsStep() {
    for (size_t i = 0; i < colliders_.size();) {
        const engine::Collider* c = colliders_[i].get();
        if (c && c->sceneObject().activeInHierarchy()) {
            ++i;
            continue;
        }
        // Erasing moves the next entry into slot i, so i advances only past entries that are kept.
        colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(i));
        if (colliders_.empty()) {
            ReportLastExit();
        }
    }
}

void DetectionZone::OnDisable() {
    // ReportLastExit disables the component with the list already empty; returning here keeps that
    // exit from being raised twice.
    if (colliders_.empty()) {
        return;
    }
    colliders_.clear();
    onLastExit.raise();
}

void DetectionZone::ReportLastExit() {
    onLastExit.raise();
    setEnabled(false);
}

} // namespace Gameplay
