#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

class Transform;

// The bones of a humanoid character by their role. Every character of ours names its bones this way
// (".L" is the character's left, -X in its own frame).
enum class HumanBone : uint8_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
};
inline constexpr size_t kHumanBoneCount = 17;

// The humanoid bones under an animator's object, found once by name (the first object of each name, the
// root included, whether or not a clip moves it), for the IK pass to turn. Bones no clip moves are not
// rewritten by the animator each frame, so the rig keeps their rest rotation and puts it back before the
// next solve of a bone it turned: the solver always starts from the sampled pose.
class HumanoidRig {
public:
    // "Hips", "UpperArm.L", ...
    static std::string_view boneName(HumanBone bone);

    // Finds the bones below `root`; `animated` names the joints the animator writes every frame.
    void bind(SceneObject& root, const std::vector<std::string>& animated);
    // The bone's transform; null when the rig has no such bone or it was destroyed.
    Transform* bone(HumanBone bone) const;
    // True when every one of the bones is there.
    bool has(std::initializer_list<HumanBone> bones) const;

    // Puts the rest rotation back on the bones no clip moves that the last solve turned.
    void restoreUnanimated();
    // Notes that the solver turned the bone this pass.
    void touched(HumanBone bone) { slots_[static_cast<size_t>(bone)].touched = true; }

private:
    struct Slot {
        Handle<SceneObject> object;
        glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f}; // local rotation at binding
        bool animated = false;
        bool touched = false;
    };
    std::array<Slot, kHumanBoneCount> slots_{};
};

} // namespace engine
