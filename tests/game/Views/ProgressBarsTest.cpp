/*
 * Tests two progress displays against the running game. The world bar is fed by a made-up level
 * catalogue and rebuilds a row of markers on entering the start menu; the level bar follows the
 * model's progress with an animated fill and a marker on its edge. Tweens advance only with
 * simulated time, so the tests run the loop in short steps and compare the states in between.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewsGame.h"
#include "game/Views/WorldProgress/HyperProgressBar.h"
#include "game/Views/WorldProgress/WorldMarker.h"
#include "game/Views/WorldProgress/WorldProgressBarView.h"

namespace {

using Models::GameState;
using Views::WorldProgress::HyperProgressBar;
using Views::WorldProgress::WorldMarker;
using Views::WorldProgress::WorldProgressBarView;

class ProgressBars : public ViewsGame {
protected:
    void SetUp() override {
        ViewsGame::SetUp();
        // The name must match the one worldBar gives LevelMarkerPrefab. The two fields refer to
        // the child objects by name, and markers() later reads the images on those children. The
        // template is written before the boot, so it exists before a bar is built.
        writeTemplate("TestMarker", R"({"object": {"name": "Marker",
            "components": [{"type": "UiRect"}, {"type": "WorldMarker", "fields": {
                "Active": {"object": "Active"}, "Finished": {"object": "Finished"}}}],
            "children": [
                {"name": "Active", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
                {"name": "Finished", "components": [{"type": "UiRect"}, {"type": "UiImage"}]}]}})");
        bootToStartMenu();
    }

    // The tutorial count and the prefab name are set in the callback passed to view, and the
    // widget handles follow before the closing frame. With the default of 0, the bar shows from
    // level index 1 on in these tests.
    WorldProgressBarView* worldBar(int tutorialLevels = 0) {
        auto* v = view<WorldProgressBarView>("WorldBar", [tutorialLevels](WorldProgressBarView& b) {
            b.NumTutorialLevels = tutorialLevels;
            b.LevelMarkerPrefab.name = "TestMarker";
        });
        v->CurrentWorldSprite = engine::Handle<engine::UiImage>(element<engine::UiImage>(*v, "World"));
        v->NextWorldSprite = engine::Handle<engine::UiImage>(element<engine::UiImage>(*v, "Next"));
        v->CurrentLevelText = engine::Handle<engine::UiText>(element<engine::UiText>(*v, "Level"));
        engine::UiRect* levels = element<engine::UiRect>(*v->View, "Levels");
        v->LevelsContainer = engine::Handle<engine::UiRect>(levels);
        frames(1);
        return v;
    }

    // A catalogue of worlds with these level counts; `current` is the entry the loader loaded last.
    void catalogue(const std::vector<int>& levelsPerWorld, size_t current) {
        // Replaces the shipped levels, so the expected marker rows depend only on the counts
        // passed in.
        loader().Levels.clear();
        for (size_t world = 0; world < levelsPerWorld.size(); ++world) {
            for (int i = 0; i < levelsPerWorld[world]; ++i) {
                Kernel::SceneWrapper entry;
                // Appended piece by piece: GCC 12's optimiser warns wrongly on "literal" + std::string.
                entry.scene =
                    std::string("W").append(std::to_string(world)).append("L").append(std::to_string(i));
                entry.world = static_cast<int32_t>(world);
                // Every entry gets the same ix, so only the scene name, such as W1L2, tells the
                // levels of one world apart.
                entry.ix = 1;
                loader().Levels.push_back(entry);
            }
        }
        // at throws on an index past the end, so a mistaken test setup fails here and not later in
        // the bar.
        loader().CurrentLevel = loader().Levels.at(current);
        loader().WorldIcons = {"Worlds/World1.png", "Worlds/World2.png", "Worlds/World3.png"};
    }

    // The markers as "a" (active), "f" (finished) or "-" (neither), in order.
    static std::string markers(const WorldProgressBarView& v) {
        std::string out;
        for (const engine::Transform* t : v.LevelsContainer->transform().children()) {
            // Markers from an earlier show stay in the child list until their destruction is
            // carried out. Skipping them lets the row be read right after a rebuild.
            if (t->sceneObject().destroyPending()) {
                continue;
            }
            const WorldMarker* m = t->sceneObject().getComponent<WorldMarker>();
            // A marker with both images on becomes a question mark, which no expected row
            // contains, so that state fails the test.
            out += m->Active->enabled() ? (m->Finished->enabled() ? "?" : "a")
                                        : (m->Finished->enabled() ? "f" : "-");
        }
        return out;
    }
};

TEST_F(ProgressBars, WorldBarMarksTheLevelsOfTheCurrentWorldAndRebuildsOnEveryShow) {
    WorldProgressBarView* bar = worldBar();
    catalogue({2, 5, 1}, 4); // the third level of the second world
    // Two levels come before the second world, so entry 4 is its level 4 - 2 = 2. That gives two
    // finished markers, one active and two still to come, while the text shows index 4 as LEVEL 5.
    model().Level = 4;
    controller().StartMenu();
    ASSERT_TRUE(bar->IsVisible());
    EXPECT_EQ(markers(*bar), "ffa--");
    EXPECT_EQ(bar->CurrentLevelText->text(), "LEVEL 5");
    EXPECT_EQ(bar->CurrentWorldSprite->sprite, "Worlds/World2.png");
    EXPECT_EQ(bar->NextWorldSprite->sprite, "Worlds/World3.png");

    controller().StartMenu();
    // childCount also counts objects waiting for destruction, so a frame has to pass before the
    // five new markers stand alone.
    frames(1);
    EXPECT_EQ(bar->LevelsContainer->transform().childCount(), 5u) << "the old markers went";

    // On the last world the next icon is the first one.
    catalogue({2, 5, 1}, 7);
    controller().StartMenu();
    // Entry 7 follows the 2 + 5 levels of the first two worlds, so it is the only level of the
    // third one.
    EXPECT_EQ(markers(*bar), "a");
    EXPECT_EQ(bar->CurrentWorldSprite->sprite, "Worlds/World3.png");
    EXPECT_EQ(bar->NextWorldSprite->sprite, "Worlds/World1.png");
}

TEST_F(ProgressBars, WorldBarStaysHiddenOnTheTutorialLevels) {
    // With two tutorial levels the bar is still hidden at index 2 and first appears at index 3.
    WorldProgressBarView* bar = worldBar(2);
    catalogue({6}, 0);
    // Columns: the level index on the start screen, whether the bar shows.
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {5, true}};
    for (auto [level, visible] : cases) {
        SCOPED_TRACE(level);
        model().Level = level;
        controller().StartMenu();
        EXPECT_EQ(bar->IsVisible(), visible);
    }
    // The last case left the bar visible, so this shows that entering the game hides it.
    controller().BeginGame();
    EXPECT_FALSE(bar->IsVisible());
}

// Builds the level bar with a fill of known width, so marker positions can be worked out by hand.
class LevelProgressBar : public ProgressBars {
protected:
    // A bar `width` units wide whose marker starts at (7, 30, 2).
    HyperProgressBar* bar(float width = 400.0f) {
        auto* v = view<HyperProgressBar>("ProgressBar");
        engine::UiImage* fill = element<engine::UiImage>(*v, "Fill");
        // The rectangle starts at minus half the width and is therefore centred on 0. At 400 units
        // it runs from -200 to 200, and a fill f puts the marker at (f - 0.5) * 400.
        fill->rectTransform()->setLayout({-width * 0.5f, -10.0f, width, 20.0f}, glm::mat3(1.0f),
                                         glm::mat3(1.0f));
        engine::UiImage* marker = element<engine::UiImage>(*v, "Marker");
        // The odd x must be overwritten at the start, while y and z must survive each move.
        marker->transform().setLocalPosition({7.0f, 30.0f, 2.0f});
        v->ValueSprite = engine::Handle<engine::UiImage>(fill);
        v->VerticalSprite = engine::Handle<engine::UiImage>(marker);
        v->CurrentLevelText = engine::Handle<engine::UiText>(element<engine::UiText>(*v, "Current"));
        v->NextLevelText = engine::Handle<engine::UiText>(element<engine::UiText>(*v, "Next"));
        frames(1);
        return v;
    }
    static float fill(const HyperProgressBar& b) { return b.ValueSprite->fillAmount(); }
    static glm::vec3 marker(const HyperProgressBar& b) {
        return b.VerticalSprite->transform().localPosition();
    }
};

TEST_F(LevelProgressBar, MarkerRidesOnTheFillEdgeWithinTheBar) {
    HyperProgressBar* b = bar(400.0f);
    EXPECT_EQ(marker(*b), glm::vec3(-200.0f, 30.0f, 2.0f)) << "started at 0, keeping y and z";
    // Columns: value, marker x.
    const std::pair<float, float> cases[] = {{0.0f, -200.0f}, {0.5f, 0.0f}, {1.0f, 200.0f}, {1.5f, 200.0f}};
    // 0.5 lands in the centre at 0, and 1.5 stops at the right end, 200, as 1.0 does.
    for (auto [value, x] : cases) {
        SCOPED_TRACE(value);
        b->SetValueNow(value);
        EXPECT_FLOAT_EQ(marker(*b).x, x);
        EXPECT_EQ(marker(*b).y, 30.0f);
    }
}

TEST_F(LevelProgressBar, RisingProgressFillsOverAFifthOfASecondAndFallingDropsAtOnce) {
    HyperProgressBar* b = bar(400.0f);
    controller().BeginGame();
    ASSERT_TRUE(b->IsVisible());
    b->SetValueNow(0.2f);
    model().SetProgress(0.5f);
    EXPECT_FLOAT_EQ(fill(*b), 0.2f) << "animated, not at once";
    // Half of the fill time, so the value must lie strictly between its start and its target.
    loop().runSeconds(0.1);
    const float halfway = fill(*b);
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.5f);
    EXPECT_FLOAT_EQ(marker(*b).x, (halfway - 0.5f) * 400.0f) << "the marker moves with the fill";

    // A new value restarts from what the fill reached.
    model().SetProgress(0.9f);
    // The running fill is replaced without a jump: the new one begins at the value shown at this
    // moment.
    EXPECT_FLOAT_EQ(fill(*b), halfway);
    loop().runSeconds(0.1);
    EXPECT_GT(fill(*b), halfway);
    EXPECT_LT(fill(*b), 0.9f);
    // Together with the step before, 0.25 s have passed since the new value, more than the fill
    // needs.
    loop().runSeconds(0.15);
    EXPECT_FLOAT_EQ(fill(*b), 0.9f);

    // The marker stands at (0.9 - 0.5) * 400 = 160 and must stay there, although a fill of 0.3
    // would put it at -80.
    const float markerX = marker(*b).x;
    model().SetProgress(0.3f);
    EXPECT_FLOAT_EQ(fill(*b), 0.3f) << "a drop is immediate";
    EXPECT_EQ(marker(*b).x, markerX) << "and leaves the marker";
    // Longer than a whole fill, so a leftover tween would have moved the value by now.
    loop().runSeconds(0.3);
    EXPECT_FLOAT_EQ(fill(*b), 0.3f) << "no tween was left running";

    // Leaves and re-enters the game with the fill at 0.3, so the reset to 0 is a visible change.
    controller().StartMenu();
    controller().BeginGame();
    EXPECT_FLOAT_EQ(fill(*b), 0.0f);
    EXPECT_FLOAT_EQ(marker(*b).x, -200.0f) << "entering Game resets the bar before it shows";
}

TEST_F(LevelProgressBar, LevelNumbersFollowTheModel) {
    HyperProgressBar* b = bar();
    // The model's level index starts at 0, so the texts show index + 1 and index + 2.
    EXPECT_EQ(b->CurrentLevelText->text(), "1");
    EXPECT_EQ(b->NextLevelText->text(), "2");
    controller().BeginGame();
    command("Win level");
    EXPECT_FALSE(b->IsVisible());
    // The win raises the index to 1, and the texts follow although the bar is already hidden.
    EXPECT_EQ(b->CurrentLevelText->text(), "2");
    EXPECT_EQ(b->NextLevelText->text(), "3");
}

} // namespace
