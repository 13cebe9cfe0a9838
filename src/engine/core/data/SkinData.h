#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A skeleton as a model file describes it, in the world's frame (left-handed, metres). Joints are named
// after the file's nodes; a skinned renderer binds them by name to scene objects under its root.
// `inverseBind[i]` takes a point of the mesh's own space into joint i's space at the bind pose; the rest
// pose is each joint's local position, rotation and scale relative to its parent joint (or, for a joint
// whose parent is no joint, to the mesh's own space).
struct SkinData {
    std::string name;
    std::vector<std::string> joints;      // node names, in the order the mesh's joint indices use
    std::vector<int32_t> parents;         // the parent joint's index, -1 for none
    std::vector<glm::mat4> inverseBind;   // one per joint
    std::vector<glm::vec3> restPositions; // one per joint
    std::vector<glm::quat> restRotations; // one per joint
    std::vector<glm::vec3> restScales;    // one per joint

    size_t jointCount() const { return joints.size(); }
    // The index of the joint of this name; -1 for none.
    int32_t jointIndex(const std::string& jointName) const {
        for (size_t i = 0; i < joints.size(); ++i) {
            if (joints[i] == jointName) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
};

} // namespace engine
