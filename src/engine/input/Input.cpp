/*
 * Collects pointer and key events in a queue and turns them into held, pressed and released state
 * at the input phase. The pointer and key calls only append to the queue; onPhase drains it in
 * order through apply, which is where the held and pressed state changes. Queries made between two
 * input phases therefore read the outcome of the last one, not of events still waiting.
 */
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

// Only a one-character name is upper-cased, so "w" and "W" are the same key while "space" and
// "Space" stay different.
std::string Input::normalise(std::string_view key) {
    std::string out(key);
    if (out.size() == 1) {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

void Input::pointerDown(glm::vec2 pixels) {
    queue_.push_back({InputEventKind::PointerDown, pixels, {}});
}
void Input::pointerMove(glm::vec2 pixels) {
    queue_.push_back({InputEventKind::PointerMove, pixels, {}});
}
void Input::pointerUp() {
    // Takes the last applied position, so a move still in the queue does not show here. apply
    // ignores a release's position, and the pointer stays where that move puts it.
    queue_.push_back({InputEventKind::PointerUp, position_, {}});
}
void Input::keyDown(std::string_view key) {
    queue_.push_back({InputEventKind::KeyDown, {}, normalise(key)});
}
void Input::keyUp(std::string_view key) {
    queue_.push_back({InputEventKind::KeyUp, {}, normalise(key)});
}
void Input::queue(const InputEvent& event) {
    queue_.push_back(event);
    if (!queue_.back().key.empty()) {
        queue_.back().key = normalise(queue_.back().key);
    }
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
    // After the swap, events queued while this loop runs land in the other vector and wait for the
    // next frame, so they cannot invalidate the iteration. Both vectors keep their capacity.
    applying_.swap(queue_);
    if (observer_) {
        observer_->onInputFrame();
    }
    for (const InputEvent& e : applying_) {
        if (observer_) {
            observer_->onInputEvent(e);
        }
        apply(e);
    }
    applying_.clear();
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEventKind::PointerDown:
        // A finger and a mouse never produce a second press while one is held.
        if (!held_) {
            // A press and release drained in one frame leave pressed_ and released_ true with
            // held_ false, so a quick tap is not lost.
            pressed_ = true;
        }
        held_ = true;
        position_ = e.position;
        break;
    case InputEventKind::PointerMove:
        position_ = e.position;
        break;
    case InputEventKind::PointerUp:
        if (held_) {
            released_ = true;
        }
        held_ = false;
        break;
    case InputEventKind::KeyDown:
        // Repeated key-downs of a held key change nothing, so keyPressed holds only for the frame
        // of the first one.
        if (!keyHeld(e.key)) {
            keysHeld_.push_back(e.key);
            keysPressed_.push_back(e.key);
        }
        break;
    case InputEventKind::KeyUp:
        std::erase(keysHeld_, e.key);
        break;
    }
}

} // namespace engine
