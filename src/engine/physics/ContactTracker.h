#pragma once

// Private to the physics layer.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Contact.h"

class btDispatcher;

namespace engine {

class BulletWorld;
class Component;
class SceneObject;

// Which pairs of colliders touch after each step, and the begin / stay / end callbacks that follow.
// A pair is keyed by its colliders' creation sequences (lower first), which is also the order of
// delivery; for each pair the lower collider's side hears first. The callbacks reach the live components
// (created on active objects, enabled or not) of the collider's object and, when the collider sits below
// its body, of the body's object.
// Re-entrancy: callbacks may create, destroy, disable or move anything. A collider that stops taking part
// while touching (destroyed, disabled, deactivated) ends its pairs at once, on both sides; the pairs it
// was in are then skipped for the rest of the delivery.
class ContactTracker {
public:
    explicit ContactTracker(BulletWorld& world);

    // Reads the touching pairs from the manifolds of the step just taken (points at most `distance`
    // metres apart). Allocates only to grow its buffers.
    void gather(btDispatcher& dispatcher, float distance);
    // Sends the begin, stay and end callbacks of the last gather.
    void deliver();
    // Ends, at once and on both sides, every pair the collider is in; it is about to stop taking part.
    void colliderLeaving(int32_t slot);

    void listenerLive(Component& component);
    void listenerNotLive(Component& component);

private:
    struct Pair {
        uint64_t sequenceA = 0; // the lower creation sequence
        uint64_t sequenceB = 0;
        int32_t a = -1;
        int32_t b = -1;
        bool trigger = false;
        bool ended = false;     // its end has been delivered (or it never began for anyone)
        bool continued = false; // (previous step's list) still touching in this one
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
        glm::vec3 impulseOnA{0.0f};
        bool operator<(const Pair& o) const {
            return sequenceA != o.sequenceA ? sequenceA < o.sequenceA : sequenceB < o.sequenceB;
        }
    };
    struct PointEntry {
        uint64_t sequenceA;
        uint64_t sequenceB;
        int32_t a;
        int32_t b;
        uint32_t order; // manifold and point position, for a stable order
        ContactPoint onA;
        ContactPoint onB;
        float impulse;
    };
    enum class Kind : uint8_t { Begin, Stay, End };
    struct Event {
        Kind kind;
        uint32_t pair; // into current_ for Begin and Stay, into previous_ for End
    };

    void send(const Pair& pair, Kind kind, bool leaving, int32_t leavingSlot);
    void sendSide(const Pair& pair, bool sideA, Kind kind, bool direct);
    void deliverTo(SceneObject& object, uint32_t bit, bool direct, const Contact* contact, Collider* other,
                   Kind kind, bool trigger);
    void compactListeners();
    // Whether a collider's contacts reach anyone: its object, or its body's object, has listeners.
    // Cached per collider slot until the listeners of its objects or the collider's body change.
    bool heard(int32_t slot);
    void forgetHeard(const SceneObject& object);

    BulletWorld& world_;
    std::vector<PointEntry> entries_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<ContactPoint> points_; // per pair: its points seen from A, then from B
    std::vector<Event> events_;
    std::unordered_map<const SceneObject*, std::vector<Component*>> listeners_;
    int delivering_ = 0;
    bool listenersDirty_ = false;
    struct HeardEntry {
        bool known = false; // false: never found, or its objects' listeners changed since
        const Collider* component = nullptr;
        int32_t body = -1;
        bool heard = false;
    };
    std::vector<HeardEntry> heard_;
};

} // namespace engine
