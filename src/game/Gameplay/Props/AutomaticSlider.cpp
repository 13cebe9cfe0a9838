/*
 * Advances a value by a fraction of its duration each physics step, then raises the event with the
 * result. The direction flag picks one of two mirrored step methods, and each handles its own end:
 * bounce and flip the flag, or clamp and disable the component.
 */
#include "game/Gameplay/Props/AutomaticSlider.h"

#include <algorithm>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/BoundSignature.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Gameplay {

namespace {

constexpr float kMinDuration = 0.01f;

// Keeps 0 and 1 in place and slows the sweep near them: 0.25 gives 0.0625 × 2.5 = 0.15625.
float Smoothstep(float v) {
    return v * v * (3.0f - 2.0f * v);
}

} // namespace

ENGINE_DEFINE_TYPE(AutomaticSlider)

void AutomaticSlider::describe(engine::TypeBuilder<AutomaticSlider>& t) {
    t.field("duration", &AutomaticSlider::duration)
        .attach(engine::FieldCheck::range(kMinDuration, engine::FieldLimits::duration))
        .field("autoReverse", &AutomaticSlider::autoReverse)
        .field("smoothstep", &AutomaticSlider::smoothstep)
        .field("onValueChanged", &AutomaticSlider::onValueChanged)
        .attach(engine::BoundSignature(engine::BoundArgument::Float))
        .field("value", &AutomaticSlider::value)
        .property("Reversed", &AutomaticSlider::Reversed, &AutomaticSlider::SetReversed)
        .property("AutoReverse", &AutomaticSlider::AutoReverse, &AutomaticSlider::SetAutoReverse)
        .property("SmoothedValue", &AutomaticSlider::SmoothedValue);
}

float AutomaticSlider::SmoothedValue() const {
    return Smoothstep(value);
}

void AutomaticSlider::OnPhysicsStep() {
    // A duration set in code below the data's minimum is held at it rather than dividing by zero.
    const float delta = runtime().time().fixedDeltaTime() / std::max(duration, kMinDuration);
    if (reversed_) {
        StepBack(delta);
    } else {
        StepForward(delta);
    }
    onValueChanged.raise(engine::Value(smoothstep ? SmoothedValue() : value));
}

void AutomaticSlider::StepForward(float delta) {
    value += delta;
    if (value < 1.0f) {
        return;
    }
    // A step of 0.1 from 0.95 reaches 1.05 and bounces to 0.95. The max holds the value at 0 when
    // one step is longer than two whole sweeps.
    if (autoReverse) {
        // The overshoot bounces back.
        value = std::max(0.0f, 2.0f - value);
        reversed_ = true;
    } else {
        value = 1.0f;
        // The value stays at 1 and the direction is unchanged, so enabling it again with the same
        // settings raises the event once more and stops.
        setEnabled(false);
    }
}

void AutomaticSlider::StepBack(float delta) {
    value -= delta;
    if (value > 0.0f) {
        return;
    }
    // Mirror of StepForward: 0.05 less 0.1 is -0.05, which bounces to 0.05.
    if (autoReverse) {
        value = std::min(1.0f, -value);
        reversed_ = false;
    } else {
        value = 0.0f;
        setEnabled(false);
    }
}

} // namespace Gameplay
