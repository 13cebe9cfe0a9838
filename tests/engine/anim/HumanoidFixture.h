#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/AnimFixture.h"

// Calls `onPass` in every IK pass of the animator on its object.
class IKDriver : public engine::Component {
    ENGINE_TYPE_INLINE(IKDriver, engine::Component)

public:
    std::function<void(engine::Animator&)> onPass;
    void OnIKPass(int) override {
        if (onPass) {
            onPass(*sceneObject().getComponent<engine::Animator>());
        }
    }
    static void describe(engine::TypeBuilder<IKDriver>&) {}
};

// A humanoid of the standard bone names under the rig, standing with its arms out to the sides: hips
// 1 m up, shoulders at (+-0.2, 1.45, 0), upper arms 0.3 m and lower arms 0.25 m long along X, the head at
// 1.6 m looking along +Z. The state "Idle" moves only the fixture's "Hip" bone, so every humanoid bone
// keeps its rest pose; "Bent" holds the left elbow bent 90 degrees toward the front and the right one
// toward the back.
class HumanoidTest : public AnimTest {
protected:
    HumanoidTest() {
        auto model = std::make_shared<engine::ModelData>();
        model->name = model_->name;
        model->clips = model_->clips;
        model->clips.push_back(bentClip());
        model_ = model;
        controller->states.push_back(clipState("Bent", "Bent"));
        build(*rig);
    }

    static engine::ClipData bentClip() {
        engine::ClipData clip;
        clip.name = "Bent";
        clip.length = 1.0f;
        for (const auto& [bone, degrees] : {std::pair{"LowerArm.L", 90.0f}, std::pair{"LowerArm.R", 90.0f}}) {
            engine::ClipData::Channel ch;
            ch.node = bone;
            ch.path = engine::ClipData::Path::Rotation;
            const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
            ch.times = {0.0f};
            ch.values = {glm::vec4(q.x, q.y, q.z, q.w)};
            clip.channels.push_back(ch);
        }
        return clip;
    }

    // Builds the humanoid's bones below `root`.
    void build(engine::SceneObject& root) {
        struct Bone {
            const char* name;
            const char* parent; // null: the root
            glm::vec3 local;
        };
        const Bone bones[] = {
            {"Hips", nullptr, {0, 1, 0}},
            {"Spine", "Hips", {0, 0.1f, 0}},
            {"Chest", "Spine", {0, 0.2f, 0}},
            {"Neck", "Chest", {0, 0.2f, 0}},
            {"Head", "Neck", {0, 0.1f, 0}},
            {"UpperArm.L", "Chest", {-0.2f, 0.15f, 0}},
            {"LowerArm.L", "UpperArm.L", {-0.3f, 0, 0}},
            {"Hand.L", "LowerArm.L", {-0.25f, 0, 0}},
            {"UpperArm.R", "Chest", {0.2f, 0.15f, 0}},
            {"LowerArm.R", "UpperArm.R", {0.3f, 0, 0}},
            {"Hand.R", "LowerArm.R", {0.25f, 0, 0}},
            {"UpperLeg.L", "Hips", {-0.1f, 0, 0}},
            {"LowerLeg.L", "UpperLeg.L", {0, -0.45f, 0}},
            {"Foot.L", "LowerLeg.L", {0, -0.45f, 0}},
            {"UpperLeg.R", "Hips", {0.1f, 0, 0}},
            {"LowerLeg.R", "UpperLeg.R", {0, -0.45f, 0}},
            {"Foot.R", "LowerLeg.R", {0, -0.45f, 0}},
        };
        for (const Bone& b : bones) {
            engine::SceneObject* o = rt.createObject(b.name);
            engine::Transform* parent = b.parent ? root.transform().find(path(b.parent)) : &root.transform();
            o->transform().setParent(parent, false);
            o->transform().setLocalPosition(b.local);
        }
    }

    // The '/'-path of a bone below the root.
    static std::string path(const std::string& bone) {
        static const std::pair<const char*, const char*> parents[] = {
            {"Spine", "Hips"},        {"Chest", "Spine"},      {"Neck", "Chest"},
            {"Head", "Neck"},         {"UpperArm.L", "Chest"}, {"LowerArm.L", "UpperArm.L"},
            {"Hand.L", "LowerArm.L"}, {"UpperArm.R", "Chest"}, {"LowerArm.R", "UpperArm.R"},
            {"Hand.R", "LowerArm.R"}, {"UpperLeg.L", "Hips"},  {"LowerLeg.L", "UpperLeg.L"},
            {"Foot.L", "LowerLeg.L"}, {"UpperLeg.R", "Hips"},  {"LowerLeg.R", "UpperLeg.R"},
            {"Foot.R", "LowerLeg.R"}};
        for (const auto& [child, parent] : parents) {
            if (bone == child) {
                return path(parent) + "/" + bone;
            }
        }
        return bone;
    }

    engine::Transform& bone(const std::string& name, engine::SceneObject* root = nullptr) const {
        return *(root ? root : rig)->transform().find(path(name));
    }

    // Starts the animator in `state` with an IK driver calling `onPass`, and runs one frame.
    IKDriver& drive(const std::string& state, std::function<void(engine::Animator&)> onPass) {
        controller->defaultState = state;
        auto* driver = rig->addComponent<IKDriver>();
        driver->onPass = std::move(onPass);
        start();
        steps(1);
        return *driver;
    }
};
