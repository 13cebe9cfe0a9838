#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/loop/FrameSystem.h"
#include "engine/core/objects/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;
class Object;
class Runtime;
class Transform;
class TweenPool;

// The tweens of a runtime, advanced in the frame's tween phase (after routines, before animation).
//
//     Tweens& tw = Tweens::of(runtime);
//     tw.moveTo(transform, goal, 0.4f).setEase(Ease::OutBack).onComplete([] { ... });
//
// Every factory returns a Tween handle for further settings (ease, delay, loops, callbacks, time scale);
// durations are in seconds. A tween is bound to a target object (the scene object of a transform, a
// material, or the object given to the generic tweens): it stops, without touching the target again, as
// soon as the target is destroyed or its destruction is pending. Start values are read from the target
// when the tween starts, after its delay. The default ease is OutQuad. Callbacks may create and kill
// tweens; a callback that throws is logged and stops its own tween.
//
// Steady frames allocate nothing: tweens live in reused storage and callbacks are stored once, when set.
class Tweens final : public FrameSystem {
public:
    explicit Tweens(Runtime& runtime);
    ~Tweens() override;

    static Tweens& of(Runtime& runtime);

    // ---- transforms ----
    Tween moveTo(Transform& transform, const glm::vec3& position, float duration);
    Tween moveLocalTo(Transform& transform, const glm::vec3& localPosition, float duration);
    Tween scaleTo(Transform& transform, const glm::vec3& localScale, float duration);
    // Turns the local rotation to the given Euler angles (degrees) along the shortest arc.
    Tween rotateLocalTo(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    // Swings the local position (or scale) from the start towards start + punch and back, `vibrato`
    // times over the duration, fading out and ending at the start. Elasticity (0..1) is how far each
    // swing goes past the start on the other side.
    Tween punchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween punchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    // Moves the local position (or local rotation, strength in degrees) through `vibrato` random offsets
    // within `strength` per axis, fading out and ending at the start. Draws from engine::Random.
    Tween shakePosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10);
    Tween shakeRotation(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10);
    // Moves the local scale through `vibrato` random offsets within `strength` per axis and ends at the
    // start. Each offset turns at most `randomness` degrees away from the reverse of the one before (180
    // draws each freely); with `fadeOut` the offsets shrink towards the end, otherwise they keep their
    // strength until the last one.
    Tween shakeScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    // Moves to the position in `jumps` hops, each `power` high along the (world or parent) up axis.
    // With snapping every written position is rounded to whole units.
    Tween jumpTo(Transform& transform, const glm::vec3& position, float power, int jumps, float duration,
                 bool snapping = false);
    Tween jumpLocalTo(Transform& transform, const glm::vec3& localPosition, float power, int jumps,
                      float duration, bool snapping = false);

    // ---- materials (a named colour property) ----
    Tween fadeTo(Material& material, float alpha, float duration, std::string_view property = "_Color");
    Tween colorTo(Material& material, const Color& color, float duration,
                  std::string_view property = "_Color");

    // ---- anything else: a getter/setter pair, bound to the object that owns the value ----
    Tween floatTo(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration);
    Tween colorTo(Object& target, std::function<Color()> getter, std::function<void(const Color&)> setter,
                  const Color& to, float duration);

    // ---- bound to nothing ----
    // Calls onValue with the eased value on every step.
    Tween value(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls fn once, `seconds` from now (real seconds with ignoreTimeScale).
    Tween delayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

    // Kills every active tween of a target (for a transform: of its scene object); returns how many.
    int killAll(const Object& target, bool complete = false);
    int killAll(const Transform& transform, bool complete = false);

    size_t activeCount() const;

    FramePhases phases() const override { return {FramePhase::Tweens}; }
    void onPhase(FramePhase phase) override;

private:
    Runtime& runtime_;
    std::shared_ptr<TweenPool> pool_;
};

} // namespace engine
