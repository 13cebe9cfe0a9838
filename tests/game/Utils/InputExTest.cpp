#include "game/Utils/InputEx.h"

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"
#include "support/GameRuntime.h"

namespace {

using Utils::InputEx;

void expectDirection(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

// A 200 x 100 pixel screen: 1 normalised unit is 100 pixels across and 50 pixels up.
class UtilsInputEx : public ::testing::Test {
protected:
    void SetUp() override {
        input.setScreenSize({200.0f, 100.0f});
        InputEx::ResetPos(); // the reference is static; start every test from a known one
    }
    void frame() { rt.step(1.0 / 60); }

    testing_support::GameRuntime rt;
    engine::Input& input = engine::Input::of(rt);
};

TEST_F(UtilsInputEx, MousePosSpansMinusOneToOne) {
    struct Case {
        glm::vec2 pixels;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}},   {{200.0f, 100.0f}, {1.0f, 1.0f, 0.0f}},
        {{100.0f, 50.0f}, {0.0f, 0.0f, 0.0f}},  {{0.0f, 100.0f}, {-1.0f, 1.0f, 0.0f}},
        {{150.0f, 25.0f}, {0.5f, -0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.x << ", " << c.pixels.y);
        input.pointerMove(c.pixels);
        frame();
        expectDirection(InputEx::GetMousePos(), c.expected);
    }

    // A screen without size yet reads as the centre rather than NaN.
    input.setScreenSize({0.0f, 0.0f});
    expectDirection(InputEx::GetMousePos(), {0.0f, 0.0f, 0.0f});
}

TEST_F(UtilsInputEx, DeltaIsZeroOnThePressFrameThenFollowsThePointer) {
    input.pointerMove({20.0f, 20.0f}); // hovering away from the reference, unread
    frame();
    input.pointerDown({150.0f, 50.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {0.0f, 0.0f, 0.0f});

    input.pointerMove({170.0f, 60.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {0.2f, 0.2f, 0.0f});
    // The reference is shared: whoever reads second in a frame sees no movement.
    expectDirection(InputEx::GetDelta(), {0.0f, 0.0f, 0.0f});

    frame(); // held still
    expectDirection(InputEx::GetDelta(), {0.0f, 0.0f, 0.0f});

    input.pointerMove({120.0f, 35.0f});
    frame();
    frame(); // movement is kept until read, not lost with the frame
    expectDirection(InputEx::GetDelta(), {-0.5f, -0.5f, 0.0f});
}

TEST_F(UtilsInputEx, ANewPressDoesNotJumpFromTheLastTouch) {
    input.pointerDown({20.0f, 10.0f});
    frame();
    InputEx::GetDelta();
    input.pointerUp();
    frame();

    input.pointerDown({180.0f, 90.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {0.0f, 0.0f, 0.0f});
    input.pointerMove({160.0f, 90.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {-0.2f, 0.0f, 0.0f});
}

TEST_F(UtilsInputEx, WithoutAPressDeltaCountsFromResetPos) {
    // SetUp took the reference at pixel (0, 0), the corner (-1, -1).
    input.pointerMove({100.0f, 50.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {1.0f, 1.0f, 0.0f});

    input.pointerMove({200.0f, 100.0f});
    frame();
    InputEx::ResetPos();
    expectDirection(InputEx::GetDelta(), {0.0f, 0.0f, 0.0f});
}

TEST_F(UtilsInputEx, APressTheUiClaimedMovesNothing) {
    input.pointerDown({100.0f, 50.0f});
    frame();
    input.claimPointer(); // what the UI does with a press on one of its elements
    input.pointerMove({150.0f, 50.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {0.0f, 0.0f, 0.0f});
    input.pointerUp();
    frame();

    // The next press is gameplay's again, and starts from its own press point.
    input.pointerDown({150.0f, 50.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {0.0f, 0.0f, 0.0f});
    input.pointerMove({200.0f, 50.0f});
    frame();
    expectDirection(InputEx::GetDelta(), {0.5f, 0.0f, 0.0f});
}

} // namespace
