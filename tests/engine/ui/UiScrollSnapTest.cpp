#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/ui/UiScreenFixture.h"
#include "engine/ui/UiScrollSnap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A viewport 1000 pixels wide (x 40..1040) with three pages in its content.
class UiScrollSnapTest : public uitest::UiScreenFixture {
protected:
    UiScrollSnapTest() {
        engine::SceneObject* screen = canvas("UI");
        engine::SceneObject* viewport = element(*screen, "Viewport", {40.0f, 500.0f, 1000.0f, 600.0f}, false);
        list = viewport->addComponent<engine::UiScrollSnap>();
        engine::SceneObject* content = element(*viewport, "Content", {0.0f, 0.0f, 1000.0f, 600.0f}, false);
        list->content = content->getComponent<engine::UiRect>();
        for (const char* name : {"Page0", "Page1", "Page2"}) {
            pages.push_back(element(*content, name, {0.0f, 0.0f, 300.0f, 300.0f}));
        }
        connection = list->pageChanged.connect([this](int32_t p) { changes.push_back(p); });
        frames(2); // placed, then laid out
    }

    // Drags by `dx` pixels in even steps, one a frame, from the middle of the viewport.
    void drag(float dx, int steps) {
        glm::vec2 at{540.0f, 800.0f};
        press(at);
        for (int i = 0; i < steps; ++i) {
            at.x += dx / static_cast<float>(steps);
            moveTo(at);
        }
    }
    void settle() { frames(120); }
    std::vector<int32_t> taken() { return std::exchange(changes, {}); }

    engine::UiScrollSnap* list = nullptr;
    std::vector<engine::SceneObject*> pages;
    std::vector<int32_t> changes;
    engine::Connection connection;
};

TEST_F(UiScrollSnapTest, PagesLieSideBySideAsWideAsTheViewport) {
    EXPECT_EQ(list->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* rect = pages[i]->getComponent<engine::UiRect>();
        EXPECT_FLOAT_EQ(rect->width(), 1000.0f);
        EXPECT_FLOAT_EQ(rect->height(), 600.0f);
        EXPECT_NEAR(engine::UiSystem::screenCenter(*pages[i]).x, 540.0f + 1000.0f * i, 0.01f);
    }
    list->goToPage(1, true);
    frames(2);
    EXPECT_NEAR(engine::UiSystem::screenCenter(*pages[1]).x, 540.0f, 0.01f)
        << "the content moved a page left";
}

TEST_F(UiScrollSnapTest, ASlowReleaseSnapsToTheNearestPage) {
    // pixels dragged (negative: toward later pages), page then, pages raised
    struct Case {
        float dx;
        int32_t page;
        std::vector<int32_t> raised;
    };
    const Case cases[] = {
        {-400.0f, 0, {}},                    // under half a page: back
        {-600.0f, 1, {1}},                   // over half: on
        {-600.0f, 2, {2}}, {-600.0f, 2, {}}, // the last page does not move further
        {1400.0f, 1, {1}},                   // 1.4 pages back from page 2: 0.6, nearest 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        drag(c.dx, 20);
        frames(30); // held still: no speed left
        release();
        settle();
        EXPECT_EQ(list->currentPage(), c.page);
        EXPECT_FLOAT_EQ(list->scrollPosition(), static_cast<float>(c.page));
        EXPECT_EQ(taken(), c.raised);
    }
}

TEST_F(UiScrollSnapTest, AFlickGoesOnePageTheWayItWasFlung) {
    drag(-100.0f, 2); // 3000 pixels a second
    release();
    EXPECT_EQ(list->currentPage(), 1) << "the page changes as the list heads for it";
    settle();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 1.0f);
    drag(150.0f, 2);
    release();
    settle();
    EXPECT_EQ(list->currentPage(), 0);
    drag(150.0f, 2);
    release();
    settle();
    EXPECT_EQ(list->currentPage(), 0) << "no page before the first";
    EXPECT_THAT(taken(), ElementsAre(1, 0));
}

TEST_F(UiScrollSnapTest, AModerateReleaseGlidesOnBeforeItSnaps) {
    // 900 pixels a second, a third of a page: too slow to flick, but it keeps going past half a page.
    drag(-300.0f, 20);
    release();
    EXPECT_THAT(taken(), IsEmpty()) << "no page while it glides";
    frames(3);
    EXPECT_GT(list->scrollPosition(), 0.31f);
    settle();
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_THAT(taken(), ElementsAre(1));
}

TEST_F(UiScrollSnapTest, GoToPageClampsAnimatesAndRaisesOncePerChange) {
    list->goToPage(5, true);
    EXPECT_EQ(list->currentPage(), 2);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2.0f);
    list->goToPage(2);
    EXPECT_THAT(taken(), ElementsAre(2));

    // Animated, on unscaled time: a paused game still scrolls.
    rt.time().setTimeScale(0.0f);
    list->goToPage(-1);
    EXPECT_THAT(taken(), ElementsAre(0));
    frames(5);
    EXPECT_GT(list->scrollPosition(), 0.0f);
    EXPECT_LT(list->scrollPosition(), 2.0f);
    frames(12); // a quarter of a second in all
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
    EXPECT_THAT(taken(), IsEmpty());
}

TEST_F(UiScrollSnapTest, PagesOnTheirWayOutAreNoPages) {
    list->goToPage(2, true);
    taken();
    rt.destroy(pages[2]);
    EXPECT_EQ(list->pageCount(), 2);
    settle();
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_THAT(taken(), ElementsAre(1));
}

} // namespace
