#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent, and its place in the hierarchy.
// "World" values are in world space; "local" values are relative to the parent (world space for roots).
// The world matrix, rotation and scale are cached: computed on first read after a change of this
// transform or an ancestor, then read from the cache until the next change.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);
    // Degrees, Z then X then Y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring shear (the product of the local scales up the chain).
    glm::vec3 lossyScale() const;
    // Both world values at once, as one change (one version step, one invalidation of the subtree).
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // Counts the changes that may move this transform's world pose: every setter call on it or on
    // an ancestor (local or world position, rotation, scale, Euler angles, translate, rotate, lookAt,
    // setPositionAndRotation) and every setParent of it or an ancestor adds exactly one, even when
    // the value written is the one already there. Reading values, a refused or unchanged setParent and
    // a lookAt at its own position add nothing. A physics or render layer keeps the version it last
    // synced and compares: equal means nothing to do. Reading walks the parent chain (no cache to go
    // stale, no allocation); it is never 0, so 0 can mean "never synced".
    uint64_t changeVersion() const;

    glm::vec3 forward() const; // world +Z of this transform
    glm::vec3 right() const;   // world +X
    glm::vec3 up() const;      // world +Y

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;

    // Points move with position, rotation and scale; directions only rotate; vectors rotate and scale.
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 transformVector(const glm::vec3& local) const;
    glm::vec3 inverseTransformVector(const glm::vec3& world) const;

    // Turns +Z towards a world point, +Y as close to `up` as possible.
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Rotates by Euler degrees about the local axes.
    void rotate(const glm::vec3& degrees);

    Transform* parent() const { return parent_; }
    // Re-parents (null: to the scene's root). With worldPositionStays the world pose is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t index) const { return children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Position among the parent's children (or among the scene's roots).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;
    // A child by a path of names separated by '/', relative to this transform.
    Transform* find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Runtime;
    // One change of the local pose or the parent: counts it and invalidates the cached world values
    // of this transform and its subtree.
    void changed();
    void markDirty();
    void updateWorld() const;
    glm::quat localRotationFor(const glm::quat& world) const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // This transform's own changes; changeVersion() adds the ancestors' (see setParent for re-parenting).
    uint64_t ownChanges_ = 1;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool dirty_ = true;
};

} // namespace engine
