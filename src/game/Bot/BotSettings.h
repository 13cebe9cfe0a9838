#pragma once

namespace Bot {

// Every tuning value of the autoplay bot in one place (docs/bot.md explains each). Distances are metres,
// times seconds, angles degrees.
struct BotSettings {
    // ---- throwing ----
    // Release when the nearest enemy is horizontally within this distance of the sphere...
    float throwRange = 18.0f;
    // ...and within this angle of the way the character faces (the bomb flies along its facing).
    float throwCone = 12.0f;
    // Extra wait after the agent's own throw cooldown before the next release, so a release never
    // lands a frame early and is refused.
    float throwCooldownMargin = 0.05f;
    // While the throw cools down, the bot rolls away from every gunman whose attack distance plus this
    // it is inside, and turns back to its target once it can throw again.
    float retreatMargin = 3.0f;

    // ---- edges and walls ----
    // A heading is tried by predicting the sphere's path toward it: the finger turns the agent's
    // heading at the rate its grips allow and the velocity follows within the sphere's acceleration,
    // in steps of probeStep, for at most probeMaxTime, until the sphere rolls the new way; then the path
    // goes on probeMargin further along the heading, and from there the sphere must be able to turn
    // back (to either side) on the ground. The ground is checked every probeSpacing of path.
    float probeStep = 0.05f;
    float probeMaxTime = 3.0f;
    float probeMargin = 1.0f;
    float probeSpacing = 1.0f;
    // Each ray of a path is cast this far ahead of the predicted centre, to keep clear of edges.
    float edgeClearance = 0.6f;
    // Ground this far below the sphere's lowest point still counts as ground (a step down, a slope).
    float probeDrop = 2.5f;
    // Rays start this high above the predicted point, so a step up is seen as ground, not as a hole.
    float probeRise = 2.0f;
    // A wall (static, steeper than 60 degrees) closer than this along a heading makes the heading unsafe.
    float wallDistance = 1.5f;
    // When the way toward the target is unsafe, headings this far apart are tried, up to this many on
    // each side.
    float avoidStep = 15.0f;
    int avoidSteps = 12;

    // ---- the finger ----
    // Degrees one stroke of the finger (a slide between the side margins) turns the agent at most. With a
    // steering that turns further than this for such a slide, the finger plays short strokes and grips
    // again between them, so the heading is eased round rather than swung at every new plan.
    float strokeTurn = 8.0f;
    // Fraction of the screen width the finger keeps from each side edge.
    float fingerMargin = 0.08f;
    // The length of a stroke in screen units (the width spans 2): the width between the margins.
    float strokeUnits() const { return 2.0f * (1.0f - 2.0f * fingerMargin); }
    // Height of every press, as a fraction of the screen height from the bottom (clear of the HUD).
    float fingerHeight = 0.35f;
    // Frames the finger stays up after a lift before it presses again.
    int repressFrames = 1;
    // Frames in the start menu before the start panel is tapped (the UI has been laid out by then).
    int startTapDelayFrames = 3;

    // ---- getting unstuck ----
    // Held, but moving slower than this for this long: lift and press again (a tutorial zone waits
    // for a release; a wall corner lets a new heading take over).
    float stuckSpeed = 0.5f;
    float stuckTime = 1.0f;
};

} // namespace Bot
