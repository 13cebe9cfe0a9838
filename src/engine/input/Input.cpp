#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/loop/Runtime.h"

namespace engine {

Input::Input(Runtime&) {
    queue_.reserve(32);
    applying_.reserve(32);
}

Input& Input::of(Runtime& runtime) {
    return runtime.system<Input>();
}

std::string Input::normalise(std::string_view key) {
    std::string out(key);
    if (out.size() == 1) {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

void Input::pointerDown(glm::vec2 pixels) {
    queue_.push_back({EventKind::Down, pixels, {}});
}
void Input::pointerMove(glm::vec2 pixels) {
    queue_.push_back({EventKind::Move, pixels, {}});
}
void Input::pointerUp() {
    queue_.push_back({EventKind::Up, position_, {}});
}
void Input::keyDown(std::string_view key) {
    queue_.push_back({EventKind::KeyDown, {}, normalise(key)});
}
void Input::keyUp(std::string_view key) {
    queue_.push_back({EventKind::KeyUp, {}, normalise(key)});
}

bool Input::keyHeld(std::string_view key) const {
    std::string k = normalise(key);
    return std::find(keysHeld_.begin(), keysHeld_.end(), k) != keysHeld_.end();
}

bool Input::keyPressed(std::string_view key) const {
    std::string k = normalise(key);
    return std::find(keysPressed_.begin(), keysPressed_.end(), k) != keysPressed_.end();
}

void Input::setScreenSpace(const ScreenSpace& space) {
    space_ = space;
    safeArea_ = space_.safeAreaFromInsets(safeInsets_);
}

void Input::setSafeAreaInsets(glm::vec4 insets) {
    safeInsets_ = insets;
    safeArea_ = space_.safeAreaFromInsets(safeInsets_);
}

void Input::onPhase(FramePhase phase) {
    if (phase != FramePhase::Input) {
        return;
    }
    // A claim lasts through the frame of its release.
    if (!held_) {
        claimed_ = false;
    }
    pressed_ = false;
    released_ = false;
    keysPressed_.clear();
    applying_.swap(queue_);
    for (const Event& e : applying_) {
        switch (e.kind) {
        case EventKind::Down:
            // A finger and a mouse never produce a second press while one is held.
            if (!held_) {
                pressed_ = true;
            }
            held_ = true;
            position_ = e.position;
            break;
        case EventKind::Move:
            position_ = e.position;
            break;
        case EventKind::Up:
            if (held_) {
                released_ = true;
            }
            held_ = false;
            break;
        case EventKind::KeyDown:
            if (!keyHeld(e.key)) {
                keysHeld_.push_back(e.key);
                keysPressed_.push_back(e.key);
            }
            break;
        case EventKind::KeyUp:
            std::erase(keysHeld_, e.key);
            break;
        }
    }
    applying_.clear();
}

} // namespace engine
