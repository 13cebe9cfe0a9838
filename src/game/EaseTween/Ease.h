#pragma once

namespace EaseTween {

// Easing curves: map a normalised time k (0 at the start of a motion, 1 at its end) to a normalised
// progress. All arithmetic is single precision; inputs are not clamped unless a curve says so.
// The shapes the engine's tweens also have (linear, sine, quadratic, cubic, back, bounce) are the
// engine's curves (engine::EaseCurve), so a game ease and an engine tween of one shape agree to the bit.
struct Ease {
    static float Linear(float k);

    struct Quadratic {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    struct Cubic {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    struct Quartic {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    struct Quintic {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    struct Sinusoidal {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    // Base 1024 on the ease-in side, 2^(-10k) on the ease-out side.
    struct Exponential {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    // NaN wherever the square root's argument turns negative (e.g. In for |k| > 1).
    struct Circular {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    // Amplitude 1, period 0.4, phase offset 0.1. InOut is not pinned at 0 and 1.
    struct Elastic {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    // Overshoot 1.70158 for In and Out, 1.70158 * 1.525 for InOut.
    struct Back {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };

    struct Bounce {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        // The first bounce, then straight to the last one lowered by 0.1: jumps at 1/2.75, ends at 0.9.
        static float OutHammer(float k);
    };
};

} // namespace EaseTween
