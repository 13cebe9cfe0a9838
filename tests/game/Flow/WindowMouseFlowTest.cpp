#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/base/WallClock.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/Controllers/GameController.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Models/GameModel.h"
#include "support/TempFolder.h"

namespace {

using Models::GameState;

// The shipped game in a window, as the program runs it (SDL's offscreen driver stands in for a display),
// played with the mouse: button events pushed into SDL's queue as a user's clicks arrive.
class WindowMouseFlow : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_unique<testing_support::TempFolder>(
            testing_support::TempFolder::Role::PersistentData, "window");
        previousAssets = engine::Files::appDataPath();
        engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
        engine::WallClock::useManual(engine::WallClock::unixEpochTicks + 1'780'315'200LL * 10'000'000LL);

        engine::Window::Settings settings;
        settings.points = {540, 960};
        settings.offscreen = true;
        std::string error;
        window = engine::Window::open(settings, error);
        ASSERT_NE(window, nullptr) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        rt = std::make_unique<engine::Runtime>();
        game::registerSystems(*rt);
        game::registerGameTypes();
        auto backend = engine::GlRenderBackend::create(error);
        ASSERT_NE(backend, nullptr) << error;
        engine::Renderer::of(*rt).setBackend(std::move(backend));
        engine::Renderer::of(*rt).setTargetSize(window->drawablePixels());
        loop = std::make_unique<engine::WindowLoop>(*rt, *window);
        ASSERT_NE(game::startGame(*rt), nullptr);
    }
    void TearDown() override {
        loop.reset();
        rt.reset();
        window.reset();
        engine::Files::setAppDataPath(previousAssets);
        engine::WallClock::useSystem();
        data.reset();
    }

    Models::GameModel& model() { return *rt->find<Controllers::GameController>()->GameModel(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop->frame();
        }
    }
    bool runUntil(GameState state, int limit = 300) {
        for (int i = 0; i < limit && model().State != state; ++i) {
            loop->frame();
        }
        return model().State == state;
    }

    // A left click at the centre of the element at "Root/Child/...": down, a frame, up, a frame. SDL gives
    // window points from the top-left corner; the UI lays out in drawable pixels from the bottom-left.
    void click(std::string_view path) {
        const size_t slash = path.find('/');
        engine::SceneObject* root = rt->findObject(path.substr(0, slash), true);
        ASSERT_NE(root, nullptr) << path;
        engine::Transform* t = root->transform().find(path.substr(slash + 1));
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->sceneObject().activeInHierarchy()) << path << " is not shown";
        const glm::vec2 pixels = engine::UiSystem::screenCenter(t->sceneObject());
        const glm::vec2 drawable(window->drawablePixels());
        const glm::vec2 points = window->screenSpace().windowPoints();
        const int x = static_cast<int>(pixels.x * points.x / drawable.x);
        const int y = static_cast<int>((drawable.y - pixels.y) * points.y / drawable.y);
        mouseButton(true, x, y);
        frames(1);
        mouseButton(false, x, y);
        frames(1);
    }
    void mouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = window->id();
        SDL_PushEvent(&e);
    }

    std::unique_ptr<testing_support::TempFolder> data;
    std::filesystem::path previousAssets;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::WindowLoop> loop;
};

// Start screen, a level won (from the console until gameplay lands), the victory screen's way on, the
// next start screen, a level lost and restarted, and the shop and back: every step a click of the mouse.
TEST_F(WindowMouseFlow, AMouseGoesThroughTheMainFlow) {
    ASSERT_TRUE(runUntil(GameState::StartMenu));
    click("UI/StartView/Content/Safe/StartScreenPanel");
    EXPECT_EQ(model().State, GameState::Game);

    click("HyperConsole/ConsoleCanvas/ActivateButton");
    frames(2);
    click("HyperConsole/ConsoleCanvas/Container/Win level");
    ASSERT_TRUE(runUntil(GameState::LevelCompleted, 5));
    click("HyperConsole/ConsoleCanvas/ActivateButton"); // closes the console again
    frames(150);                                        // the unlock progress counts up
    click("UI/VictoryView/Content/Safe/Buttons/NoThanks");
    ASSERT_TRUE(runUntil(GameState::StartMenu));
    EXPECT_EQ(rt->find<Kernel::HyperLoader>()->CurrentLevel.scene, "Level2");

    click("UI/StartView/Content/Safe/StartScreenPanel");
    click("HyperConsole/ConsoleCanvas/ActivateButton");
    frames(2);
    click("HyperConsole/ConsoleCanvas/Container/Lose level");
    ASSERT_TRUE(runUntil(GameState::LevelFailed, 5));
    click("HyperConsole/ConsoleCanvas/Container/Open shop");
    ASSERT_TRUE(runUntil(GameState::Shop, 5));
    click("HyperConsole/ConsoleCanvas/ActivateButton");
    click("UI/ShopView/Content/Safe/Close");
    EXPECT_EQ(model().State, GameState::StartMenu);
}

} // namespace
