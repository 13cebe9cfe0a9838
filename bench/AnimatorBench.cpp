// Cost and heap use of the animation phase: 20 characters of 24 bones, each blending three clips by speed
// and cross-fading into and out of a jump.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "AllocationCounter.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ModelData.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"

namespace {

constexpr int kBones = 24;
constexpr int kKeys = 30;

std::string boneName(int i) {
    return "Bone" + std::to_string(i);
}

// Every bone turns and moves on keys a thirtieth of the clip apart.
engine::ClipData makeClip(const std::string& name, float amplitude) {
    engine::ClipData clip;
    clip.name = name;
    clip.length = 1.0f;
    for (int b = 0; b < kBones; ++b) {
        engine::ClipData::Channel turn;
        turn.node = boneName(b);
        turn.path = engine::ClipData::Path::Rotation;
        engine::ClipData::Channel move = turn;
        move.path = engine::ClipData::Path::Position;
        for (int k = 0; k < kKeys; ++k) {
            const float t = static_cast<float>(k) / (kKeys - 1);
            const glm::quat q = glm::angleAxis(amplitude * t * static_cast<float>(b + 1), glm::vec3(0, 1, 0));
            turn.times.push_back(t);
            turn.values.emplace_back(q.x, q.y, q.z, q.w);
            move.times.push_back(t);
            move.values.emplace_back(amplitude * t, 0.0f, 0.0f, 0.0f);
        }
        clip.channels.push_back(turn);
        clip.channels.push_back(move);
    }
    return clip;
}

engine::AnimatorController* makeController(engine::Runtime& rt) {
    using C = engine::AnimatorController;
    auto* c = rt.assets().add<C>("Character");
    C::Parameter speed;
    speed.name = "speed";
    C::Parameter jump;
    jump.name = "Jump";
    jump.type = engine::AnimatorParameterType::Trigger;
    c->parameters = {speed, jump};
    C::State move;
    move.name = "Move";
    move.blendParameter = "speed";
    move.blend.resize(3);
    const char* clips[] = {"Idle", "Walk", "Run"};
    for (size_t i = 0; i < 3; ++i) {
        move.blend[i].clip = clips[i];
        move.blend[i].threshold = static_cast<float>(i) * 0.5f;
    }
    C::State jumpState;
    jumpState.name = "Jump";
    jumpState.clip = "Jump";
    jumpState.loop = false;
    c->states = {move, jumpState};
    C::Transition toJump;
    toJump.anyState = true;
    toJump.to = "Jump";
    toJump.duration = 0.15f;
    C::Condition trigger;
    trigger.parameter = "Jump";
    trigger.mode = engine::AnimatorConditionMode::Trigger;
    toJump.conditions = {trigger};
    C::Transition back;
    back.from = "Jump";
    back.to = "Move";
    back.hasExitTime = true;
    back.exitTime = 0.8f;
    back.duration = 0.2f;
    c->transitions = {toJump, back};
    std::string error;
    c->build(error);
    return c;
}

void BM_AnimateCharacters(benchmark::State& state) {
    engine::Runtime rt;
    auto& system = rt.addSystem<engine::AnimationSystem>();
    auto model = std::make_shared<engine::ModelData>();
    model->clips = {makeClip("Idle", 0.1f), makeClip("Walk", 0.5f), makeClip("Run", 1.0f),
                    makeClip("Jump", 2.0f)};
    engine::AnimatorController* controller = makeController(rt);
    const auto count = static_cast<int>(state.range(0));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* root = rt.createObject("Character");
        engine::Transform* parent = &root->transform();
        for (int b = 0; b < kBones; ++b) {
            engine::SceneObject* bone = rt.createObject(boneName(b));
            bone->transform().setParent(parent, false);
            parent = b % 6 == 5 ? &root->transform() : &bone->transform(); // four chains of six
        }
        auto* a = root->addComponent<engine::Animator>();
        a->controller = controller;
        a->useClips(model);
        animators.push_back(a);
    }
    rt.step(1.0 / 60.0);
    const uint32_t speed = engine::Animator::hash("speed");
    const uint32_t jump = engine::Animator::hash("Jump");
    int frame = 0;
    alloc_counter::start();
    for (auto _ : state) {
        for (size_t i = 0; i < animators.size(); ++i) {
            animators[i]->SetFloat(speed, static_cast<float>((frame + static_cast<int>(i)) % 60) / 60.0f);
            if ((frame + static_cast<int>(i) * 7) % 90 == 0) {
                animators[i]->SetTrigger(jump);
            }
        }
        system.onPhase(engine::FramePhase::Animation);
        ++frame;
    }
    const long long allocations = alloc_counter::stop();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimateCharacters)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
