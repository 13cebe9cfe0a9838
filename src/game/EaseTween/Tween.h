#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "game/EaseTween/AnimationHandler.h"
#include "game/EaseTween/Ease.h"

namespace EaseTween {

// Eased progress over time, on a scene object. Each frame while playing (not paused, game time past
// startTime) it computes the normalised time `elapsed` and the ease curve at it (at 1 - elapsed on the
// way back of a yoyo); it writes that progress to nothing, Progress() reads it.
//
// At the end of a leg (elapsed reaches 1) a plain tween stops. A yoyo turns round once: the frame the
// outward leg ends still shows its end, the return leg then runs from that exact moment for another
// `duration`, and the tween stops when it is back (isYoyoBack stays set, Progress() is the ease at 0).
// While paused, startTime moves with game time, so a resumed tween goes on where it stopped.
class Tween : public engine::Component {
    ENGINE_TYPE(Tween, engine::Component)

public:
    bool PlayOnStart = true;
    float startTime = 0.0f; // game time of the current leg's start, seconds
    float elapsed = 0.0f;   // normalised time within the leg
    float duration = 1.0f;  // of one leg, seconds; 0 or less ends a leg on its first step
    bool isPlaying = false;
    bool isPaused = false;
    bool isYoyo = false;
    bool isYoyoBack = false;
    // The curve; empty counts as linear.
    std::function<float(float)> ease = Ease::Linear;
    // Where the motion heads (see TweenEx::MoveTo); empty until AnimateTo. Kept for the layer that will
    // drive values: the tween itself only computes progress.
    AnimationHandler<glm::vec3> target;

    // Starts the outward leg at the current game time.
    void Play();
    // Sets the end value and the leg duration; starting is left to PlayOnStart or Play().
    void AnimateTo(AnimationHandler<glm::vec3> endValue, float seconds);
    // The ease curve's value at the last step (0 before any).
    float Progress() const { return progress_; }

    void OnStart() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<Tween>& t);

private:
    float progress_ = 0.0f;
};

} // namespace EaseTween
