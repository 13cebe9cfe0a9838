/*
 * Steps the three tutorial screens by hand and compares the path of their moving target with the
 * expected curve. Each test builds its screen with screen<T>(), which also sets the fixture's
 * target, then samples at() after every step and reads the runtime's clock through time().
 * Positions are local to the screen, relative to where the target was placed.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/ProtoUI/ScreenTutorialSlide.h"
#include "game/ProtoUI/ScreenTutorialSwerve.h"
#include "game/ProtoUI/ScreenTutorialSwipe.h"
#include "support/GameRuntime.h"

namespace {

using namespace OstrelProtoUI::Core;

// A tutorial screen with a caption and a moving target (a rectangle placed at `at`).
class TutorialScreensTest : public ::testing::Test {
protected:
    // The target gets its position before the first step, because the screens move it around the
    // place where they find it.
    template <class T> T& screen(glm::vec3 at) {
        engine::SceneObject* object = rt().createObject("Tutorial");
        object->addComponent<engine::UiRect>();
        auto* tutorial = object->addComponent<T>();
        engine::SceneObject* caption = rt().createObject("Caption");
        caption->transform().setParent(&object->transform());
        caption->addComponent<engine::UiRect>();
        tutorial->tutorialText = caption->addComponent<engine::UiText>();
        target = rt().createObject("Finger");
        target->transform().setParent(&object->transform());
        target->addComponent<engine::UiRect>();
        target->transform().setLocalPosition(at);
        tutorial->target = target;
        return *tutorial;
    }
    glm::vec3 at() const { return target->transform().localPosition(); }
    float time() { return rt().time().time(); }
    engine::Runtime& rt() { return *runtime; }

    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
    engine::SceneObject* target = nullptr;
};

TEST_F(TutorialScreensTest, SlideSwingsAlongItsAxisAroundTheStart) {
    auto& slide = screen<ScreenTutorialSlide>({10.0f, 20.0f, 0.0f});
    slide.axis = {0.0f, 1.0f, 0.0f};
    // Forty steps make 1.2 s, and sin(3t) returns to zero at about 1.05 s, so the target is
    // followed up, back and past the start to the other side.
    for (int i = 0; i < 40; ++i) {
        rt().step(0.03);
        const float expected = 20.0f + std::sin(time() * 3.0f) * 100.0f;
        ASSERT_NEAR(at().y, expected, 1e-3f) << time();
        // The axis is vertical, so x must stay exactly as placed.
        ASSERT_EQ(at().x, 10.0f);
    }
    EXPECT_EQ(slide.tutorialText->text(), "Slide to MOVE");
}

TEST_F(TutorialScreensTest, SwerveDrawsAFigureEightReachingTwiceTheRadius) {
    auto& swerve = screen<ScreenTutorialSwerve>({30.0f, -40.0f, 0.0f});
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // One full figure takes 2π seconds, about 6.28; the extra 0.1 s makes sure that the loop
    // closes.
    while (time() < 2.0f * 3.14159265f + 0.1f) {
        rt().step(0.005);
        const glm::vec3 p = at() - glm::vec3(30.0f, -40.0f, 0.0f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        // Crossing the middle, it passes through the start point.
        if (std::abs(p.x) < 1.0f) {
            // A lemniscate crosses its middle at 45 degrees, so where x is within 1 of the centre,
            // y is about as small.
            EXPECT_NEAR(p.y, 0.0f, 2.0f) << time();
        }
    }
    EXPECT_NEAR(maxX, 200.0f, 0.1f);
    EXPECT_NEAR(minX, -200.0f, 0.1f);
    // With a half width of 200 the greatest height is 200 / (2√2), about 70.7, which is the same
    // as 100 / √2.
    EXPECT_NEAR(maxY, 100.0f / std::sqrt(2.0f), 1.0f) << "lobes as high as the lemniscate's";
    EXPECT_EQ(swerve.tutorialText->text(), "Slide to MOVE");
}

// Defaults: a 0.5 s swipe over 100 units centred on the placed position, a 1 s rest at the end, again.
TEST_F(TutorialScreensTest, SwipeRepeatsEveryOneAndAHalfSeconds) {
    auto& swipe = screen<ScreenTutorialSwipe>({0.0f, 300.0f, 0.0f});
    const double dt = 0.04;
    // The first step comes before the sampling so that the earlier position is already one set by
    // the swipe.
    rt().step(dt);
    EXPECT_EQ(swipe.tutorialText->text(), "Swipe to MOVE");

    std::vector<float> restarts;
    float previous = at().x;
    float furthest = -1e9f;
    while (time() < 5.0f) {
        rt().step(dt);
        const float x = at().x;
        ASSERT_GE(x, -50.0f - 1e-3f);
        ASSERT_LE(x, 50.0f + 1e-3f);
        ASSERT_EQ(at().y, 300.0f);
        // Within a swipe x grows and during the rest it stands still, so a drop of more than 1
        // marks a new swipe.
        if (x < previous - 1.0f) {
            restarts.push_back(time());
        }
        furthest = std::max(furthest, x);
        previous = x;
    }
    EXPECT_GT(furthest, 49.0f) << "the swipe reaches its end";
    // Restarts fall due near 1.5, 3 and 4.5 s, so three fit into the 5 s.
    ASSERT_GE(restarts.size(), 3u);
    for (size_t i = 1; i < restarts.size(); ++i) {
        // A restart is seen on the first frame after it is due, so a gap can exceed 1.5 s by up to
        // one step of 0.04 s.
        EXPECT_GE(restarts[i] - restarts[i - 1], 1.5f - 1e-4f) << i;
        EXPECT_LE(restarts[i] - restarts[i - 1], 1.5f + dt + 1e-4f) << i;
    }
}

} // namespace
