/*
 * Keeps a list of raw animator pointers and, in the animation phase, calls advance on each with
 * the runtime's delta time. The list may change while it is being walked: a leaving animator's
 * slot becomes null, a joining one is appended, and the null slots are removed once the loop is
 * over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
    registerTypes();
    animators_.reserve(64);
}

void AnimationSystem::registerTypes() {
    AnimatorController::staticType();
    Animator::staticType();
}

void AnimationSystem::add(Animator& animator) {
    // A second add of the same animator is ignored, so it cannot advance twice in one frame.
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimationSystem::remove(Animator& animator) {
    auto found = std::find(animators_.begin(), animators_.end(), &animator);
    if (found == animators_.end()) {
        return;
    }
    if (running_) {
        *found = nullptr; // compacted once the phase ends, so the loop's indices stay valid
    } else {
        animators_.erase(found);
    }
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a != nullptr; }));
}

void AnimationSystem::onPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) {
        return;
    }
    const float delta = runtime_.time().deltaTime();
    running_ = true;
    // Animators enabled during the phase (by a state listener) start next frame.
    const size_t count = animators_.size();
    // Slots are read by index because an add during advance can reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        if (Animator* a = animators_[i]) {
            a->advance(delta);
        }
    }
    running_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

} // namespace engine
