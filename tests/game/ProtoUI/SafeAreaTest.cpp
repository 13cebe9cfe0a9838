/*
 * Checks that SafeArea turns the input's safe rectangle into anchors, as fractions of the screen
 * size. The fixture sets screen and safe area before any panel exists, and a panel's anchors are
 * read after a step, since the component applies them during the frame.
 */
#include "game/ProtoUI/SafeArea.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/input/Input.h"
#include "support/GameRuntime.h"

namespace {

class SafeAreaTest : public ::testing::Test {
protected:
    // The rectangle is x, y, width, height. Horizontally that gives 40 / 1000 = 0.04 to (40 + 920)
    // / 1000 = 0.96, vertically 100 / 2000 = 0.05 to 1900 / 2000 = 0.95.
    SafeAreaTest() {
        input().setScreenSize({1000.0f, 2000.0f});
        input().setSafeArea({40.0f, 100.0f, 920.0f, 1800.0f});
    }
    engine::UiRect& panel(bool ignoreHorizontal, bool ignoreVertical) {
        engine::SceneObject* object = rt().createObject("Panel");
        auto* rect = object->addComponent<engine::UiRect>();
        auto* area = object->addComponent<SafeArea>();
        area->ignoreHorizontal = ignoreHorizontal;
        area->ignoreVertical = ignoreVertical;
        return *rect;
    }
    engine::Input& input() { return engine::Input::of(rt()); }
    engine::Runtime& rt() { return *runtime; }

    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
};

TEST_F(SafeAreaTest, AnchorsFollowTheSafeAreaExceptWhereIgnored) {
    struct Case {
        bool ignoreHorizontal, ignoreVertical;
        glm::vec2 min, max;
    };
    // An ignored axis spans the whole screen, 0 to 1, and leaves the other axis as it was.
    const Case cases[] = {
        {false, false, {0.04f, 0.05f}, {0.96f, 0.95f}},
        {true, false, {0.0f, 0.05f}, {1.0f, 0.95f}},
        {false, true, {0.04f, 0.0f}, {0.96f, 1.0f}},
        {true, true, {0.0f, 0.0f}, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        engine::UiRect& rect = panel(c.ignoreHorizontal, c.ignoreVertical);
        rt().step(0.02);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(rect.anchorMin[axis], c.min[axis], 1e-6f) << c.ignoreHorizontal << c.ignoreVertical;
            EXPECT_NEAR(rect.anchorMax[axis], c.max[axis], 1e-6f) << c.ignoreHorizontal << c.ignoreVertical;
        }
    }
}

TEST_F(SafeAreaTest, ChangesOfSafeAreaOrScreenAreAppliedOnTheNextFrame) {
    engine::UiRect& rect = panel(false, false);
    rt().step(0.02);
    // Left alone, the anchors stay as set until something they depend on changes.
    rect.anchorMin = {0.5f, 0.5f};
    rt().step(0.02);
    EXPECT_EQ(rect.anchorMin, glm::vec2(0.5f, 0.5f));

    // The new vertical range is 200 / 2000 = 0.1 to 1800 / 2000 = 0.9.
    input().setSafeArea({0.0f, 200.0f, 1000.0f, 1600.0f});
    rt().step(0.02);
    EXPECT_NEAR(rect.anchorMin.y, 0.1f, 1e-6f);
    EXPECT_NEAR(rect.anchorMax.y, 0.9f, 1e-6f);

    // Setting the screen size also resets the safe area: had the old rectangle been kept, the
    // upper anchors would be 1000 / 2000 = 0.5 and 1800 / 1000 = 1.8.
    input().setScreenSize({2000.0f, 1000.0f}); // turned: the insets' rectangle, the whole screen
    rt().step(0.02);
    EXPECT_EQ(rect.anchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect.anchorMax, glm::vec2(1.0f, 1.0f));
}

TEST_F(SafeAreaTest, WithoutARectangleTheObjectIsDestroyed) {
    engine::LogCapture log;
    engine::SceneObject* object = rt().createObject("Loose");
    object->addComponent<SafeArea>();
    // The handle turns false once its object is gone, which a raw pointer could not tell.
    engine::Handle<engine::SceneObject> handle(object);
    rt().step(0.02);
    EXPECT_TRUE(log.contains("'Loose' has no rectangle transform")) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(handle);
}

} // namespace
