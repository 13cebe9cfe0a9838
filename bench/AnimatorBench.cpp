// Cost and heap use of the animation phase: 20 characters of 24 bones (the 17 humanoid ones and seven
// fingers), each blending three clips by speed and cross-fading into and out of a jump; with the IK pass,
// a component on each sets both hands' goals and a look-at point every frame.
#include <cmath>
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
#include "engine/core/reflection/TypeBuilder.h"

namespace {

// Must equal the number of rows in kSkeleton. With fewer rows the rest would be zero-filled, and
// boneName would build a string from a null pointer.
constexpr int kBones = 24;
// 30 keys leave 29 gaps, so key 29 lands exactly on t = 1, the clip's length.
constexpr int kKeys = 30;

// `local` is the position relative to the parent bone, not to the character.
struct BoneSpec {
    const char* name;
    int parent; // index into kSkeleton; -1 for the character's root
    glm::vec3 local;
};
// A parent must stand before its children, because the benchmark builds the bones in this order
// and looks parents up by index. Inserting a row shifts the indices after it: the fingers' 7 and
// 10 are the rows of Hand.L and Hand.R. Offsets add up along the chain, so the head is at height 1
// + 0.1 + 0.2 + 0.2 + 0.1 = 1.6.
const BoneSpec kSkeleton[kBones] = {
    {"Hips", -1, {0, 1, 0}},
    {"Spine", 0, {0, 0.1f, 0}},
    {"Chest", 1, {0, 0.2f, 0}},
    {"Neck", 2, {0, 0.2f, 0}},
    {"Head", 3, {0, 0.1f, 0}},
    {"UpperArm.L", 2, {-0.2f, 0.15f, 0}},
    {"LowerArm.L", 5, {-0.3f, 0, 0}},
    {"Hand.L", 6, {-0.25f, 0, 0}},
    {"UpperArm.R", 2, {0.2f, 0.15f, 0}},
    {"LowerArm.R", 8, {0.3f, 0, 0}},
    {"Hand.R", 9, {0.25f, 0, 0}},
    {"UpperLeg.L", 0, {-0.1f, 0, 0}},
    {"LowerLeg.L", 11, {0, -0.45f, 0}},
    {"Foot.L", 12, {0, -0.45f, 0}},
    {"UpperLeg.R", 0, {0.1f, 0, 0}},
    {"LowerLeg.R", 14, {0, -0.45f, 0}},
    {"Foot.R", 15, {0, -0.45f, 0}},
    {"Finger1.L", 7, {-0.05f, 0, 0.02f}},
    {"Finger2.L", 7, {-0.05f, 0, 0}},
    {"Finger3.L", 7, {-0.05f, 0, -0.02f}},
    {"Thumb.L", 7, {-0.02f, 0, 0.03f}},
    {"Finger1.R", 10, {0.05f, 0, 0.02f}},
    {"Finger2.R", 10, {0.05f, 0, 0}},
    {"Finger3.R", 10, {0.05f, 0, -0.02f}},
};

// Clip channels and scene objects both take their names from here, so a channel's node matches its
// bone.
std::string boneName(int i) {
    return kSkeleton[i].name;
}

// Sets both hands' goals and the look-at point every pass, moving them a little each frame.
class BenchIKGoals : public engine::Component {
    ENGINE_TYPE_INLINE(BenchIKGoals, engine::Component)

public:
    // Must be set before the first IK pass, which uses it unchecked; the benchmark does so right
    // after adding the component.
    engine::Animator* animator = nullptr;
    // Grows by 0.05 radians a pass, not by elapsed time, so a full swing takes about 126 passes (2
    // * pi / 0.05).
    float phase = 0.0f;
    void OnIKPass(int) override {
        phase += 0.05f;
        const engine::Transform& t = sceneObject().transform();
        // Between -0.1 and 0.1. It is added for the left hand and subtracted for the right, so the
        // hands move in opposite directions around height 1.2.
        const float s = std::sin(phase) * 0.1f;
        // Goals are written in the character's own space and turned into world space by
        // transformPoint, so the same numbers suit each character in the grid.
        animator->SetIKPosition(engine::AvatarIKGoal::LeftHand, t.transformPoint({-0.3f, 1.2f + s, 0.35f}));
        animator->SetIKPosition(engine::AvatarIKGoal::RightHand, t.transformPoint({0.3f, 1.2f - s, 0.35f}));
        animator->SetIKRotation(engine::AvatarIKGoal::RightHand, t.rotation());
        for (const auto goal : {engine::AvatarIKGoal::LeftHand, engine::AvatarIKGoal::RightHand}) {
            animator->SetIKPositionWeight(goal, 1.0f);
            animator->SetIKRotationWeight(goal, 0.5f);
        }
        // The point swings from side to side, x from -2 to 2, three units ahead and at the height
        // of the head in kSkeleton.
        animator->SetLookAtPosition(t.transformPoint({std::cos(phase) * 2.0f, 1.6f, 3.0f}));
        animator->SetLookAtWeight(1.0f, 0.3f, 1.0f);
    }
    static void describe(engine::TypeBuilder<BenchIKGoals>&) {}
};

// Every bone turns and moves (a little, about its place in the skeleton) on keys a thirtieth of the clip
// apart.
engine::ClipData makeClip(const std::string& name, float amplitude) {
    engine::ClipData clip;
    clip.name = name;
    clip.length = 1.0f;
    for (int b = 0; b < kBones; ++b) {
        engine::ClipData::Channel turn;
        turn.node = boneName(b);
        turn.path = engine::ClipData::Path::Rotation;
        // Copied from `turn` while it has no keys yet, so it takes over the node name and only the
        // path changes.
        engine::ClipData::Channel move = turn;
        move.path = engine::ClipData::Path::Position;
        for (int k = 0; k < kKeys; ++k) {
            const float t = static_cast<float>(k) / (kKeys - 1);
            // The angle grows with the bone's index, so bones get different curves: with amplitude
            // 0.5, bone 3 ends at 0.5 * 1 * 4 = 2 radians.
            const glm::quat q = glm::angleAxis(amplitude * t * static_cast<float>(b + 1), glm::vec3(0, 1, 0));
            turn.times.push_back(t);
            // Stored as x, y, z, w, while glm's own constructor takes w first.
            turn.values.emplace_back(q.x, q.y, q.z, q.w);
            move.times.push_back(t);
            // Position keys hold the full local position, so the bone's place is added in; the
            // drift ends at 0.02 * amplitude, 0.04 for the jump clip. The fourth component is
            // unused padding for a position.
            const glm::vec3 at = kSkeleton[b].local + glm::vec3(0.0f, 0.0f, 0.02f * amplitude * t);
            move.values.emplace_back(at.x, at.y, at.z, 0.0f);
        }
        clip.channels.push_back(turn);
        clip.channels.push_back(move);
    }
    return clip;
}

// Builds two states: Move, which blends three clips by "speed", and Jump, entered by a trigger and
// left by itself. The clip names must match those given to makeClip in the benchmark.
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
        // Thresholds 0, 0.5 and 1 for Idle, Walk and Run, spanning the speeds the benchmark loop
        // sets.
        move.blend[i].threshold = static_cast<float>(i) * 0.5f;
    }
    C::State jumpState;
    jumpState.name = "Jump";
    jumpState.clip = "Jump";
    jumpState.loop = false;
    c->states = {move, jumpState};
    C::Transition toJump;
    // Can start from any state, so no `from` is given.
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
    // No condition is needed to come back: the clip is one second long, so leaving at 0.8 with a
    // fade of 0.2 finishes as the clip does.
    back.hasExitTime = true;
    back.exitTime = 0.8f;
    back.duration = 0.2f;
    c->transitions = {toJump, back};
    std::string error;
    // Comes last, once the parameters, states and transitions are filled in.
    c->build(error);
    return c;
}

