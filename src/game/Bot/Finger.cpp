#include "game/Bot/Finger.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace Bot {

Finger::Finger(engine::Input& input, const float& edgeMargin) : input_(input), edgeMargin_(edgeMargin) {}

glm::vec2 Finger::screen() const {
    return input_.screenSize();
}

void Finger::press(glm::vec2 pixels) {
    position_ = pixels;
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
    const float left = position_.x - margin;
    const float right = width - margin - position_.x;
    return std::max(0.0f, sign > 0.0f ? right : left);
}

float Finger::slide(float pixels) {
    if (!down_ || pixels == 0.0f) {
        return 0.0f;
    }
    const float fitted = std::clamp(pixels, -room(-1.0f), room(1.0f));
    if (fitted != 0.0f) {
        position_.x += fitted;
        input_.pointerMove(position_);
    }
    return fitted;
}

} // namespace Bot
