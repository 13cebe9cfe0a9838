#pragma once

namespace engine {

// The ceilings that field checks put on numbers data sets, one per kind of number: what a real level
// needs, with generous room. A value past its ceiling is a typo or a hostile file, and it would overflow
// the arithmetic it feeds (a sphere of radius 3e38 has no finite volume, a rate of 1e30 particles a
// second no whole count). docs/decisions.md "Field limits" gives the reasons for each.
class FieldLimits {
public:
    // Metres: sizes, radii, heights, extents, distances and offsets of components.
    static constexpr double length = 1e4;
    // Metres from the parent: an object's position in a scene or template.
    static constexpr double position = 1e5;
    // An object's scale, on each axis, either sign.
    static constexpr double scale = 1e4;
    // Degrees: an object's rotation, a hundred turns either way.
    static constexpr double turn = 36000;
    static constexpr double mass = 1e6;         // kilograms
    static constexpr double speed = 1e4;        // metres (or degrees) per second
    static constexpr double acceleration = 1e4; // metres per second per second
    // Seconds: durations, delays and lifetimes; a float clock still tells milliseconds apart there.
    static constexpr double duration = 1e4;
    // Multipliers, intensities and damping rates.
    static constexpr double factor = 1e3;
    // How many of a thing a component makes or keeps (particles, points, items), and how many it
    // emits per second.
    static constexpr double count = 1e5;
    // Values of no fixed unit that a component compares, blends or maps: an animator's parameters and
    // their thresholds, a slider's range.
    static constexpr double parameter = 1e6;
    // Passes of a solver in one step.
    static constexpr double iterations = 1e3;
    // Screen units: rectangle sizes, spacing, font sizes, reference resolutions, and per second for UI
    // speeds. Nothing is allocated per unit (shadow maps and cube maps have ranges of their own).
    static constexpr double pixels = 1e5;
};

} // namespace engine
