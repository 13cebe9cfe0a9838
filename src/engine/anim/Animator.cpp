/*
 * Plays an AnimatorController's states on the bones below the animator's object. Each advance
 * first makes sure the controller is bound, then steps the clocks, takes at most one transition,
 * samples the pose, writes it to the bones and finally lets components bend it by IK. Binding
 * builds parallel arrays: joints_, bones_ and the poses share one index per joint, while players_
 * and stateHashes_ share the controller's state index. Parameter values live apart from the
 * binding and follow the controller pointer, so they can be set before the first advance. A state
 * of -1 means that nothing has been entered.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateListener.h"
#include "engine/anim/IKSolver.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/data/ModelData.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

namespace {

// currentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;

// At t = 0 the result is a, at t = 1 it is b. Position and scale mix linearly, while rotation goes
// through shortSlerp. t is not clamped here, so callers keep it within 0 to 1.
JointPose blend(const JointPose& a, const JointPose& b, float t) {
    JointPose p;
    p.position = a.position + (b.position - a.position) * t;
    p.rotation = ClipSampler::shortSlerp(a.rotation, b.rotation, t);
    p.scale = a.scale + (b.scale - a.scale) * t;
    return p;
}

} // namespace

namespace {

// Scene and template files refuse an animator whose controller plays a clip its clip source lacks (or
// whose clip source names no model), as binding would: the same words, with the file, object and field.
bool clipsFitModel(const ComponentSettings& settings, std::string& field, std::string& error) {
    // A setting that is absent or holds another type ends up as a null pointer here, so it counts
    // as not given and the check passes.
    const Value* controllerValue = settings.find("controller");
    const Value* sourceValue = settings.find("clipSource");
    const ObjectRef* ref = controllerValue ? controllerValue->tryAs<ObjectRef>() : nullptr;
    const auto* controller = ref ? dynamic_cast<const AnimatorController*>(ref->object) : nullptr;
    const std::string* source = sourceValue ? sourceValue->tryAs<std::string>() : nullptr;
    // Without both the clips come from code (useClips) or the animator never plays.
    if (!controller || !source || source->empty()) {
        return true;
    }
    const std::shared_ptr<const ModelData> model = MeshLibrary::model(*source);
    if (!model) {
        field = "clipSource";
        error = "no model '" + *source + "' to take clips from";
        return false;
    }
    std::string why;
    if (!controller->checkClips(*model, why)) {
        field = "controller";
        error = "data/" + controller->name() + ".json: " + why;
        return false;
    }
    return true;
}

} // namespace

ENGINE_DEFINE_TYPE(Animator)

void Animator::describe(TypeBuilder<Animator>& t) {
    // These names are also the keys clipsFitModel looks up and the field names its errors report,
    // so a rename has to be made in both places.
    t.field("controller", &Animator::controller);
    t.field("clipSource", &Animator::clipSource);
    t.checkSettings(clipsFitModel);
}

// Joining the system does not touch the binding, the current state or the clocks, and neither does
// leaving it. An animator that is disabled and enabled again therefore carries on from where it
// stopped.
void Animator::OnEnable() {
    if (AnimationSystem* system = runtime().findSystem<AnimationSystem>()) {
        system->add(*this);
    }
}

void Animator::OnDisable() {
    if (AnimationSystem* system = runtime().findSystem<AnimationSystem>()) {
        system->remove(*this);
    }
}

// Clearing bound_ makes the next ready() bind again, which restarts in the default state.
// Parameter values survive, because parametersOf_ still matches the controller. With a null model,
// bind falls back to clipSource.
void Animator::useClips(std::shared_ptr<const ModelData> model) {
    model_ = std::move(model);
    bound_ = nullptr;
    failed_ = false;
}

// ---- parameters ----

void Animator::syncParameters() const {
    // Called before every lookup by name, so values reset to their defaults as soon as another
    // controller is assigned, and only then. bind calls it too, and for an unchanged controller
    // that call keeps whatever was set earlier.
    if (parametersOf_ == controller) {
        return;
    }
    parametersOf_ = controller;
    parameterHashes_.clear();
    values_.clear();
    if (!controller) {
        return;
    }
    // A value's index is its position in controller->parameters. The indices from
    // conditionParameter and blendParameterIndex are used on values_ directly, so this order must
    // not change.
    for (const AnimatorController::Parameter& p : controller->parameters) {
        parameterHashes_.push_back(hash(p.name));
        // Every type is stored as a float. Bools and triggers are brought to exactly 0 or 1, so a
        // default of 5 for a bool becomes 1.
        values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultValue
                                                                 : (p.defaultValue != 0.0f ? 1.0f : 0.0f));
    }
}

int32_t Animator::parameterOf(uint32_t nameHash) const {
    syncParameters();
    for (size_t i = 0; i < parameterHashes_.size(); ++i) {
        if (parameterHashes_[i] == nameHash) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// A hash that matches no parameter is ignored without a message, and GetFloat answers 0 for it.
// With no controller set this is true of every hash.
void Animator::SetFloat(uint32_t nameHash, float value) {
    if (const int32_t i = parameterOf(nameHash); i >= 0) {
        values_[static_cast<size_t>(i)] = value;
    }
}

float Animator::GetFloat(uint32_t nameHash) const {
    const int32_t i = parameterOf(nameHash);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(uint32_t nameHash, bool value) {
    SetFloat(nameHash, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(uint32_t nameHash) const {
    return GetFloat(nameHash) != 0.0f;
}

// The trigger stays raised until fire takes a transition that has it as a condition, or until
// ResetTrigger. Raising it twice before then still counts once.
void Animator::SetTrigger(uint32_t nameHash) {
    SetFloat(nameHash, 1.0f);
}

void Animator::ResetTrigger(uint32_t nameHash) {
    SetFloat(nameHash, 0.0f);
}

// ---- state ----

const std::string& Animator::currentState() const {
    return state_ >= 0 && bound_ ? bound_->states[static_cast<size_t>(state_)].name : kNoState;
}

uint32_t Animator::currentStateHash() const {
    return state_ >= 0 ? stateHashes_[static_cast<size_t>(state_)] : 0;
}

// Not wrapped at 1: a looping state 5 seconds into a 2 second clip gives 2.5. For blended states
// the length follows the blend parameter, so the result can move without time passing. The
// const_cast is needed because stateLength refreshes the player's stored weights.
float Animator::normalizedTime() const {
    if (state_ < 0) {
        return 0.0f;
    }
    float length = const_cast<Animator*>(this)->stateLength(state_);
    return length > 0.0f ? time_ / length : 0.0f;
}

// The share of the current state in the pose. Without a running fade it is 1, and 0.05 seconds
// into a 0.25 second fade it is 0.2.
float Animator::transitionWeight() const {
    return fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

// The weights sum to 1 and at most two neighbours are above zero. With thresholds 0, 2, 6 and a
// value of 3, hi is 2 and lo is 1, t is (3 - 2) / (6 - 2) = 0.25, and the weights are 0, 0.75,
// 0.25. Values outside the range give the end point everything, and an empty list gives empty
// weights.
void Animator::blendWeights(const std::vector<float>& thresholds, float value, std::vector<float>& weights) {
    weights.assign(thresholds.size(), 0.0f);
    if (thresholds.empty()) {
        return;
    }
    // A value that is not a number (a physics step gone wrong feeding a speed) blends as 0 would.
    if (!std::isfinite(value)) {
        value = 0.0f;
    }
    // Negated comparisons, so a threshold that is not a number ends the search here too.
    if (!(value > thresholds.front())) {
        weights.front() = 1.0f;
        return;
    }
    if (!(value < thresholds.back())) {
        weights.back() = 1.0f;
        return;
    }
    // Two thresholds or more from here on; the pair is kept inside them whatever order they are in.
    const auto above = std::upper_bound(thresholds.begin(), thresholds.end(), value);
    const size_t hi =
        std::clamp<size_t>(static_cast<size_t>(above - thresholds.begin()), 1, thresholds.size() - 1);
    const size_t lo = hi - 1;
    const float t = (value - thresholds[lo]) / (thresholds[hi] - thresholds[lo]);
    // A share that is not finite, for instance from a threshold that is not a number, falls to 0,
    // so the lower point takes the full weight and the sum stays 1.
    const float share = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    weights[lo] = 1.0f - share;
    weights[hi] = share;
}

// ---- binding ----

bool Animator::ready() {
    // A refused controller is reported once and tried again only when another one is set.
    if (bound_ == controller) {
        return bound_ && !failed_;
    }
    if (!controller) {
        return false;
    }
    // Set before bind, because bind ends by entering the default state, and listeners called from
    // there may ask for the state's name or time, which read bound_. It also keeps a failing
    // controller from being bound again, and logged again, every frame.
    bound_ = controller;
    failed_ = !bind();
    return !failed_;
}

bool Animator::bind() {
    const std::string who = "Animator: '" + sceneObject().name() + "': ";
    const std::string file = "controller data/" + controller->name() + ".json: ";
    // Cleared before anything can fail, so after a refused bind the state queries report no state
    // instead of an index into the previous controller.
    state_ = -1;
    fadeDuration_ = 0.0f;
    std::string error;
    if (!controller->built() && !controller->build(error)) {
        Log::error(who + file + error);
        return false;
    }
    // A model from useClips wins over clipSource. The model found here is kept as well, so
    // changing clipSource later has no effect until useClips clears it.
    if (!model_ && !clipSource.empty()) {
        model_ = MeshLibrary::model(clipSource);
    }
    if (!model_) {
        Log::error(who + "field 'clipSource': no model '" + clipSource + "' to take clips from");
        return false;
    }
    // Must come before the joints are gathered: clipsOf dereferences the result of clip() without
    // a test and relies on every clip name having been checked.
    if (!controller->checkClips(*model_, error)) {
        Log::error(who + file + error);
        return false;
    }
    syncParameters();
    // The skeleton is every node the used clips move, in first-seen order.
    joints_.clear();
    auto clipsOf = [&](const AnimatorController::State& s, auto&& visit) {
        if (!s.clip.empty()) {
            visit(*model_->clip(s.clip));
        }
        for (const AnimatorController::BlendPoint& b : s.blend) {
            visit(*model_->clip(b.clip));
        }
    };
    for (const AnimatorController::State& s : controller->states) {
        clipsOf(s, [&](const ClipData& clip) {
            for (const ClipData::Channel& ch : clip.channels) {
                if (std::find(joints_.begin(), joints_.end(), ch.node) == joints_.end()) {
                    joints_.push_back(ch.node);
                }
            }
        });
    }
    // Each player's clips are added in the order clipsOf visits them, so in a state made of blend
    // points alone clip i belongs to threshold i, and the weights computed from the thresholds can
    // be applied to the clips by index.
    players_.assign(controller->states.size(), {});
    stateHashes_.clear();
    for (size_t i = 0; i < controller->states.size(); ++i) {
        const AnimatorController::State& s = controller->states[i];
        stateHashes_.push_back(hash(s.name));
        clipsOf(s, [&](const ClipData& clip) { players_[i].clips.emplace_back(clip, joints_); });
        for (const AnimatorController::BlendPoint& b : s.blend) {
            players_[i].thresholds.push_back(b.threshold);
        }
        players_[i].weights.assign(players_[i].clips.size(), 0.0f);
    }
    bones_.assign(joints_.size(), {});
    rest_.assign(joints_.size(), {});
    sceneObject().forEachInHierarchy([&](SceneObject& o) {
        auto found = std::find(joints_.begin(), joints_.end(), o.name());
        const size_t j = static_cast<size_t>(found - joints_.begin());
        // When several objects share a joint's name, the first one visited is driven and the rest
        // are left alone. A joint with no matching object keeps an empty handle, which writeBones
        // skips. The rest pose is whatever the bone holds at this moment.
        if (found != joints_.end() && !bones_[j]) {
            bones_[j] = Handle<SceneObject>(&o);
            const Transform& t = o.transform();
            rest_[j] = {t.localPosition(), t.localRotation(), t.localScale()};
        }
    });
    // All three buffers get the size of rest_ here. sampleState copies rest_ over them without
    // resizing, so they have to stay equally long.
    pose_ = rest_;
    fromPose_ = rest_;
    scratch_ = rest_;
    rig_.bind(sceneObject(), joints_);
    reportedMissing_ = 0;
    // Last, since entering notifies listeners and everything they can query must be filled in by
    // then. The fade length was zeroed above, so the default state appears at full weight.
    enter(controller->defaultStateIndex());
    return true;
}

// ---- running ----

void Animator::notify(bool entering, int32_t state) {
    // Listeners are the components on this same object that implement AnimatorStateListener;
    // children are not searched.
    const uint32_t h = stateHashes_[static_cast<size_t>(state)];
    for (const std::unique_ptr<Component>& c : sceneObject().components()) {
        if (auto* listener = dynamic_cast<AnimatorStateListener*>(c.get())) {
            if (entering) {
                listener->OnStateEnter(*this, h);
            } else {
                listener->OnStateExit(*this, h);
            }
        }
    }
}

void Animator::enter(int32_t state) {
    state_ = state;
    time_ = 0.0f;
    notify(true, state);
}

// A side effect matters here: for blended states this recomputes p.weights from the current
// parameter value, and sampleState reads them right after. With weights 0.75 and 0.25 on clips of
// 1 and 2 seconds, the length is 0.75 + 0.5 = 1.25 seconds.
float Animator::stateLength(int32_t state) {
    StatePlayer& p = players_[static_cast<size_t>(state)];
    if (p.clips.size() == 1) {
        return p.clips[0].length();
    }
    const int32_t param = bound_->blendParameterIndex(static_cast<size_t>(state));
    blendWeights(p.thresholds, values_[static_cast<size_t>(param)], p.weights);
    float length = 0.0f;
    for (size_t i = 0; i < p.clips.size(); ++i) {
        length += p.weights[i] * p.clips[i].length();
    }
    return length;
}

// All conditions have to hold, so a transition without any always passes. Testing a trigger does
// not consume it; fire does that for the one transition chosen.
bool Animator::conditionsHold(size_t transition) const {
    const AnimatorController::Transition& tr = bound_->transitions[transition];
    for (size_t c = 0; c < tr.conditions.size(); ++c) {
        const float v = values_[static_cast<size_t>(bound_->conditionParameter(transition, c))];
        const AnimatorController::Condition& cond = tr.conditions[c];
        bool holds = false;
        switch (cond.mode) {
        case AnimatorConditionMode::Greater:
            holds = v > cond.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = v < cond.threshold;
            break;
        case AnimatorConditionMode::True:
        case AnimatorConditionMode::Trigger:
            holds = v != 0.0f;
            break;
        case AnimatorConditionMode::False:
            holds = v == 0.0f;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::exitTimeReached(size_t transition) const {
    const AnimatorController::Transition& tr = bound_->transitions[transition];
    // Because normalizedTime does not wrap, an exit time of 0.9 on a 2 second clip is reached at
    // 1.8 seconds and stays reached on later loops. A state of zero length reports time 0, so it
    // never reaches an exit time above 0.
    return !tr.hasExitTime || normalizedTime() >= tr.exitTime;
}

// The state being left becomes the fade's source with its clock intact, so it keeps playing while
// it fades. This has to be saved before enter overwrites state_ and time_. Exit listeners run
// while state_ is still the old state, and enter listeners after it has changed.
void Animator::fire(size_t transition) {
    const AnimatorController::Transition& tr = bound_->transitions[transition];
    for (size_t c = 0; c < tr.conditions.size(); ++c) {
        if (tr.conditions[c].mode == AnimatorConditionMode::Trigger) {
            values_[static_cast<size_t>(bound_->conditionParameter(transition, c))] = 0.0f;
        }
    }
    const int32_t to = bound_->resolved(transition).to;
    fromState_ = state_;
    fromTime_ = time_;
    fadeElapsed_ = 0.0f;
    // A duration of zero or less is a plain cut: no fade runs, and the samplePose later in the
    // same advance shows the new state alone at time 0.
    fadeDuration_ = std::max(0.0f, tr.duration);
    notify(false, state_);
    enter(to);
}

int32_t Animator::pickTransition(bool anyStateOnly) const {
    // Transitions from any state come first; they never restart the state they lead to.
    for (int pass = 0; pass < (anyStateOnly ? 1 : 2); ++pass) {
        // Within a pass, the first transition in the controller's list that qualifies wins, so
        // list order is priority.
        for (size_t i = 0; i < bound_->transitions.size(); ++i) {
            const AnimatorController::Transition& tr = bound_->transitions[i];
            const AnimatorController::ResolvedTransition& r = bound_->resolved(i);
            const bool fromHere =
                pass == 0 ? tr.anyState && r.to != state_ : !tr.anyState && r.from == state_;
            if (fromHere && exitTimeReached(i) && conditionsHold(i)) {
                return static_cast<int32_t>(i);
            }
        }
    }
    return -1;
}

void Animator::sampleState(int32_t state, float time, std::vector<JointPose>& out) {
    const AnimatorController::State& s = bound_->states[static_cast<size_t>(state)];
    StatePlayer& p = players_[static_cast<size_t>(state)];
    // Starting from the rest pose keeps values of an earlier frame, or of another state, from
    // lingering on joints this state's clips do not move.
    std::copy(rest_.begin(), rest_.end(), out.begin());
    if (p.clips.size() == 1) {
        p.clips[0].sample(time, s.loop, out);
        return;
    }
    // Blend points play in step: each at the same fraction of its own length.
    const float length = stateLength(state);
    const float fraction = length > 0.0f ? time / length : 0.0f;
    bool first = true;
    float total = 0.0f;
    for (size_t i = 0; i < p.clips.size(); ++i) {
        if (p.weights[i] <= 0.0f) {
            continue;
        }
        std::vector<JointPose>& target = first ? out : scratch_;
        if (!first) {
            std::copy(rest_.begin(), rest_.end(), scratch_.begin());
        }
        p.clips[i].sample(fraction * p.clips[i].length(), s.loop, target);
        total += p.weights[i];
        if (!first) {
            // Running mix: each clip enters with its share of the weight gathered so far. After
            // 0.75, a clip weighing 0.25 gets t = 0.25 / 1.0, which leaves the first one its 0.75.
            const float t = p.weights[i] / total;
            for (size_t j = 0; j < out.size(); ++j) {
                out[j] = blend(out[j], scratch_[j], t);
            }
        }
        first = false;
    }
}

void Animator::writeBones() {
    for (size_t j = 0; j < bones_.size(); ++j) {
        if (SceneObject* bone = bones_[j].get()) {
            Transform& t = bone->transform();
            t.setLocalPosition(pose_[j].position);
            t.setLocalRotation(pose_[j].rotation);
            t.setLocalScale(pose_[j].scale);
        }
    }
}

void Animator::samplePose() {
    sampleState(state_, time_, pose_);
    if (fadeDuration_ > 0.0f) {
        // A source state of -1 during a fade means fromPose_ holds a frozen pose that must not be
        // sampled over.
        if (fromState_ >= 0) {
            sampleState(fromState_, fromTime_, fromPose_);
        }
        const float w = transitionWeight();
        for (size_t j = 0; j < pose_.size(); ++j) {
            pose_[j] = blend(fromPose_[j], pose_[j], w);
        }
    }
}

void Animator::advance(float delta) {
    if (!ready()) {
        return;
    }
    const float speed = bound_->states[static_cast<size_t>(state_)].speed;
    // State clocks run at each state's own speed, while the fade below runs on the plain delta. A
    // fade thus takes its set duration however fast the states play.
    time_ += delta * speed;
    const bool fading = fadeDuration_ > 0.0f;
    if (fading) {
        if (fromState_ >= 0) {
            fromTime_ += delta * bound_->states[static_cast<size_t>(fromState_)].speed;
        }
        fadeElapsed_ += delta;
        // Ending the fade before transitions are picked lets an ordinary transition be taken in
        // the very step the fade completes.
        if (fadeElapsed_ >= fadeDuration_) {
            fadeDuration_ = 0.0f;
            fromState_ = -1;
        }
    }
    // A transition from any state may interrupt a cross-fade: the new fade starts from the blended pose
    // of this moment, held still while it fades out.
    const bool interrupting = fadeDuration_ > 0.0f;
    if (const int32_t next = pickTransition(interrupting); next >= 0) {
        if (interrupting) {
            // The blended pose has to be captured before fire, which replaces the state, the
            // clocks and the fade values it is computed from.
            samplePose();
            std::copy(pose_.begin(), pose_.end(), fromPose_.begin());
        }
        fire(static_cast<size_t>(next));
        if (interrupting) {
            // fire has just stored the interrupted state as the source; dropping it makes
            // samplePose use the captured pose instead.
            fromState_ = -1;
        }
    }
    samplePose();
    writeBones();
    // Runs after writeBones because the hands' starting goals and the solver both read the bones'
    // transforms.
    runIKPass();
}

// ---- the IK pass ----

void Animator::SetIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition) {
    ikGoals_[static_cast<size_t>(goal)].position = worldPosition;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation) {
    ikGoals_[static_cast<size_t>(goal)].rotation = worldRotation;
}

// Weights last for one pass. runIKPass zeroes them before it calls OnIKPass, so they have to be
// given again in each OnIKPass, and one set elsewhere is lost before solving.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ikGoals_[static_cast<size_t>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ikGoals_[static_cast<size_t>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetLookAtPosition(const glm::vec3& worldPosition) {
    lookAt_.position = worldPosition;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight) {
    lookAt_.weight = std::clamp(weight, 0.0f, 1.0f);
    lookAt_.bodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
    lookAt_.headWeight = std::clamp(headWeight, 0.0f, 1.0f);
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return ikGoals_[static_cast<size_t>(goal)].positionWeight;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return ikGoals_[static_cast<size_t>(goal)].rotationWeight;
}

glm::vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return ikGoals_[static_cast<size_t>(goal)].position;
}

glm::quat Animator::GetIKRotation(AvatarIKGoal goal) const {
    return ikGoals_[static_cast<size_t>(goal)].rotation;
}

void Animator::runIKPass() {
    // Bones no clip moves start from their rest pose again, so components see the sampled pose.
    rig_.restoreUnanimated();
    // Each goal starts at its hand's sampled pose: a weight given without a goal keeps the hand where the
    // clip put it instead of pulling it toward whatever a goal was last (or the world's origin).
    for (size_t side = 0; side < 2; ++side) {
        IKGoal& goal = ikGoals_[side];
        goal.positionWeight = 0.0f;
        goal.rotationWeight = 0.0f;
        if (const Transform* hand = rig_.bone(side == 0 ? HumanBone::HandL : HumanBone::HandR)) {
            goal.position = hand->position();
            goal.rotation = hand->rotation();
        }
    }
    lookAt_.weight = 0.0f;
    for (const std::unique_ptr<Component>& c : sceneObject().components()) {
        if (c.get() != this && c->enabled() && (c->typeInfo().callbacks() & Callback::IKPass)) {
            c->notify("OnIKPass", &Component::OnIKPass, 0);
        }
    }
    solveIK();
}

void Animator::solveIK() {
    // The chest turns first, so the arms reach from where it leaves the shoulders.
    solveLookAt();
    solveArm(AvatarIKGoal::LeftHand);
    solveArm(AvatarIKGoal::RightHand);
}

void Animator::solveArm(AvatarIKGoal side) {
    const IKGoal& goal = ikGoals_[static_cast<size_t>(side)];
    // Both weights are zero unless a component set one during this pass, so an unused arm costs
    // nothing and reports no missing bones.
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) {
        return;
    }
    const bool left = side == AvatarIKGoal::LeftHand;
    const HumanBone upperBone = left ? HumanBone::UpperArmL : HumanBone::UpperArmR;
    const HumanBone lowerBone = left ? HumanBone::LowerArmL : HumanBone::LowerArmR;
    const HumanBone handBone = left ? HumanBone::HandL : HumanBone::HandR;
    Transform* upper = rig_.bone(upperBone);
    Transform* lower = rig_.bone(lowerBone);
    Transform* hand = rig_.bone(handBone);
    if (!upper || !lower || !hand) {
        reportMissingBones(left ? 1u : 2u, left ? "the left hand" : "the right hand",
                           {upperBone, lowerBone, handBone});
        return;
    }
    if (goal.positionWeight > 0.0f) {
        const glm::vec3 from = hand->position();
        // The weight moves the target, not the joint angles: with the hand at x = 0, a goal at x =
        // 2 and a weight of 0.25, the arm reaches for x = 0.5.
        const glm::vec3 target = from + (goal.position - from) * goal.positionWeight;
        // A straight arm bends its elbow toward the character's back.
        IKSolver::reach(*upper, *lower, *hand, target, -sceneObject().transform().forward());
        rig_.touched(upperBone);
        rig_.touched(lowerBone);
    }
    // The goal is divided by its length before use, so a quaternion that is almost zero or not
    // finite is passed over. This step follows the reach, since turning the arm also turns the
    // hand and would spoil a world rotation set earlier.
    const float lq = glm::length(goal.rotation);
    if (goal.rotationWeight > 0.0f && lq > 1e-6f && std::isfinite(lq)) {
        hand->setRotation(ClipSampler::shortSlerp(hand->rotation(), goal.rotation / lq, goal.rotationWeight));
        rig_.touched(handBone);
    }
}

void Animator::solveLookAt() {
    if (lookAt_.weight <= 0.0f) {
        return;
    }
    Transform* chest = rig_.bone(HumanBone::Chest);
    Transform* head = rig_.bone(HumanBone::Head);
    // The overall weight scales each part: 0.8 overall with 0.5 for the body turns the chest by
    // 0.4.
    const float chestWeight = lookAt_.weight * lookAt_.bodyWeight;
    const float headWeight = lookAt_.weight * lookAt_.headWeight;
    // Unlike in solveArm there is no return here, so whichever of the two bones exists is still
    // turned.
    if ((chestWeight > 0.0f && !chest) || (headWeight > 0.0f && !head)) {
        reportMissingBones(4u, "the look-at", {HumanBone::Chest, HumanBone::Head});
    }
    // The head's clamp is about its animated forward, before the chest turned it.
    const glm::vec3 headForward = head ? head->forward() : glm::vec3(0.0f);
    if (chest && chestWeight > 0.0f) {
        IKSolver::turnToward(*chest, lookAt_.position, chestWeight, chest->forward());
        rig_.touched(HumanBone::Chest);
    }
    if (head && headWeight > 0.0f) {
        IKSolver::turnToward(*head, lookAt_.position, headWeight, headForward);
        rig_.touched(HumanBone::Head);
    }
}

void Animator::reportMissingBones(uint32_t goalBit, const char* goal,
                                  std::initializer_list<HumanBone> bones) {
    // One bit per goal (1 and 2 for the hands, 4 for the look-at) limits the warning to once per
    // binding instead of once per frame; bind clears the bits.
    if (reportedMissing_ & goalBit) {
        return;
    }
    reportedMissing_ |= goalBit;
    std::string missing;
    for (HumanBone b : bones) {
        if (!rig_.bone(b)) {
            missing += missing.empty() ? "'" : ", '";
            missing += HumanoidRig::boneName(b);
            missing += "'";
        }
    }
    Log::warning("Animator: '" + sceneObject().name() + "': an IK goal is set for " + goal +
                 " but the rig has no " + missing + "; the goal is skipped");
}

} // namespace engine
