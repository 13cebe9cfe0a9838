#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ModelData.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"

// Clips built in code: each moves the bone "Hip" along X from 0 to `reach` over `length` seconds, so a
// bone's x tells which clip (and which mix of clips) was sampled.
inline engine::ClipData slideClip(const std::string& name, float reach, float length = 1.0f) {
    engine::ClipData clip;
    clip.name = name;
    clip.length = length;
    engine::ClipData::Channel ch;
    ch.node = "Hip";
    ch.times = {0.0f, length};
    ch.values = {glm::vec4(0.0f), glm::vec4(reach, 0.0f, 0.0f, 0.0f)};
    clip.channels.push_back(ch);
    return clip;
}

// Holds the bone at `x` for one second.
inline engine::ClipData holdClip(const std::string& name, float x) {
    engine::ClipData clip = slideClip(name, x);
    clip.channels[0].values[0] = glm::vec4(x, 0.0f, 0.0f, 0.0f);
    return clip;
}

// A rig object with one bone under it, an animator driven by a controller filled by each test, and
// clips "Idle" (x 0..0), "Walk" (x 0..1), "Run" (x 0..4), "Jump" (x 0..10) and "Far" (x held at 10), of
// one second each. Parameters: "speed" (float), "onGround" (bool, set) and "Jump" (trigger).
class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        auto model = std::make_shared<engine::ModelData>();
        model->name = "Rig.glb";
        model->clips = {slideClip("Idle", 0.0f), slideClip("Walk", 1.0f), slideClip("Run", 4.0f),
                        slideClip("Jump", 10.0f), holdClip("Far", 10.0f)};
        model_ = model;
        hip->transform().setParent(&rig->transform(), false);
        controller = rt.assets().add<engine::AnimatorController>("Controller");
        controller->parameters = {param("speed", Type::Float), param("onGround", Type::Bool, 1.0f),
                                  param("Jump", Type::Trigger)};
        controller->states = {clipState("Idle", "Idle"), clipState("Walk", "Walk"), clipState("Run", "Run"),
                              clipState("Jump", "Jump", false), clipState("Far", "Far")};
    }

    using Param = engine::AnimatorController::Parameter;
    using State = engine::AnimatorController::State;
    using Transition = engine::AnimatorController::Transition;
    using Condition = engine::AnimatorController::Condition;
    using Type = engine::AnimatorParameterType;
    using Mode = engine::AnimatorConditionMode;

    static Param param(const std::string& name, Type type, float value = 0.0f) {
        Param p;
        p.name = name;
        p.type = type;
        p.defaultValue = value;
        return p;
    }
    static Condition condition(const std::string& parameter, Mode mode, float threshold = 0.0f) {
        Condition c;
        c.parameter = parameter;
        c.mode = mode;
        c.threshold = threshold;
        return c;
    }
    static State clipState(const std::string& name, const std::string& clip, bool loop = true) {
        State s;
        s.name = name;
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    static Transition transition(const std::string& from, const std::string& to,
                                 std::vector<Condition> conditions = {}) {
        Transition t;
        t.from = from;
        t.to = to;
        t.conditions = std::move(conditions);
        return t;
    }

    // Builds the controller and puts the animator on the rig.
    engine::Animator& start() {
        std::string error;
        EXPECT_TRUE(controller->build(error)) << error;
        animator = rig->addComponent<engine::Animator>();
        animator->controller = controller;
        animator->useClips(model_);
        return *animator;
    }

    void steps(int count, double delta = 0.1) {
        for (int i = 0; i < count; ++i) {
            rt.step(delta);
        }
    }
    float hipX() const { return hip->transform().localPosition().x; }

    engine::Runtime rt;
    engine::AnimationSystem& system = rt.addSystem<engine::AnimationSystem>();
    engine::SceneObject* rig = rt.createObject("Rig");
    engine::SceneObject* hip = rt.createObject("Hip");
    engine::AnimatorController* controller = nullptr;
    engine::Animator* animator = nullptr;
    std::shared_ptr<const engine::ModelData> model_;
};
