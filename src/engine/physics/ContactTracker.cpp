/*
 * Turns Bullet's contact manifolds into begin, stay and end callbacks for pairs of colliders.
 * gather copies the points that somebody listens to into entries_, sorts them by pair, folds each
 * run into a Pair in current_, and merges current_ with previous_ into events_. deliver sends
 * those events and then turns current_ into previous_, so each gather needs its deliver before the
 * next one. colliderLeaving sends ends outside that cycle. The lists in listeners_ both filter the
 * points and receive the calls, and delivering_ keeps them from shifting while they are walked.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

ContactTracker::ContactTracker(BulletWorld& world) : world_(world) {}

void ContactTracker::gather(btDispatcher& dispatcher, float distance) {
    entries_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        // Without compounds a manifold is one pair of colliders: whether anybody hears it is decided once.
        const int32_t sole0 = count > 0 ? world_.soleCollider(manifold->getBody0()) : -1;
        // A negative slot on either side, as for an empty manifold, turns the shortcut below off,
        // and the points are then judged one by one.
        const int32_t sole1 = count > 0 ? world_.soleCollider(manifold->getBody1()) : -1;
        if (sole0 >= 0 && sole1 >= 0 && !heard(sole0) && !heard(sole1)) {
            continue;
        }
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet keeps points whose surfaces have already parted a little; a positive distance
            // is a gap, a negative one is penetration.
            if (point.getDistance() > distance) {
                continue;
            }
            // The point's own index chooses the collider within the body, so one manifold can feed
            // several pairs.
            const int32_t s0 = world_.colliderAt(manifold->getBody0(), point.m_index0);
            const int32_t s1 = world_.colliderAt(manifold->getBody1(), point.m_index1);
            if (s0 < 0 || s1 < 0 || s0 == s1) {
                continue;
            }
            // Most touching points (a settled stack, a hanging chain) concern nobody: leave them out
            // before they cost a sort. A listener that appears mid-contact hears Begin at its next step.
            if (!heard(s0) && !heard(s1)) {
                continue;
            }
            const uint64_t q0 = world_.collider(s0).component->creationSequence();
            const uint64_t q1 = world_.collider(s1).component->creationSequence();
            // The older collider becomes A whichever way round Bullet lists the bodies. With q0 =
            // 9 and q1 = 4, A is body 1's collider, and the pair keeps the key (4, 9) from step to
            // step.
            const bool zeroIsA = q0 < q1;
            PointEntry e;
            e.sequenceA = zeroIsA ? q0 : q1;
            e.sequenceB = zeroIsA ? q1 : q0;
            e.a = zeroIsA ? s0 : s1;
            e.b = zeroIsA ? s1 : s0;
            // Unique while a manifold holds at most 8 points (Bullet keeps up to 4): point 2 of
            // manifold 3 gets 26.
            e.order = static_cast<uint32_t>(m) * 8u + static_cast<uint32_t>(p);
            // Bullet's normal lies on body 1, pointing toward body 0.
            const glm::vec3 toward0 = toGlm(point.m_normalWorldOnB);
            const glm::vec3 on0 = toGlm(point.m_positionWorldOnA);
            const glm::vec3 on1 = toGlm(point.m_positionWorldOnB);
            const float separation = point.getDistance();
            // Seen from A: the point on B's surface, the normal from B toward A.
            e.onA = ContactPoint{zeroIsA ? on1 : on0, zeroIsA ? toward0 : -toward0, separation};
            e.onB = ContactPoint{zeroIsA ? on0 : on1, zeroIsA ? -toward0 : toward0, separation};
            e.impulse = point.getAppliedImpulse();
            entries_.push_back(e);
        }
    }
    // Brings the points of a pair together even when they come from several manifolds. std::sort
    // is not stable, so order settles the ties.
    std::sort(entries_.begin(), entries_.end(), [](const PointEntry& x, const PointEntry& y) {
        if (x.sequenceA != y.sequenceA) {
            return x.sequenceA < y.sequenceA;
        }
        return x.sequenceB != y.sequenceB ? x.sequenceB < y.sequenceB : x.order < y.order;
    });

    current_.clear();
    points_.clear();
    for (size_t i = 0; i < entries_.size();) {
        size_t end = i;
        while (end < entries_.size() && entries_[end].sequenceA == entries_[i].sequenceA &&
               entries_[end].sequenceB == entries_[i].sequenceB) {
            ++end;
        }
        const PointEntry& first = entries_[i];
        const ColliderRecord& a = world_.collider(first.a);
        const ColliderRecord& b = world_.collider(first.b);
        // A pair whose layers do not collide stays out of current_, so if it was touching at the
        // last step, the merge below gives it an End.
        if (world_.layersCollide(a.layer, b.layer)) {
            Pair pair;
            pair.sequenceA = first.sequenceA;
            pair.sequenceB = first.sequenceB;
            pair.a = first.a;
            pair.b = first.b;
            pair.trigger = a.trigger || b.trigger;
            // Both views lie back to back in points_: with firstPoint 10 and pointCount 3, A's
            // points are 10 to 12 and B's 13 to 15. sendSide relies on this layout.
            pair.firstPoint = static_cast<uint32_t>(points_.size());
            pair.pointCount = static_cast<uint32_t>(end - i);
            for (size_t k = i; k < end; ++k) {
                points_.push_back(entries_[k].onA);
                // onA's normal points toward A, so the sum is the push on A; sendSide negates it
                // for B.
                pair.impulseOnA += entries_[k].onA.normal * entries_[k].impulse;
            }
            for (size_t k = i; k < end; ++k) {
                points_.push_back(entries_[k].onB);
            }
            current_.push_back(pair);
        }
        i = end;
    }

    // Begin, stay and end, merged in key order.
    events_.clear();
    size_t o = 0;
    size_t n = 0;
    // Both lists are sorted by key, so one pass is enough. With previous (1,2), (3,4) and current
    // (1,2), (2,5), the events are Stay (1,2), Begin (2,5), End (3,4).
    while (o < previous_.size() || n < current_.size()) {
        // colliderLeaving has already sent this pair's end. If the same key touches again,
        // skipping the old entry makes it a Begin and not a Stay.
        if (o < previous_.size() && previous_[o].ended) {
            ++o;
            continue;
        }
        if (n < current_.size() && (o >= previous_.size() || current_[n] < previous_[o])) {
            events_.push_back({Kind::Begin, static_cast<uint32_t>(n++)});
        } else if (n >= current_.size() || previous_[o] < current_[n]) {
            events_.push_back({Kind::End, static_cast<uint32_t>(o++)});
        } else {
            // The pair now sits in both lists; the mark tells colliderLeaving to end it through
            // current_ alone.
            previous_[o].continued = true;
            events_.push_back({Kind::Stay, static_cast<uint32_t>(n)});
            ++o;
            ++n;
        }
    }
}

void ContactTracker::deliver() {
    // A counter rather than a flag, because a callback can lead to colliderLeaving, which raises
    // it again; the lists may be compacted only when the outermost call is done.
    ++delivering_;
    // Events made during delivery (a collider leaving) are sent at once, so the list does not grow here.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        Pair& pair = e.kind == Kind::End ? previous_[e.pair] : current_[e.pair];
        // An earlier callback of this delivery made one of the colliders leave, and both sides
        // have heard the end.
        if (pair.ended) {
            continue;
        }
        if (e.kind == Kind::End) {
            // Marked before sending, so that a collider leaving from inside the callback does not
            // end the pair a second time.
            pair.ended = true;
        }
        send(pair, e.kind, false, -1);
    }
    --delivering_;
    // Pairs that ended during the delivery move along with their mark, and the next gather skips
    // them. current_ must be empty between steps, or colliderLeaving would find old pairs in it.
    std::swap(previous_, current_);
    current_.clear();
    events_.clear();
    if (listenersDirty_) {
        compactListeners();
    }
}

void ContactTracker::colliderLeaving(int32_t slot) {
    ++delivering_;
    auto endAll = [&](std::vector<Pair>& list, bool onlyPendingEnds) {
        for (size_t i = 0; i < list.size(); ++i) {
            Pair& pair = list[i];
            // A continued pair is in both lists, so its entry in previous_ is passed over to send
            // one End, not two. Between steps no pair in previous_ is marked continued, and all
            // those of the slot are ended.
            if (pair.ended || (pair.a != slot && pair.b != slot) || (onlyPendingEnds && pair.continued)) {
                continue;
            }
            // Set before the callbacks run, since they may make the other collider leave too and
            // come back here for the same pair.
            pair.ended = true;
            send(pair, Kind::End, true, slot);
        }
    };
    // Between steps the touching pairs are in previous_; during a delivery, also in current_.
    endAll(current_, false);
    endAll(previous_, true);
    --delivering_;
    if (delivering_ == 0 && listenersDirty_) {
        compactListeners();
    }
}

void ContactTracker::send(const Pair& pair, Kind kind, bool leaving, int32_t leavingSlot) {
    // The side that is leaving hears it from its own components directly: its object may be going
    // inactive, which has already taken it out of the live lists.
    sendSide(pair, true, kind, leaving && pair.a == leavingSlot);
    if (world_.collider(pair.b).component) {
        sendSide(pair, false, kind, leaving && pair.b == leavingSlot);
    }
}

void ContactTracker::sendSide(const Pair& pair, bool sideA, Kind kind, bool direct) {
    const int32_t selfSlot = sideA ? pair.a : pair.b;
    const int32_t otherSlot = sideA ? pair.b : pair.a;
    const ColliderRecord& self = world_.collider(selfSlot);
    const ColliderRecord& other = world_.collider(otherSlot);
    // A callback sent earlier may have emptied either slot; then this side hears nothing.
    if (!self.component || !other.component) {
        return;
    }
    Collider& selfCollider = *self.component;
    Collider& otherCollider = *other.component;
    RigidBody* selfBody = self.body >= 0 ? world_.body(self.body).component : nullptr;
    RigidBody* otherBody = other.body >= 0 ? world_.body(other.body).component : nullptr;
    SceneObject& selfObject = selfCollider.sceneObject();
    // Null when the body is on the collider's own object, whose components would otherwise be
    // called twice.
    SceneObject* bodyObject =
        selfBody && &selfBody->sceneObject() != &selfObject ? &selfBody->sceneObject() : nullptr;

    uint32_t bit;
    // One trigger is enough to make the whole pair a trigger pair, so a solid collider inside a
    // trigger gets OnTrigger calls as well. These carry only the other collider, with no points or
    // impulse.
    if (pair.trigger) {
        bit = kind == Kind::Begin ? Callback::TriggerBegin
                                  : (kind == Kind::Stay ? Callback::TriggerStay : Callback::TriggerEnd);
        deliverTo(selfObject, bit, direct, nullptr, &otherCollider, kind, true);
        if (bodyObject) {
            deliverTo(*bodyObject, bit, direct, nullptr, &otherCollider, kind, true);
        }
        return;
    }
    Contact contact;
    contact.thisCollider = &selfCollider;
    contact.collider = &otherCollider;
    contact.object = &otherCollider.sceneObject();
    contact.layer = contact.object->layer();
    contact.body = otherBody;
    // An End carries no points or impulse: its pair comes from an earlier gather, and its
    // firstPoint may no longer match what points_ holds.
    if (kind != Kind::End) {
        const uint32_t first = pair.firstPoint + (sideA ? 0u : pair.pointCount);
        // A view into points_, which the next gather clears, so a callback that wants the points
        // for longer must copy them.
        contact.points = std::span<const ContactPoint>(points_.data() + first, pair.pointCount);
        contact.impulse = sideA ? pair.impulseOnA : -pair.impulseOnA;
    }
    // A collider without a body counts as standing still. With 3 for self and -2 for the other
    // along x, the relative velocity is 5.
    const glm::vec3 selfVelocity = selfBody ? selfBody->velocity() : glm::vec3(0.0f);
    const glm::vec3 otherVelocity = otherBody ? otherBody->velocity() : glm::vec3(0.0f);
    contact.relativeVelocity = selfVelocity - otherVelocity;
    bit = kind == Kind::Begin ? Callback::ContactBegin
                              : (kind == Kind::Stay ? Callback::ContactStay : Callback::ContactEnd);
    deliverTo(selfObject, bit, direct, &contact, nullptr, kind, false);
    if (bodyObject) {
        deliverTo(*bodyObject, bit, direct, &contact, nullptr, kind, false);
    }
}

void ContactTracker::deliverTo(SceneObject& object, uint32_t bit, bool direct, const Contact* contact,
                               Collider* other, Kind kind, bool trigger) {
    // A trigger call uses only other and a contact call only contact; the caller passes null for
    // the one that is not used.
    auto call = [&](Component& c) {
        if (trigger) {
            switch (kind) {
            case Kind::Begin:
                c.notify("OnTriggerBegin", &Component::OnTriggerBegin, *other);
                break;
            case Kind::Stay:
                c.notify("OnTriggerStay", &Component::OnTriggerStay, *other);
                break;
            case Kind::End:
                c.notify("OnTriggerEnd", &Component::OnTriggerEnd, *other);
                break;
            }
            return;
        }
        switch (kind) {
        case Kind::Begin:
            c.notify("OnContactBegin", &Component::OnContactBegin, *contact);
            break;
        case Kind::Stay:
            c.notify("OnContactStay", &Component::OnContactStay, *contact);
            break;
        case Kind::End:
            c.notify("OnContactEnd", &Component::OnContactEnd, *contact);
            break;
        }
    };
    if (direct) {
        const auto& components = object.components();
        const size_t count = components.size();
        // The count is fixed first, so components added by a callback are not called, and the live
        // size is checked again in case the list shrinks.
        for (size_t i = 0; i < count && i < components.size(); ++i) {
            Component& c = *components[i];
            if (c.created() && (c.typeInfo().callbacks() & bit)) {
                call(c);
            }
        }
        return;
    }
    auto it = listeners_.find(&object);
    if (it == listeners_.end()) {
        return;
    }
    // Components that become live during the calls hear from the next step; ones that stop are nulled.
    const size_t count = it->second.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up again on every turn, because a callback can add listeners, which may rehash
        // the map or move the list's storage. The index stays good, since compaction waits for the
        // delivery to end.
        auto found = listeners_.find(&object);
        if (found == listeners_.end() || i >= found->second.size()) {
            return;
        }
        Component* c = found->second[i];
        // The list holds the object's live components whichever callbacks they have, so the bit is
        // tested per call.
        if (c && (c->typeInfo().callbacks() & bit)) {
            call(*c);
        }
    }
}

bool ContactTracker::heard(int32_t slot) {
    const ColliderRecord& c = world_.collider(slot);
    const auto index = static_cast<size_t>(slot);
    if (index >= heard_.size()) {
        heard_.resize(index + 1);
    }
    HeardEntry& e = heard_[index];
    // A slot can be taken over by another collider, or its collider can move to another body;
    // either one fails this comparison and the answer is worked out anew.
    if (e.known && e.component == c.component && e.body == c.body) {
        return e.heard;
    }
    e.known = true;
    e.component = c.component;
    e.body = c.body;
    e.heard = false;
    if (c.component) {
        // Having a key in listeners_ is what counts, whatever the callbacks of its components.
        // compactListeners must therefore erase emptied lists, or their objects would go on being
        // heard.
        e.heard = listeners_.contains(&c.component->sceneObject());
        if (!e.heard && c.body >= 0) {
            if (const RigidBody* body = world_.body(c.body).component) {
                e.heard = listeners_.contains(&body->sceneObject());
            }
        }
    }
    return e.heard;
}

void ContactTracker::forgetHeard(const SceneObject& object) {
    // A scan of the colliders per change of listeners is cheap beside a lookup per contact point.
    for (size_t slot = 0; slot < heard_.size(); ++slot) {
        HeardEntry& e = heard_[slot];
        // An entry made for an empty slot needs no reset: once a collider takes the slot, the
        // comparison in heard fails by itself.
        if (!e.known || !e.component) {
            continue;
        }
        // An entry whose collider has left its slot is stale (the collider may be gone already, as in a
        // scene's unload): drop it without touching the collider.
        if (slot >= world_.colliderSlots() ||
            world_.collider(static_cast<int32_t>(slot)).component != e.component) {
            e.known = false;
            e.component = nullptr;
            continue;
        }
        const RigidBody* body = e.body >= 0 ? world_.body(e.body).component : nullptr;
        if (&e.component->sceneObject() == &object || (body && &body->sceneObject() == &object)) {
            e.known = false;
        }
    }
}

void ContactTracker::listenerLive(Component& component) {
    // A collider of this object may have a cached "not heard", which would keep its points out of
    // gather.
    forgetHeard(component.sceneObject());
    std::vector<Component*>& list = listeners_[&component.sceneObject()];
    if (std::find(list.begin(), list.end(), &component) != list.end()) {
        return;
    }
    // In creation order, the order of the object's components.
    auto at = std::find_if(list.begin(), list.end(), [&](const Component* c) {
        return c && c->creationSequence() > component.creationSequence();
    });
    if (delivering_ > 0) {
        // deliverTo took its count beforehand, so the newcomer is not reached by a walk already
        // under way; compactListeners sorts it into place later.
        list.push_back(&component); // no shifting while a delivery walks the list
        listenersDirty_ = true;
        return;
    }
    list.insert(at, &component);
}

void ContactTracker::listenerNotLive(Component& component) {
    auto it = listeners_.find(&component.sceneObject());
    if (it == listeners_.end()) {
        return;
    }
    auto found = std::find(it->second.begin(), it->second.end(), &component);
    if (found == it->second.end()) {
        return;
    }
    *found = nullptr;
    forgetHeard(component.sceneObject());
    listenersDirty_ = true;
    if (delivering_ == 0) {
        compactListeners();
    }
}

// Must run only while delivering_ is 0, because it shifts the lists and drops map entries.
void ContactTracker::compactListeners() {
    listenersDirty_ = false;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        std::vector<Component*>& list = it->second;
        std::erase(list, nullptr);
        // Puts listeners that were appended during a delivery back into creation order.
        std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
            return a->creationSequence() < b->creationSequence();
        });
        it = list.empty() ? listeners_.erase(it) : std::next(it);
    }
}

} // namespace engine
