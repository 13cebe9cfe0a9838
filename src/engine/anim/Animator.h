#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipSampler.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/JointPose.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The goals an IK pass can set: one per hand.
enum class AvatarIKGoal : uint8_t { LeftHand, RightHand };

class AnimatorController;
struct ModelData;

// Plays an AnimatorController's states on the bones under its object: clips come from the model file
// `clipSource` ("Hero.glb"), and every joint a used clip moves is bound, once, to the first object of
// its name under this object (this object included). Each frame the animation phase advances it by the
// scaled delta, fires at most one transition, samples (and cross-fades) the pose and writes the bones'
// local positions, rotations and scales. A disabled animator does not advance and leaves its bones.
//
// Parameters are addressed by name or, cheaper, by Animator::hash(name) computed once. A set trigger stays
// set until a transition that tests it fires (which consumes it) or ResetTrigger clears it.
class Animator : public Component {
    ENGINE_TYPE(Animator, Component)

public:
    AnimatorController* controller = nullptr;
    std::string clipSource;

    // FNV-1a of the name: stable across runs and builds.
    static constexpr uint32_t hash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        }
        return h;
    }

    // Clips from a model already in memory instead of `clipSource` (content made in code, tests).
    void useClips(std::shared_ptr<const ModelData> model);

    void SetFloat(uint32_t nameHash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(hash(name), value); }
    float GetFloat(uint32_t nameHash) const;
    float GetFloat(std::string_view name) const { return GetFloat(hash(name)); }
    void SetBool(uint32_t nameHash, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(hash(name), value); }
    bool GetBool(uint32_t nameHash) const;
    bool GetBool(std::string_view name) const { return GetBool(hash(name)); }
    void SetTrigger(uint32_t nameHash);
    void SetTrigger(std::string_view name) { SetTrigger(hash(name)); }
    void ResetTrigger(uint32_t nameHash);
    void ResetTrigger(std::string_view name) { ResetTrigger(hash(name)); }
    bool GetTrigger(std::string_view name) const { return GetBool(hash(name)); }

    // The state playing (the one being faded to during a cross-fade); empty before the first frame or
    // without a usable controller.
    const std::string& currentState() const;
    uint32_t currentStateHash() const;
    // Time in the current state over its length: 0.5 halfway through, 1.5 halfway through the second loop.
    float normalizedTime() const;
    bool inTransition() const { return fadeDuration_ > 0.0f; }
    // The share of the current state in the pose during a cross-fade (1 outside one).
    float transitionWeight() const;

    // The pose last written, one entry per bound joint, and those joints' names.
    const std::vector<JointPose>& pose() const { return pose_; }
    const std::vector<std::string>& jointNames() const { return joints_; }

    // The weight of each blend point for a parameter value: the two around it share by distance; outside
    // the thresholds the nearest takes all. `weights` has one entry per threshold. A value that is not
    // finite (NaN, ±infinity) counts as 0; no input reads or writes outside the two lists.
    static void blendWeights(const std::vector<float>& thresholds, float value, std::vector<float>& weights);

    // ---- the IK pass ----
    // After the pose is sampled and written, components on this object get OnIKPass(0) and may set goals
    // (world space); the solver then turns the chest and head toward the look-at point and bends the arms
    // (two bones each: upper arm, lower arm, hand) by the weights, and writes the bones again. Goals and
    // weights last for one pass: every weight is 0 again when the next pass begins, and with all weights
    // 0 the bones keep the sampled pose exactly. Bones are found at binding by the humanoid names of
    // docs/anim.md; a goal whose bones are missing is skipped (reported once).
    void SetIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition);
    void SetIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetLookAtPosition(const glm::vec3& worldPosition);
    // `weight` scales the whole look-at; the body (chest) and head shares follow.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    glm::vec3 GetIKPosition(AvatarIKGoal goal) const;
    glm::quat GetIKRotation(AvatarIKGoal goal) const;
    float GetLookAtWeight() const { return lookAt_.weight; }
    glm::vec3 GetLookAtPosition() const { return lookAt_.position; }

    // The humanoid bones the IK pass turns, found when the animator binds.
    const HumanoidRig& rig() const { return rig_; }

    // One frame: what the animation phase does for every enabled animator (sampling, then the IK pass).
    void advance(float delta);

    void OnEnable() override;
    void OnDisable() override;

    static void describe(TypeBuilder<Animator>& t);

private:
    struct StatePlayer {
        std::vector<ClipSampler> clips; // one for a clip state, one per blend point
        std::vector<float> thresholds;
        std::vector<float> weights;
    };

    bool ready();
    bool bind();
    void enter(int32_t state);
    bool conditionsHold(size_t transition) const;
    bool exitTimeReached(size_t transition) const;
    void fire(size_t transition);
    // The transition to fire this frame, or -1; during a cross-fade only those from any state may.
    int32_t pickTransition(bool anyStateOnly) const;
    float stateLength(int32_t state);
    void sampleState(int32_t state, float time, std::vector<JointPose>& out);
    // The current state's pose into pose_, mixed from the fading-out one during a cross-fade.
    void samplePose();
    void writeBones();
    void notify(bool enter, int32_t state);
    void syncParameters() const;
    int32_t parameterOf(uint32_t nameHash) const;

    struct IKGoal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct LookAtGoal {
        glm::vec3 position{0.0f};
        float weight = 0.0f;
        float bodyWeight = 0.0f;
        float headWeight = 1.0f;
    };
    void runIKPass();
    void solveIK();
    void solveArm(AvatarIKGoal goal);
    void solveLookAt();
    // Reports, once per goal, one that is set on a rig without its bones.
    void reportMissingBones(uint32_t goalBit, const char* goal, std::initializer_list<HumanBone> bones);

    IKGoal ikGoals_[2];
    LookAtGoal lookAt_;
    HumanoidRig rig_;
    uint32_t reportedMissing_ = 0;

    std::shared_ptr<const ModelData> model_;
    const AnimatorController* bound_ = nullptr;
    bool failed_ = false;
    // Parameters follow the controller as soon as one is set, before any bones are bound.
    mutable const AnimatorController* parametersOf_ = nullptr;
    mutable std::vector<uint32_t> parameterHashes_;
    mutable std::vector<float> values_;
    std::vector<uint32_t> stateHashes_;
    std::vector<StatePlayer> players_;
    std::vector<std::string> joints_;
    std::vector<Handle<SceneObject>> bones_;
    std::vector<JointPose> rest_;
    std::vector<JointPose> pose_;
    std::vector<JointPose> fromPose_;
    std::vector<JointPose> scratch_;
    int32_t state_ = -1;
    float time_ = 0.0f;
    int32_t fromState_ = -1; // -1 during a fade from an interrupted fade's pose, held in fromPose_
    float fromTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
};

} // namespace engine
