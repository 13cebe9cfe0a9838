#include "engine/input/ScreenSpace.h"

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"

namespace {

// A 2x high-DPI window of 540x960 points: 1080x1920 pixels. Points have their origin at the top-left,
// pixels at the bottom-left; normalised units run -1..1 across the drawable.
TEST(ScreenSpace, ConvertsPointsPixelsAndNormalisedUnits) {
    const engine::ScreenSpace space({540, 960}, {1080, 1920});
    EXPECT_EQ(space.pixelsPerPoint(), glm::vec2(2, 2));
    struct Case {
        glm::vec2 points, pixels, normalised;
    };
    const Case cases[] = {
        // points        pixels          normalised
        {{0, 0}, {0, 1920}, {-1, 1}},     // top-left
        {{540, 960}, {1080, 0}, {1, -1}}, // bottom-right
        {{270, 480}, {540, 960}, {0, 0}}, // centre
        {{135, 720}, {270, 480}, {-0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(space.pointsToPixels(c.points), c.pixels);
        EXPECT_EQ(space.pixelsToPoints(c.pixels), c.points);
        EXPECT_EQ(space.pixelsToNormalised(c.pixels), c.normalised);
        EXPECT_EQ(space.normalisedToPixels(c.normalised), c.pixels);
    }
    // Touches come as fractions of the window, top-left origin.
    EXPECT_EQ(space.touchToPixels({0.25f, 0.25f}), glm::vec2(270, 1440));
    // A screen without size reads the centre rather than dividing by zero.
    EXPECT_EQ(engine::ScreenSpace({0, 0}, {0, 0}).pixelsToNormalised({5, 5}), glm::vec2(0, 0));
}

// Safe-area insets (left, top, right, bottom) become a rectangle from the bottom-left, and follow the
// screen when it changes size, as a notch does.
TEST(ScreenSpace, SafeAreaInsetsFollowTheScreen) {
    engine::Runtime rt;
    engine::Input input(rt);
    input.setScreenSize({1080, 1920});
    EXPECT_EQ(input.safeArea(), glm::vec4(0, 0, 1080, 1920));
    input.setSafeAreaInsets({10, 100, 20, 50});
    EXPECT_EQ(input.safeArea(), glm::vec4(10, 50, 1050, 1770));
    input.setScreenSpace(engine::ScreenSpace({400, 300}, {800, 600}));
    EXPECT_EQ(input.safeArea(), glm::vec4(10, 50, 770, 450));
    input.setSafeAreaInsets({900, 0, 0, 0}); // wider than the screen: empty, never negative
    EXPECT_EQ(input.safeArea(), glm::vec4(800, 0, 0, 600));
}

} // namespace
