#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/loop/FrameSystem.h"

namespace engine {

class Animator;
class Runtime;

// Runs the enabled animators in the frame's animation phase (after tweens, before OnLateUpdate), each by
// the frame's scaled delta, in the order they were enabled. Animators join when enabled and leave when
// disabled or destroyed; one that leaves during the phase is skipped from then on. A steady frame
// allocates nothing.
class AnimationSystem final : public FrameSystem {
public:
    explicit AnimationSystem(Runtime& runtime);

    static void registerTypes();

    void add(Animator& animator);
    void remove(Animator& animator);
    size_t animatorCount() const;

    FramePhases phases() const override { return {FramePhase::Animation}; }
    void onPhase(FramePhase phase) override;

private:
    Runtime& runtime_;
    std::vector<Animator*> animators_; // null where one left during a phase
    bool running_ = false;
};

} // namespace engine
