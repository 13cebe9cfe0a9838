#pragma once

// Private to the physics layer.

#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

#include "engine/physics/ShapeForm.h"

namespace engine {

// A built shape and what it needs to stay valid: a triangle mesh shares one tree per mesh among all the
// colliders that use it, whatever their scale.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keepAlive; // the shared mesh tree a scaled mesh shape points into

    explicit operator bool() const { return shape != nullptr; }
};

// Makes Bullet shapes from shape descriptions at a given scale. Sizes are baked into primitive shapes
// (Bullet's own scaling of capsules is not uniform), hulls and meshes are scaled by Bullet.
class ShapeFactory {
public:
    ShapeFactory();
    ~ShapeFactory();
    ShapeFactory(const ShapeFactory&) = delete;
    ShapeFactory& operator=(const ShapeFactory&) = delete;

    // `scale` is the object's lossy scale (signs are ignored). Empty, with `why` set, when the
    // description cannot make a shape (no mesh, a mesh without triangles or points).
    BuiltShape make(const ShapeForm& form, const glm::vec3& scale, std::string& why);

private:
    struct MeshTree;
    std::shared_ptr<MeshTree> treeFor(const std::shared_ptr<const MeshData>& mesh);

    std::vector<std::weak_ptr<MeshTree>> trees_;
};

} // namespace engine
