#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Input;
} // namespace engine

namespace Bot {

// A finger on the touch screen, played through the input queue: presses, moves and lifts take effect at
// the next frame's input phase, exactly as a person's would. It moves in strokes: a stroke spans the
// screen between the side margins, and each pixel of it moves the pointer by the stroke's gain (1: the
// pointer follows the stroke; 0.1: a whole stroke moves the pointer a tenth of that), so a steering that
// reacts strongly to a drag is played in short strokes. The pointer never leaves the screen.
class Finger {
public:
    // `edgeMargin`: the fraction of the screen width kept clear at each side (read at every move).
    Finger(engine::Input& input, const float& edgeMargin);

    bool down() const { return down_; }
    glm::vec2 position() const { return position_; }

    // Pointer pixels per stroke pixel, in (0, 1]; it applies to the slides that follow.
    void setStrokeGain(float gain);
    float strokeGain() const { return strokeGain_; }

    // Presses at `pixels`, which starts a stroke there.
    void press(glm::vec2 pixels);
    void lift();
    // Moves the stroke sideways by up to `strokePixels` (negative: left); returns the part that fitted.
    float slide(float strokePixels);
    // The stroke pixels the finger can still slide in the direction of `sign` (+1 right, -1 left).
    float room(float sign) const;

    // Drawable screen size in pixels.
    glm::vec2 screen() const;

private:
    engine::Input& input_;
    const float& edgeMargin_;
    bool down_ = false;
    glm::vec2 position_{0.0f};
    float strokeX_ = 0.0f;
    float strokeGain_ = 1.0f;
};

} // namespace Bot
