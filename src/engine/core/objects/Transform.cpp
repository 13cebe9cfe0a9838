/*
 * Keeps a tree of local poses and derives world values from it on demand. Setters store a local
 * value, count the change and mark the subtree dirty; the next world read recomputes from the
 * nearest clean ancestor down. World setters first convert their input into the parent's space and
 * then take the local path. Re-parenting also maintains the scene's root list, since an object
 * without a parent is listed there instead of among a parent's children.
 */
#include "engine/core/objects/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

namespace {

// An axis with zero scale gives 0 instead of infinity or NaN, so a flattened object does not
// poison the values derived from it.
glm::vec3 safeDivide(const glm::vec3& v, const glm::vec3& s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

glm::quat keepUnit(const glm::quat& q) {
    // Unit input is kept bit for bit, so writing back a rotation just read changes nothing.
    float lengthSquared = glm::dot(q, q);
    return std::abs(lengthSquared - 1.0f) < 1e-6f ? q : glm::normalize(q);
}

} // namespace

void Transform::changed() {
    ++ownChanges_;
    dirty_ = false; // so that the subtree below is marked even when this one was already dirty
    markDirty();
}

// Relies on a rule: below a dirty transform everything is dirty. updateWorld keeps it by cleaning
// the parent before the child, so stopping at a dirty node misses nothing.
void Transform::markDirty() {
    if (dirty_) {
        return; // children were marked when this one was
    }
    dirty_ = true;
    for (Transform* c : children_) {
        c->markDirty();
    }
}

uint64_t Transform::changeVersion() const {
    uint64_t version = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        version += t->ownChanges_;
    }
    return version;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = keepUnit(q);
    changed();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    changed();
}

glm::vec3 Transform::localEulerAngles() const {
    return Rotation::toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(Rotation::fromEuler(degrees));
}

void Transform::updateWorld() const {
    if (!dirty_) {
        return;
    }
    // Applied right to left: scale, then rotation, then translation. inverseTransformPoint undoes
    // the steps in the opposite order, so the two must change together.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        // The parent must be current before its cached values are read; the recursion climbs until
        // it meets a clean ancestor or the root.
        parent_->updateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::localToWorld() const {
    updateWorld();
    return world_;
}

glm::mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

glm::vec3 Transform::position() const {
    // The fourth column of the matrix is its translation.
    return glm::vec3(localToWorld()[3]);
}

void Transform::setPosition(const glm::vec3& world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

// Solves parent * local = world for local, hence the inverse on the left; quaternion products do
// not commute.
glm::quat Transform::localRotationFor(const glm::quat& world) const {
    return parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Transform::setRotation(const glm::quat& world) {
    setLocalRotation(localRotationFor(world));
}

glm::vec3 Transform::eulerAngles() const {
    return Rotation::toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(Rotation::fromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    updateWorld();
    return worldScale_;
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    // The local position depends only on the parent, so both can be worked out before the one change.
    localRotation_ = keepUnit(localRotationFor(r));
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    changed();
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

// Descends from the root, undoing one level at a time, without inverting a matrix that a zero
// scale would make singular. With a parent at (10, 0, 0) scaled by 2 and unrotated, world (14, 0,
// 0) becomes (14 - 10) / 2 = 2 on x in the parent's space.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    return safeDivide(glm::inverse(localRotation_) * (p - localPosition_), localScale_);
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::transformVector(const glm::vec3& local) const {
    // With w = 0 the matrix's translation has no effect; transformPoint uses 1 to include it.
    return glm::vec3(localToWorld() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::inverseTransformVector(const glm::vec3& world) const {
    glm::vec3 v = parent_ ? parent_->inverseTransformVector(world) : world;
    return safeDivide(glm::inverse(localRotation_) * v, localScale_);
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = worldTarget - position();
    // A target at this position gives no direction, so the rotation is left alone.
    if (glm::length(dir) > 1e-6f) {
        setRotation(Rotation::lookRotation(dir, up));
    }
}

void Transform::rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    setLocalRotation(localRotation_ * Rotation::fromEuler(degrees));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // Refused because a cycle would make every walk up the parent chain endless.
    if (parent == this || (parent && parent->isChildOf(*this))) {
        Log::error("Transform: cannot make '" + owner_->name() + "' a child of its own descendant");
        return;
    }
    // Everything that depends on the old chain is read before the links change; afterwards the
    // same calls would go through the new parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    const uint64_t versionBefore = changeVersion();
    bool wasActive = owner_->activeInHierarchy();

    Scene* oldScene = owner_->scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (oldScene) {
        auto& roots = oldScene->roots_;
        roots.erase(std::find(roots.begin(), roots.end(), owner_));
    }
    parent_ = parent;
    // Detaching to null keeps the object in its current scene as a root; otherwise it follows the
    // parent's scene, which may be null.
    Scene* newScene = parent ? parent->owner_->scene() : oldScene;
    if (parent) {
        parent->children_.push_back(this);
    } else if (newScene) {
        newScene->roots_.push_back(owner_);
    }
    if (newScene != oldScene) {
        owner_->runtime().moveToScene(*owner_, newScene);
    }

    if (worldPositionStays) {
        // Solves for the local values that give the old world pose under the new parent. For a
        // world scale of 6 under a parent scale of 2, the local scale becomes 3. Without
        // worldPositionStays the local values stay and the world pose may jump.
        localRotation_ = parent ? glm::normalize(glm::inverse(parent->rotation()) * worldRot) : worldRot;
        localScale_ = parent ? safeDivide(worldScale, parent->lossyScale()) : worldScale;
        localPosition_ = parent ? parent->inverseTransformPoint(worldPos) : worldPos;
    }
    // The new chain sums to one more than the old one did, so the version of this transform and of
    // everything below it goes on counting from where it was (unsigned wrap-around is intended).
    ownChanges_ = versionBefore + 1 - (parent ? parent->changeVersion() : 0);
    // Cleared first so that markDirty does not stop here and leave descendants with values cached
    // under the old parent.
    dirty_ = false;
    markDirty();
    owner_->runtime().onActiveChanged(*owner_, wasActive);
}

int Transform::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = owner_->scene()) {
        auto it = std::find(s->roots_.begin(), s->roots_.end(), owner_);
        return static_cast<int>(it - s->roots_.begin());
    }
    return 0;
}

void Transform::setSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) {
            return;
        }
        list.erase(it);
        // The index counts positions after removal, so it is the final one: moving A to 1 in [A,
        // B, C] gives [B, A, C]. Negative values go to the front, large ones to the end.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (Scene* s = owner_->scene()) {
        move(s->roots_, owner_);
    }
}

void Transform::setAsLastSibling() {
    // Larger than any realistic list, so the clamp turns it into the last position.
    setSiblingIndex(1 << 30);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// An empty path returns this transform. Among children of the same name the first is taken, with
// no return to try the others if the rest of the path fails below it.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        // For "arm/hand" the first round matches "arm" and leaves "hand"; the second finds no
        // slash, takes the whole rest and ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
