/*
 * Answers ray casts and sphere overlaps from Bullet's shapes and BulletWorld's collider slots.
 * Rays go through Bullet's own ray test, where RayCallback turns each reported object and child
 * index back into a collider record. Sphere overlaps walk the slots instead and test each shape
 * where Bullet has it. Lists of results are ordered with the help of creationSequence, so neither
 * Bullet's tree order nor slot reuse shows in them.
 */
#include "engine/physics/BulletQueries.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// The longest ray: an infinite distance is cut here, where a float fraction still places hits to the
// millimetre.
constexpr float longestRay = 100000.0f;

// Filters by layer and trigger choice, and keeps the nearest hit or all of them.
struct RayCallback : btCollisionWorld::RayResultCallback {
    // A null `all` keeps the nearest hit in `best`; otherwise hits are appended to that list.
    // `dir` must have unit length, because hit points are found as origin plus direction times
    // distance.
    RayCallback(const BulletWorld& w, LayerSet layers, bool triggers, const glm::vec3& from,
                const glm::vec3& dir, float length, std::vector<RayHit>* all)
        : world(w), mask(bitsOf(layers)), hitTriggers(triggers), origin(from), direction(dir),
          rayLength(length), hits(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A body's group is the union of its colliders' layers, so this test is coarse: it drops
        // objects with no matching collider, and addSingleResult checks the layer of the one
        // really hit.
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) {
            return false;
        }
        if (!hitTriggers) {
            // BulletWorld sets this flag on the objects it makes for triggers.
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
                return false;
            }
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A compound reports its child's index as the triangle of part -1.
        const int child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                              ? r.m_localShapeInfo->m_triangleIndex
                              : -1;
        const int32_t slot = world.colliderAt(r.m_collisionObject, child);
        if (slot < 0) {
            // Returning the fraction unchanged ignores the hit without shortening the ray, so
            // something behind it can still be found.
            return m_closestHitFraction;
        }
        const ColliderRecord& c = world.collider(slot);
        if ((mask & (1u << static_cast<uint32_t>(c.layer))) == 0 || (c.trigger && !hitTriggers)) {
            return m_closestHitFraction;
        }
        // Depending on the shape, Bullet reports the normal in the object's space or the world's;
        // a local one is turned by the object's rotation.
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) {
            normal.normalize();
        }
        RayHit hit;
        // The fraction runs over the whole cast segment: 0.25 of a 40 metre ray is a hit at 10
        // metres.
        hit.distance = r.m_hitFraction * rayLength;
        hit.point = origin + direction * hit.distance;
        hit.normal = toGlm(normal);
        hit.collider = c.component;
        hit.body = c.body >= 0 ? world.body(c.body).component : nullptr;
        hit.object = &c.component->sceneObject();
        // When collecting, the closest fraction is left alone so that Bullet does not cut off
        // farther hits. m_collisionObject stays unset too, so hasHit() tells nothing in this mode.
        if (hits) {
            hits->push_back(hit);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            // hasHit() looks at this pointer, and raycast relies on it.
            m_collisionObject = r.m_collisionObject;
            best = hit;
        }
        return m_closestHitFraction;
    }

    const BulletWorld& world;
    uint32_t mask;
    bool hitTriggers;
    glm::vec3 origin;
    glm::vec3 direction;
    float rayLength;
    std::vector<RayHit>* hits;
    RayHit best;
};

// Whether any triangle of a mesh comes within the sphere (mesh-local centre and radius).
struct TriangleProbe : btTriangleCallback {
    TriangleProbe(const btVector3& c, float r) : centre(c), radius(r) {}
    void processTriangle(btVector3* t, int, int) override {
        // The walk over the triangles is not stopped by the first touch, so later ones skip the
        // distance work here.
        if (!touching &&
            (closestOnTriangle(centre, t[0], t[1], t[2]) - centre).length2() <= radius * radius) {
            touching = true;
        }
    }
    // The point of triangle abc nearest to p (by the triangle's regions).
    static btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                       const btVector3& c) {
        // The dot products place p against the corners and edges in turn: corner a, corner b, edge
        // ab, corner c, edge ac, edge bc, and last the inside. Each early return relies on the
        // regions before it having been ruled out.
        const btVector3 ab = b - a, ac = c - a, ap = p - a;
        const float d1 = ab.dot(ap), d2 = ac.dot(ap);
        if (d1 <= 0 && d2 <= 0) {
            return a;
        }
        const btVector3 bp = p - b;
        const float d3 = ab.dot(bp), d4 = ac.dot(bp);
        if (d3 >= 0 && d4 <= d3) {
            return b;
        }
        // With a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,-1,0), d1 is 0.25, d3 is -0.75
        // and vc is -1, so the nearest point lies on ab at 0.25 / (0.25 + 0.75), a quarter of the
        // way along.
        const float vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0) {
            return a + ab * (d1 / (d1 - d3));
        }
        const btVector3 cp = p - c;
        const float d5 = ab.dot(cp), d6 = ac.dot(cp);
        if (d6 >= 0 && d5 <= d6) {
            return c;
        }
        const float vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0) {
            return a + ac * (d2 / (d2 - d6));
        }
        const float va = d3 * d6 - d5 * d4;
        if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
            return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        }
        // Inside, va, vb and vc are the unscaled weights of the corners. For the same triangle and
        // p = (0.25,0.25,1) they are 0.5, 0.25 and 0.25, which gives (0.25,0.25,0).
        const float denom = 1.0f / (va + vb + vc);
        return a + ab * (vb * denom) + ac * (vc * denom);
    }
    btVector3 centre;
    float radius;
    bool touching = false;
};

