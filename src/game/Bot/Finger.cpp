/*
 * Plays one touch as two horizontal places: the stroke, which uses up the room between the side
 * margins, and the pointer, which moves by a scaled share of each slide.
 */
#include "game/Bot/Finger.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace Bot {

Finger::Finger(engine::Input& input, const float& edgeMargin) : input_(input), edgeMargin_(edgeMargin) {}

glm::vec2 Finger::screen() const {
    return input_.screenSize();
}

void Finger::setStrokeGain(float gain) {
    strokeGain_ = std::clamp(gain, 1e-4f, 1.0f);
}

void Finger::press(glm::vec2 pixels) {
    position_ = pixels;
    strokeX_ = pixels.x;
    down_ = true;
    input_.pointerDown(pixels);
}

void Finger::lift() {
    if (down_) {
        input_.pointerUp();
    }
    down_ = false;
}

float Finger::room(float sign) const {
    const float width = screen().x;
    const float margin = width * edgeMargin_;
    const float left = strokeX_ - margin;
    const float right = width - margin - strokeX_;
    return std::max(0.0f, sign > 0.0f ? right : left);
}

float Finger::slide(float strokePixels) {
    if (!down_ || strokePixels == 0.0f) {
        return 0.0f;
    }
    // On a screen 1000 pixels wide with margin 0.08 and the stroke at 900, a slide of 50 fits only
    // 20 (1000 - 80 - 900); at gain 0.1 the pointer then moves 2.
    const float fitted = std::clamp(strokePixels, -room(-1.0f), room(1.0f));
    if (fitted != 0.0f) {
        strokeX_ += fitted;
        position_.x = std::clamp(position_.x + fitted * strokeGain_, 0.0f, screen().x);
        input_.pointerMove(position_);
    }
    return fitted;
}

} // namespace Bot
