/*
 * Turns game time into eased progress. Play() stamps the start, then each update divides the time
 * since that stamp by the leg's duration and passes the result through the curve. The flags decide
 * whether an update computes, waits or turns the motion round.
 */
#include "game/EaseTween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace EaseTween {

// isPaused is left alone, so a paused tween stays paused, and Progress() keeps its old value until
// the next step.
void Tween::Play() {
    startTime = runtime().time().time();
    elapsed = 0.0f;
    isYoyoBack = false;
    isPlaying = true;
}

void Tween::AnimateTo(AnimationHandler<glm::vec3> endValue, float seconds) {
    target = std::move(endValue);
    duration = seconds;
}

void Tween::OnStart() {
    if (PlayOnStart) {
        Play();
    }
}

void Tween::OnUpdate() {
    if (!isPlaying) {
        return;
    }
    const engine::Time& clock = runtime().time();
    if (isPaused) {
        startTime += clock.deltaTime();
        return;
    }
    const float now = clock.time();
    // A start time still ahead acts as a delay.
    if (now < startTime) {
        return;
    }
    // With startTime 10, duration 2 and now 11.5, elapsed is 0.75; on the way back the curve gets
    // 0.25.
    elapsed = duration > 0.0f ? std::clamp((now - startTime) / duration, 0.0f, 1.0f) : 1.0f;
    const float k = isYoyoBack ? 1.0f - elapsed : elapsed;
    progress_ = ease ? ease(k) : Ease::Linear(k);
    if (elapsed < 1.0f) {
        return;
    }
    if (isYoyo && !isYoyoBack) {
        // From the moment the leg ended, not from this frame, so frame timing does not stretch the yoyo.
        isYoyoBack = true;
        startTime += std::max(duration, 0.0f);
    } else {
        isPlaying = false;
    }
}

ENGINE_DEFINE_TYPE(Tween)

void Tween::describe(engine::TypeBuilder<Tween>& t) {
    using engine::FieldFlag::Setting;
    t.field("PlayOnStart", &Tween::PlayOnStart, Setting)
        .field("startTime", &Tween::startTime, Setting)
        .field("elapsed", &Tween::elapsed, Setting)
        .field("duration", &Tween::duration, Setting)
        .field("isPlaying", &Tween::isPlaying, Setting)
        .field("isPaused", &Tween::isPaused, Setting)
        .field("isYoyo", &Tween::isYoyo, Setting)
        .field("isYoyoBack", &Tween::isYoyoBack, Setting)
        .operation("Play", &Tween::Play);
}

} // namespace EaseTween