bool sphereTouches(const btCollisionShape& shape, const btTransform& at, const btVector3& centre,
                   float radius) {
    // Working in the shape's own frame makes the box axis-aligned and the capsule upright on one
    // axis. The transform only turns and shifts, so the radius holds there as it is.
    const btVector3 local = at.invXform(centre);
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // Clamping the centre to the box gives the box's nearest point. With half extents of 1 and
        // a centre at (3,0,0) that is (1,0,0), touched from radius 2 up; a centre inside stays put
        // at distance zero.
        btVector3 nearest = local;
        nearest.setMax(-half);
        nearest.setMin(half);
        return (nearest - local).length2() <= radius * radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const float sum = radius + static_cast<const btSphereShape&>(shape).getRadius();
        return local.length2() <= sum * sum;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const int axis = capsule.getUpAxis();
        btVector3 nearest(0, 0, 0);
        // A capsule is a segment thickened by its radius, so the nearest point on the segment is
        // compared with the two radii added.
        nearest[axis] = std::clamp(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
        const float sum = radius + capsule.getRadius();
        return (nearest - local).length2() <= sum * sum;
    }
    case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE:
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        TriangleProbe probe(local, radius);
        const btVector3 reach(radius, radius, radius);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&probe, local - reach, local + reach);
        return probe.touching;
    }
    default:
        break;
    }
    // The distance solver below works on convex shapes; another concave kind counts as not
    // touched.
    if (!shape.isConvex()) {
        return false;
    }
    btSphereShape sphere(radius);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&sphere, static_cast<const btConvexShape*>(&shape), &simplex, &depth);
    // The collected distance is signed: negative when the two shapes overlap.
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), centre);
    input.m_transformB = at;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // Without a result the two overlap too deeply for the depth solver: they touch.
    return !result.m_hasResult || result.m_distance <= 0;
}

} // namespace

bool BulletQueries::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            RayHit& hit, LayerSet mask, bool hitTriggers) {
    const float length = glm::length(direction);
    // Written as !(x > 0) so that NaN is refused along with zero and negatives. The length is
    // checked apart from the direction because large finite components can overflow it to
    // infinity.
    if (!finite(origin) || !finite(direction) || !(length > 0.0f) || !std::isfinite(length) ||
        !(maxDistance > 0.0f)) {
        return false;
    }
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, longestRay);
    RayCallback callback(world_, mask, hitTriggers, origin, dir, reach, nullptr);
    world_.world().rayTest(toBullet(origin), toBullet(origin + dir * reach), callback);
    if (!callback.hasHit()) {
        return false;
    }
    // The caller's hit is written on success alone; a miss leaves it as it was.
    hit = callback.best;
    return true;
}

size_t BulletQueries::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 std::vector<RayHit>& hits, LayerSet mask, bool hitTriggers) {
    // Cleared before the checks, so a refused ray also hands back an empty list.
    hits.clear();
    const float length = glm::length(direction);
    if (!finite(origin) || !finite(direction) || !(length > 0.0f) || !std::isfinite(length) ||
        !(maxDistance > 0.0f)) {
        return 0;
    }
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, longestRay);
    RayCallback callback(world_, mask, hitTriggers, origin, dir, reach, &hits);
    world_.world().rayTest(toBullet(origin), toBullet(origin + dir * reach), callback);
    // One hit per collider, its nearest (a mesh can be hit on several triangles), then nearest first.
    auto byCollider = [](const RayHit& a, const RayHit& b) {
        const uint64_t sa = a.collider->creationSequence();
        const uint64_t sb = b.collider->creationSequence();
        return sa != sb ? sa < sb : a.distance < b.distance;
    };
    std::sort(hits.begin(), hits.end(), byCollider);
    // The sort has put each collider's nearest hit first, and unique keeps the first of each run.
    // A mesh hit at 3 and 5 with a box at 4 leaves 3 and 4.
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RayHit& a, const RayHit& b) { return a.collider == b.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->creationSequence() < b.collider->creationSequence();
    });
    return hits.size();
}

size_t BulletQueries::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found,
                                    LayerSet mask, bool hitTriggers) {
    found.clear();
    // A radius of zero is allowed and asks which colliders hold or touch the point.
    if (!finite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        return 0;
    }
    const btVector3 c = toBullet(centre);
    const btVector3 reach(radius, radius, radius);
    const btVector3 low = c - reach;
    const btVector3 high = c + reach;
    for (size_t slot = 0; slot < world_.colliderSlots(); ++slot) {
        const ColliderRecord& rec = world_.collider(static_cast<int32_t>(slot));
        if (!rec.component || rec.leftOut || !rec.shape || !contains(mask, rec.layer) ||
            (rec.trigger && !hitTriggers)) {
            continue;
        }
        btTransform at;
        // Fails for a collider that has no place in Bullet's world at the moment.
        if (!world_.shapeTransform(static_cast<int32_t>(slot), at)) {
            continue;
        }
        btVector3 boxLow, boxHigh;
        // The cheap box test spares most shapes the exact one.
        rec.shape.shape->getAabb(at, boxLow, boxHigh);
        if (!TestAabbAgainstAabb2(low, high, boxLow, boxHigh)) {
            continue;
        }
        if (sphereTouches(*rec.shape.shape, at, c, radius)) {
            found.push_back(rec.component);
        }
    }
    // Slots are reused, so the walk's order is not creation order.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
        return a->creationSequence() < b->creationSequence();
    });
    return found.size();
}

} // namespace engine
