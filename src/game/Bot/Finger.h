#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Input;
} // namespace engine

namespace Bot {

// A finger on the touch screen, played through the input queue: presses, moves and lifts take effect at
// the next frame's input phase, exactly as a person's would. It stays on the screen: a move is limited
// to the horizontal room left before a side edge (less a margin).
class Finger {
public:
    // `edgeMargin`: the fraction of the screen width kept clear at each side (read at every move).
    Finger(engine::Input& input, const float& edgeMargin);

    bool down() const { return down_; }
    glm::vec2 position() const { return position_; }

    void press(glm::vec2 pixels);
    void lift();
    // Moves sideways by up to `pixels` (negative: left); returns the part that fitted on the screen.
    float slide(float pixels);
    // The pixels the finger can still slide in the direction of `sign` (+1 right, -1 left).
    float room(float sign) const;

    // Drawable screen size in pixels.
    glm::vec2 screen() const;

private:
    engine::Input& input_;
    const float& edgeMargin_;
    bool down_ = false;
    glm::vec2 position_{0.0f};
};

} // namespace Bot
