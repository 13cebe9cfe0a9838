#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Runtime;
class Scene;
class SceneObject;
class Transform;
class Component;
class Object;
struct ObjectDescription;
struct ComponentDescription;

// Builds live objects from checked descriptions, or copies live objects, through the field tables.
// All objects are made first, then fields are set (references bound to the new objects), then the
// components are created in execution order.
class SceneBuilder {
public:
    explicit SceneBuilder(Runtime& runtime) : runtime_(runtime) {}

    // Returns the built roots, in order.
    std::vector<SceneObject*> build(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                                    Scene* scene, Transform* parent);
    SceneObject* clone(const SceneObject& original, Transform* parent);

private:
    // One object of a subtree being cloned, with the index of its parent in the same list.
    struct SourceObject {
        static constexpr size_t none = static_cast<size_t>(-1);
        const SceneObject* object;
        size_t parent;
    };

    static void listSubtree(const SceneObject& object, size_t parent, std::vector<SourceObject>& out);
    SceneObject* make(const ObjectDescription& d, Scene* scene, Transform* parent);
    SceneObject* copy(const SceneObject& src, Scene* scene, Transform* parent);
    void createAll();

    Runtime& runtime_;
    std::map<const ObjectDescription*, SceneObject*> built_;
    std::map<const Object*, Object*> copies_; // original object or component -> its copy, for references
    std::vector<std::pair<const Component*, Component*>> componentCopies_; // in the order they were made
    std::vector<std::pair<Component*, const ComponentDescription*>> components_;
    std::vector<Component*> made_;
};

} // namespace engine
