#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/Views/Shop/ShopItemView.h"
#include "support/GameUiFixture.h"
#include "support/ImageCompare.h"

namespace {

using Models::GameState;

// The shipped game's screens drawn with GL into a 540x960 offscreen window (a phone's portrait shape),
// each compared at half size with its reference in tests/game/Views/reference/. Every run is the same:
// a fresh data folder with the saves a test writes, seed 1, the fixed calendar clock, fixed frames.
// Record the references after an intended change of a screen, and look at them before committing:
//     ROLLBOMB_RECORD_REFERENCES=1 ./build/debug/tests/game_tests --gtest_filter='UiScreens.*'
class UiScreens : public GameUi {
protected:
    static void SetUpTestSuite() {
        engine::Window::Settings settings;
        settings.points = {540, 960};
        settings.offscreen = true;
        window_ = engine::Window::open(settings, openError_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        GameUi::SetUp();
        ASSERT_NE(window_, nullptr) << "no offscreen GL context: " << openError_;
        std::string error;
        auto backend = engine::GlRenderBackend::create(error);
        ASSERT_NE(backend, nullptr) << error;
        auto& renderer = engine::Renderer::of(rt());
        renderer.setBackend(std::move(backend));
        renderer.setTargetSize(window_->drawablePixels());
    }

    // The last frame, halved: references stay small and a pixel's rounding matters less.
    engine::Image picture() {
        engine::Image full;
        EXPECT_TRUE(engine::Renderer::of(rt()).capture(full));
        engine::Image half(full.width() / 2, full.height() / 2);
        for (int y = 0; y < half.height(); ++y) {
            for (int x = 0; x < half.width(); ++x) {
                for (int c = 0; c < 4; ++c) {
                    const int sum = full.pixel(2 * x, 2 * y)[c] + full.pixel(2 * x + 1, 2 * y)[c] +
                                    full.pixel(2 * x, 2 * y + 1)[c] + full.pixel(2 * x + 1, 2 * y + 1)[c];
                    half.pixel(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        return half;
    }
    ::testing::AssertionResult looksLike(const std::string& name) {
        return testing_support::matchesReferenceIn("tests/game/Views/reference", picture(), name);
    }
    static ::testing::AssertionResult colourNear(const engine::Image& image, int x, int y, const char* hex,
                                                 int tolerance = 12) {
        const unsigned v = static_cast<unsigned>(std::stoul(hex + 1, nullptr, 16));
        const int want[3] = {int(v >> 16 & 255u), int(v >> 8 & 255u), int(v & 255u)};
        const uint8_t* p = image.pixel(x, y);
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(p[c]) - want[c]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                       << int(p[2]) << ", not " << hex;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Saves as an earlier run would have left them: the level reached, an item's unlock progress.
    void saved(const std::string& file, const std::string& text) { data().write(file, text); }

    static inline engine::Window* window_ = nullptr;
    static inline std::string openError_;
};

TEST_F(UiScreens, LoadingCoversTheFirstFrames) {
    ASSERT_NE(boot(), nullptr);
    frames(1);
    ASSERT_EQ(model().State, GameState::Loading);
    EXPECT_EQ(textOf("UI/LoadingView/Content/Safe/Title"), "ROLLBOMB");
    const engine::Image shot = picture();
    EXPECT_TRUE(colourNear(shot, 4, 4, "#243f9e")) << "the loading backdrop hides the level";
    EXPECT_TRUE(looksLike("loading"));
}

// The first level is a tutorial one: the start screen shows the tap hint without the world bar.
TEST_F(UiScreens, StartOfTheFirstLevel) {
    bootToStartMenu();
    frames(20);
    EXPECT_TRUE(shown("UI/StartView/Content/Safe/StartScreenPanel"));
    EXPECT_FALSE(shown("UI/HUD/WorldProgressBarView/Content"));
    EXPECT_FALSE(shown("UI/StartView/Content/Safe/ShopButton")) << "the start view turns it off";
    EXPECT_TRUE(looksLike("start"));
}

// Level 7 is the second of world 2's four levels: one finished, one active, two ahead, and the
// third world's badge next.
TEST_F(UiScreens, WorldProgressOnTheStartScreen) {
    saved("GameModel.save", R"({"Level":6})");
    bootToStartMenu();
    frames(20);
    EXPECT_EQ(textOf("UI/HUD/WorldProgressBarView/Content/Level"), "LEVEL 7");
    auto* levels = element("UI/HUD/WorldProgressBarView/Content/Bar/Levels");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->transform().childCount(), 4u);
    EXPECT_EQ(
        element("UI/HUD/WorldProgressBarView/Content/Bar/NextWorld")->getComponent<engine::UiImage>()->sprite,
        "Worlds/World3.png");
    EXPECT_TRUE(looksLike("world_progress"));
}

TEST_F(UiScreens, InGameHudShowsProgressAndCoins) {
    bootToStartMenu();
    controller().BeginGame();
    controller().AddMoney(25);
    model().SetProgress(0.4f);
    frames(30);
    EXPECT_TRUE(shown("UI/HUD/HyperProgressBar/Content"));
    EXPECT_FALSE(shown("UI/StartView/Content"));
    EXPECT_EQ(textOf("UI/HUD/CoinCounterView/Content/Pill/Value"), "25");
    EXPECT_TRUE(looksLike("hud"));
}

// After the victory the unlock progress of the first unlockable item has counted up from 0 to 50%.
TEST_F(UiScreens, VictoryOffersTheMultiplier) {
    bootToStartMenu();
    controller().BeginGame();
    controller().AddMoney(15);
    command("Win level");
    frames(150);
    const std::string base = "UI/VictoryView/Content/Safe/";
    EXPECT_EQ(textOf(base + "Level"), "LEVEL 2");
    EXPECT_EQ(textOf(base + "Buttons/GetMul/Multiplier"), "GET X3");
    EXPECT_EQ(textOf(base + "Money/Value"), "25");
    EXPECT_EQ(textOf(base + "Unlock/Percent"), "50%");
    EXPECT_FALSE(shown(base + "Buttons/Next")) << "the video's button set";
    EXPECT_TRUE(looksLike("victory"));
}

TEST_F(UiScreens, DefeatOffersTheRevive) {
    saved("GameModel.save", R"({"Level":2})");
    bootToStartMenu();
    controller().BeginGame();
    command("Lose level");
    frames(20);
    EXPECT_EQ(textOf("UI/LoseView/Content/Safe/Level"), "LEVEL 3");
    EXPECT_TRUE(shown("UI/LoseView/Content/Safe/Buttons/Revive"));
    EXPECT_TRUE(looksLike("defeat"));
}

// A victory that completes the cherry ball's progress (50 + 50) leads to the unlock screen offering it.
TEST_F(UiScreens, UnlockOffersTheItemJustUnlocked) {
    saved("BallCherry.save", R"({"UnlockProgress":50})");
    bootToStartMenu();
    controller().BeginGame();
    command("Win level");
    frames(150);
    tap("UI/VictoryView/Content/Safe/Buttons/NoThanks");
    ASSERT_EQ(model().State, GameState::ItemUnlocked);
    frames(20);
    EXPECT_EQ(element("UI/UnlockView/Content/Safe/Item")->getComponent<engine::UiImage>()->sprite,
              "Items/BallCherry_UnlockFull.png");
    EXPECT_TRUE(looksLike("unlock"));
}

// The balls' tab: the classic ball owned and selected, the cherry unlocked but not owned (the lock and
// the tint), the other two still hidden.
TEST_F(UiScreens, ShopShowsOwnedUnlockedAndHiddenCells) {
    saved("BallCherry.save", R"({"UnlockProgress":100})");
    bootToStartMenu();
    command("Open shop");
    frames(2);
    const std::string tab = "UI/ShopView/Content/Safe/Panel/Tabs/Balls/Body/Scroll/Pages/Page 1/";
    element(tab + "Classic")->getComponent<Views::Shop::ShopItemView>()->Select();
    frames(20);
    EXPECT_FALSE(shown(tab + "Classic/Locked"));
    EXPECT_FALSE(shown(tab + "Classic/Hidden"));
    EXPECT_TRUE(shown(tab + "Classic/Selected"));
    EXPECT_TRUE(shown(tab + "Cherry/Locked"));
    EXPECT_FALSE(shown(tab + "Cherry/Hidden"));
    EXPECT_TRUE(shown(tab + "Ocean/Hidden"));
    EXPECT_TRUE(looksLike("shop"));
}

TEST_F(UiScreens, ConsoleOpensOverTheStartScreen) {
    bootToStartMenu();
    tap("HyperConsole/ConsoleCanvas/ActivateButton");
    frames(150); // the activation button's spin has settled
    ASSERT_TRUE(console().Visible());
    EXPECT_EQ(
        element("HyperConsole/ConsoleCanvas/Container")->getComponentsInChildren<engine::UiButton>().size(),
        3u)
        << "a button per command of the game controller";
    EXPECT_TRUE(looksLike("console"));
}

} // namespace
