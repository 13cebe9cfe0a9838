#pragma once

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Component.h"

namespace Gameplay {

// Sweeps `value` between 0 and 1 in fixed steps, `duration` seconds from one end to the other, and hands
// it (or its smoothstep) to `onValueChanged` every step: the driver of moving props, wired in scene data
// to an operation such as PositionInterpolator.Interpolate. With `autoReverse` it ping-pongs forever;
// without, it stops at the end it runs to and disables itself (enabling it again runs on from there).
class AutomaticSlider : public engine::Component {
    ENGINE_TYPE(AutomaticSlider, engine::Component)

public:
    // Seconds from 0 to 1, ≥ 0.01.
    float duration = 1.0f;
    bool autoReverse = false;
    // Hands 3v² − 2v³ instead of v: eased at both ends.
    bool smoothstep = false;
    // Hands a Float, every step, the step that stops the slider included.
    engine::BoundEvent onValueChanged;
    // 0..1; where the sweep is.
    float value = 0.0f;

    // Running from 1 toward 0.
    bool Reversed() const { return reversed_; }
    void SetReversed(bool reversed) { reversed_ = reversed; }
    bool AutoReverse() const { return autoReverse; }
    void SetAutoReverse(bool on) { autoReverse = on; }
    // 3v² − 2v³ of the current value.
    float SmoothedValue() const;

    void OnPhysicsStep() override;

    static void describe(engine::TypeBuilder<AutomaticSlider>& t);

private:
    void StepForward(float delta);
    void StepBack(float delta);

    bool reversed_ = false;
};

} // namespace Gameplay
