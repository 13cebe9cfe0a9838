#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/loop/FrameSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputObserver.h"
#include "engine/input/ScreenSpace.h"

namespace engine {

class Runtime;

// Pointer (the mouse or the first touch, one and the same), keys and the screen. Platform events and
// injected input (tests, scripted runs) go through the same queue and take effect at the input phase
// of the next frame, so "pressed this frame" means the same thing for a finger and for a script.
// Pointer positions are drawable pixels with the origin at the bottom-left corner.
class Input : public FrameSystem {
public:
    explicit Input(Runtime& runtime);
    static Input& of(Runtime& runtime);

    void pointerDown(glm::vec2 pixels);
    void pointerMove(glm::vec2 pixels);
    void pointerUp();
    // Keys by name: a letter ("W"), a digit, or a key name ("Space", "Escape", "F1", ...).
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    // Queues an event as it was recorded (the position of a release included).
    void queue(const InputEvent& event);

    // The one observer of the input that takes effect (a recorder); null for none. Not owned.
    void setObserver(InputObserver* observer) { observer_ = observer; }

    bool pointerHeld() const { return held_; }
    bool pointerPressed() const { return pressed_; }
    bool pointerReleased() const { return released_; }
    glm::vec2 pointerPosition() const { return position_; }

    // A press that landed on the UI: claimed by the UI system until the pointer's release, so gameplay
    // that reads the pointer ignores that press, its drag and its release (the claim ends with the frame
    // of the release).
    void claimPointer() { claimed_ = true; }
    bool pointerClaimed() const { return claimed_; }

    bool keyHeld(std::string_view key) const;
    bool keyPressed(std::string_view key) const;

    // Pixels to normalised units: -1 at the left and bottom edges, +1 at the right and top edges. Screen
    // units change only through the screen space (ScreenSpace). A screen axis without size reads 0.
    glm::vec2 toNormalised(glm::vec2 pixels) const { return space_.pixelsToNormalised(pixels); }
    glm::vec2 pointerNormalised() const { return toNormalised(position_); }

    // The window's points and drawable pixels, set by the platform when the window opens or resizes.
    const ScreenSpace& screenSpace() const { return space_; }
    void setScreenSpace(const ScreenSpace& space);
    // Drawable size in pixels, and the safe area (x, y, width, height) inside it.
    glm::vec2 screenSize() const { return space_.drawablePixels(); }
    // A screen whose points are its pixels.
    void setScreenSize(glm::vec2 pixels) { setScreenSpace(ScreenSpace::ofPixels(pixels)); }
    glm::vec4 safeArea() const { return safeArea_; }
    // A fixed rectangle; a later change of screen size replaces it with the insets' rectangle.
    void setSafeArea(glm::vec4 rect) { safeArea_ = rect; }
    // Insets in pixels from each edge (left, top, right, bottom), kept across changes of screen size,
    // as a phone's notch and rounded corners are. Zero insets: the whole screen.
    void setSafeAreaInsets(glm::vec4 insets);
    glm::vec4 safeAreaInsets() const { return safeInsets_; }

    FramePhases phases() const override { return {FramePhase::Input}; }
    void onPhase(FramePhase phase) override;

private:
    static std::string normalise(std::string_view key);
    void apply(const InputEvent& e);

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> applying_;
    InputObserver* observer_ = nullptr;
    std::vector<std::string> keysHeld_;
    std::vector<std::string> keysPressed_;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool claimed_ = false;
    glm::vec2 position_{0.0f};
    ScreenSpace space_;
    glm::vec4 safeInsets_{0.0f};
    glm::vec4 safeArea_{0.0f, 0.0f, 1080.0f, 1920.0f};
};

} // namespace engine
