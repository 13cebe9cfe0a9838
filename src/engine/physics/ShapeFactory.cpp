/*
 * Turns a shape description and a scale into a Bullet collision shape. Boxes, spheres and capsules
 * get their final size worked out here, while hulls and meshes take the scale through Bullet.
 * Triangle meshes go through treeFor(), which shares one unscaled tree per mesh; the factory holds
 * only weak references, so a tree lives as long as some built shape's keepAlive.
 */
#include "engine/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {

// Member order matters: destruction runs backwards, so the shape goes before the triangle array it
// points to, and that before the mesh whose buffers it reads.
struct ShapeFactory::MeshTree {
    std::shared_ptr<const MeshData> mesh;
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

ShapeFactory::ShapeFactory() = default;
ShapeFactory::~ShapeFactory() = default;

namespace {

// Bullet keeps a collision margin around convex shapes; for boxes it sits inside the extents, and a
// large one rounds small boxes off, so it shrinks with the box.
float boxMargin(const btVector3& halfExtents) {
    // Half extents of 0.5 keep the full 0.04, since 0.2 × 0.5 = 0.1; with a smallest half extent
    // of 0.1 the margin is 0.02.
    return std::min(0.04f, 0.2f * halfExtents.minAxis());
}

} // namespace

std::shared_ptr<ShapeFactory::MeshTree> ShapeFactory::treeFor(const std::shared_ptr<const MeshData>& mesh) {
    std::erase_if(trees_, [](const std::weak_ptr<MeshTree>& t) { return t.expired(); });
    for (const auto& weak : trees_) {
        // Meshes match by pointer, not content: two equal copies get two trees.
        if (auto tree = weak.lock(); tree && tree->mesh == mesh) {
            return tree;
        }
    }
    auto tree = std::make_shared<MeshTree>();
    tree->mesh = mesh;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->triangleCount());
    // Bullet reads these buffers in place and copies nothing, so the mesh must not change or move
    // them while the tree lives.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(mesh->positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->positions.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    tree->triangles.addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the tree at once, so the triangles have to be added before this line.
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(&tree->triangles, true, true);
    trees_.push_back(tree);
    return tree;
}

BuiltShape ShapeFactory::make(const ShapeForm& form, const glm::vec3& scale, std::string& why) {
    const glm::vec3 s = glm::abs(scale);
    BuiltShape built;
    switch (form.kind) {
    case ShapeForm::Kind::Box: {
        const btVector3 half = toBullet(form.size * s * 0.5f);
        auto box = std::make_unique<btBoxShape>(half);
        box->setMargin(boxMargin(half));
        built.shape = std::move(box);
        break;
    }
    case ShapeForm::Kind::Sphere:
        built.shape = std::make_unique<btSphereShape>(form.radius * std::max({s.x, s.y, s.z}));
        break;
    case ShapeForm::Kind::Capsule: {
        const int axis = std::clamp(form.axis, 0, 2);
        const float along = s[axis];
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float radius = form.radius * across;
        // Bullet's capsule height leaves out the caps. Radius 0.5 and height 2 along Y at scale
        // (1, 3, 2) give radius 1 and cylinder 6 − 2 = 4. A height below the diameter gives 0,
        // which is a sphere.
        const float cylinder = std::max(0.0f, form.height * along - 2.0f * radius);
        if (axis == 0) {
            built.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        } else if (axis == 1) {
            built.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        } else {
            built.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        }
        break;
    }
    case ShapeForm::Kind::Mesh: {
        if (!form.mesh || form.mesh->triangleCount() == 0 || form.mesh->positions.empty()) {
            why = form.mesh ? "its mesh has no triangles" : "it has no mesh";
            return built;
        }
        auto tree = treeFor(form.mesh);
        built.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), toBullet(s));
        built.keepAlive = std::move(tree);
        break;
    }
    case ShapeForm::Kind::Hull: {
        if (!form.mesh || form.mesh->positions.empty()) {
            why = form.mesh ? "its mesh has no points" : "it has no mesh";
            return built;
        }
        // The hull copies its points, so unlike the mesh case nothing has to be kept alive.
        auto hull = std::make_unique<btConvexHullShape>(&form.mesh->positions[0].x,
                                                        static_cast<int>(form.mesh->positions.size()),
                                                        static_cast<int>(sizeof(glm::vec3)));
        if (form.mesh->positions.size() > 32) {
            // Replaces a larger point set with just the hull's own vertices, which makes later
            // collision tests cheaper.
            hull->optimizeConvexHull();
        }
        hull->setLocalScaling(toBullet(s));
        // The margin grows a hull outwards; a thin one keeps it close to the mesh.
        hull->setMargin(0.005f);
        built.shape = std::move(hull);
        break;
    }
    }
    return built;
}

} // namespace engine
