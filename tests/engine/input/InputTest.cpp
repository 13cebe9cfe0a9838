#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"
#include "support/RuntimeWith.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    testing_support::RuntimeWith<engine::Input> rt;
    engine::Input& input = engine::Input::of(rt);
    void frame() { rt.step(1.0 / 60); }
};

TEST_F(InputTest, InjectedPointerTakesEffectAtTheNextFrame) {
    input.pointerDown({100, 200});
    EXPECT_FALSE(input.pointerHeld()); // queued, not yet applied
    frame();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 200));

    input.pointerMove({150, 220});
    frame();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FALSE(input.pointerPressed()); // pressed lasts one frame
    EXPECT_EQ(input.pointerPosition(), glm::vec2(150, 220));

    input.pointerUp();
    frame();
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(150, 220)); // lifting keeps the last position
    frame();
    EXPECT_FALSE(input.pointerReleased());
}

TEST_F(InputTest, NoDuplicatePressesAndATapWithinOneFrame) {
    // A mouse standing in for a finger may report a second down while held: no second press.
    input.pointerDown({1, 1});
    frame();
    input.pointerDown({2, 2});
    frame();
    EXPECT_FALSE(input.pointerPressed());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(2, 2));
    input.pointerUp();
    frame();

    // Down and up inside one frame: both edges are seen, the pointer ends up not held.
    input.pointerDown({5, 5});
    input.pointerUp();
    frame();
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_FALSE(input.pointerHeld());

    // A stray up with nothing held is no release.
    input.pointerUp();
    frame();
    EXPECT_FALSE(input.pointerReleased());
}

TEST_F(InputTest, KeysByNameArePressedOnceAndHeldUntilUp) {
    input.keyDown("w");
    frame();
    EXPECT_TRUE(input.keyPressed("W")); // letters ignore case
    EXPECT_TRUE(input.keyHeld("w"));
    input.keyDown("W"); // auto-repeat is not a new press
    frame();
    EXPECT_FALSE(input.keyPressed("W"));
    EXPECT_TRUE(input.keyHeld("W"));
    input.keyUp("W");
    input.keyDown("Escape");
    frame();
    EXPECT_FALSE(input.keyHeld("W"));
    EXPECT_TRUE(input.keyPressed("Escape"));
    EXPECT_FALSE(input.keyPressed("escape")); // names are exact
}

TEST_F(InputTest, NormalisedUnitsSpanTheScreen) {
    input.setScreenSize({1000, 500});
    // pixels, normalised
    const struct {
        glm::vec2 pixels, normalised;
    } cases[] = {
        {{0, 0}, {-1, -1}},
        {{1000, 500}, {1, 1}},
        {{500, 250}, {0, 0}},
        {{750, 125}, {0.5f, -0.5f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(input.toNormalised(c.pixels), c.normalised);
    }
    EXPECT_EQ(input.safeArea(), glm::vec4(0, 0, 1000, 500));
    input.setScreenSize({0, 500});
    EXPECT_EQ(input.toNormalised({10, 500}), glm::vec2(0, 1));
}

} // namespace