void BM_AnimateCharacters(benchmark::State& state) {
    engine::Runtime rt;
    auto& system = rt.addSystem<engine::AnimationSystem>();
    // One model and one controller are shared by the characters, so adding characters does not add
    // clip data.
    auto model = std::make_shared<engine::ModelData>();
    model->clips = {makeClip("Idle", 0.1f), makeClip("Walk", 0.5f), makeClip("Run", 1.0f),
                    makeClip("Jump", 2.0f)};
    engine::AnimatorController* controller = makeController(rt);
    const auto count = static_cast<int>(state.range(0));
    const bool ik = state.range(1) != 0;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        // Characters stand in rows of five, two units apart: number 7 is at x = 4, z = 2.
        engine::SceneObject* root = rt.createObject("Character");
        root->transform().setLocalPosition(
            {static_cast<float>(i % 5) * 2.0f, 0.0f, static_cast<float>(i / 5) * 2.0f});
        engine::Transform* made[kBones] = {};
        for (int b = 0; b < kBones; ++b) {
            engine::SceneObject* bone = rt.createObject(boneName(b));
            const int p = kSkeleton[b].parent;
            // made[p] is already filled, because kSkeleton lists parents first.
            bone->transform().setParent(p < 0 ? &root->transform() : made[p], false);
            bone->transform().setLocalPosition(kSkeleton[b].local);
            made[b] = &bone->transform();
        }
        auto* a = root->addComponent<engine::Animator>();
        a->controller = controller;
        a->useClips(model);
        if (ik) {
            root->addComponent<BenchIKGoals>()->animator = a;
        }
        animators.push_back(a);
    }
    // One full step before counting starts, so the work of the first frame stays out of the
    // figures.
    rt.step(1.0 / 60.0);
    // Hashed once out here, so the loop does not time string hashing.
    const uint32_t speed = engine::Animator::hash("speed");
    const uint32_t jump = engine::Animator::hash("Jump");
    int frame = 0;
    alloc_counter::start();
    for (auto _ : state) {
        for (size_t i = 0; i < animators.size(); ++i) {
            // Speed climbs from 0 to 59/60 and starts over; each character is one frame ahead of
            // the one before, so their blends differ.
            animators[i]->SetFloat(speed, static_cast<float>((frame + static_cast<int>(i)) % 60) / 60.0f);
            // Character 0 jumps at frames 0 and 90, character 1 at 83. With 20 characters no two
            // are triggered in the same frame, which spreads the cross-fades out.
            if ((frame + static_cast<int>(i) * 7) % 90 == 0) {
                animators[i]->SetTrigger(jump);
            }
        }
        // Calls the animation phase directly instead of rt.step, so other phases are not timed;
        // the parameter setting above is.
        system.onPhase(engine::FramePhase::Animation);
        ++frame;
    }
    // Stopped before the counters are filled in, since storing those can allocate too.
    const long long allocations = alloc_counter::stop();
    // Items are characters, so the reported rate is characters animated per second.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
// Arguments: characters, and whether they run the IK pass with goals (1) or not (0).
BENCHMARK(BM_AnimateCharacters)->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
