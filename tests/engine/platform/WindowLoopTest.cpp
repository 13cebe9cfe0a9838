#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/base/WallClock.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"

namespace {

std::vector<std::string>& heard() {
    static std::vector<std::string> log;
    return log;
}

class AppListener : public engine::Component {
    ENGINE_TYPE_INLINE(AppListener, engine::Component)

public:
    void OnFocus(bool focused) override { heard().push_back(focused ? "focus" : "blur"); }
    void OnQuit() override { heard().push_back("quit"); }
};

// The loop over an offscreen window (no display needed), with SDL events pushed as a user's would come.
class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard().clear();
        engine::Window::Settings settings;
        settings.points = {64, 48};
        settings.offscreen = true;
        std::string error;
        window = engine::Window::open(settings, error);
        ASSERT_NE(window, nullptr) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        rt = std::make_unique<engine::Runtime>();
        input = &rt->addSystem<engine::Input>();
        rt->createObject("App")->addComponent<AppListener>();
        loop = std::make_unique<engine::WindowLoop>(*rt, *window);
    }
    void TearDown() override {
        loop.reset();
        rt.reset();
        window.reset();
    }

    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = window->id();
        SDL_PushEvent(&e);
    }
    void mouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = window->id();
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> rt;
    engine::Input* input = nullptr;
    std::unique_ptr<engine::WindowLoop> loop;
};

// As headless: focus after the first frame; window focus changes follow, each once; closing sends focus
// loss then quit, once, and the loop stops.
TEST_F(WindowLoopTest, FocusAndQuitReachTheGameOnceInOrder) {
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // before the first frame: not sent on its own
    EXPECT_TRUE(loop->frame());
    EXPECT_EQ(heard(), (std::vector<std::string>{"focus"}));
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(loop->frame());
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(loop->frame());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop->frame());
    loop->quit();
    EXPECT_EQ(heard(), (std::vector<std::string>{"focus", "blur", "focus", "blur", "quit"}));
    EXPECT_EQ(loop->framesRun(), 3);
}

// A minimised window steps no frames until it is restored.
TEST_F(WindowLoopTest, AMinimisedWindowRunsNoFrames) {
    loop->frame();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    loop->frame();
    loop->frame();
    EXPECT_TRUE(loop->minimised());
    EXPECT_EQ(rt->time().frameCount(), 1);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    loop->frame();
    EXPECT_FALSE(loop->minimised());
    EXPECT_EQ(rt->time().frameCount(), 2);
}

// The mouse is the pointer, in drawable pixels from the bottom-left; a mouse event SDL made from a touch
// and a second finger are not presses of their own.
TEST_F(WindowLoopTest, TheMouseAndTheFirstFingerAreOnePointer) {
    mouseButton(true, 16, 12);
    loop->frame();
    EXPECT_TRUE(input->pointerPressed());
    EXPECT_EQ(input->pointerPosition(), glm::vec2(16, 36)); // 48 points high, scale 1
    mouseButton(false, 16, 12);
    mouseButton(true, 8, 8, SDL_TOUCH_MOUSEID); // synthesised from a touch: ignored
    loop->frame();
    EXPECT_TRUE(input->pointerReleased());
    EXPECT_FALSE(input->pointerHeld());

    finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f); // a second finger is not the pointer
    loop->frame();
    EXPECT_TRUE(input->pointerPressed());
    EXPECT_EQ(input->pointerPosition(), glm::vec2(16, 36));
    finger(SDL_FINGERUP, 8, 0.75f, 0.75f);
    loop->frame();
    EXPECT_TRUE(input->pointerHeld());
    finger(SDL_FINGERUP, 7, 0.25f, 0.25f);
    loop->frame();
    EXPECT_TRUE(input->pointerReleased());
}

// SIGINT and SIGTERM quit the loops as a closed window does, once, at the next frame, and no frame runs
// after; a second one in the repeat window changes nothing.
TEST_F(WindowLoopTest, AQuitSignalQuitsAsAClosedWindowDoes) {
    engine::QuitSignals::install();
    EXPECT_TRUE(loop->frame());
    std::raise(SIGINT);
    EXPECT_FALSE(loop->frame());
    EXPECT_FALSE(loop->frame());
    EXPECT_EQ(heard(), (std::vector<std::string>{"focus", "blur", "quit"}));
    EXPECT_EQ(loop->framesRun(), 1);
    engine::QuitSignals::uninstall();
}

TEST(HeadlessLoopQuit, AQuitSignalQuitsOnceAndARepeatInTheWindowIsTheSameRequest) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        heard().clear();
        engine::Runtime rt;
        rt.createObject("App")->addComponent<AppListener>();
        engine::HeadlessLoop loop(rt);
        engine::QuitSignals::install();
        EXPECT_TRUE(loop.frame());
        EXPECT_EQ(engine::QuitSignals::received(), 0);
        std::raise(signal);
        // `timeout` sends its signal to the program and again to the program's group, and a Ctrl-C
        // may follow: none of these within the window may end the run before its saves.
        std::raise(signal);
        std::raise(signal == SIGINT ? SIGTERM : SIGINT);
        EXPECT_EQ(engine::QuitSignals::received(), signal);
        EXPECT_EQ(engine::QuitSignals::exitStatus(), 128 + signal);
        EXPECT_FALSE(loop.frame());
        EXPECT_TRUE(loop.runSeconds(10.0)) << "a quit is no standstill";
        loop.frames(10);
        EXPECT_EQ(rt.time().frameCount(), 1);
        EXPECT_EQ(heard(), (std::vector<std::string>{"focus", "blur", "quit"}));
        engine::QuitSignals::uninstall();
        EXPECT_EQ(engine::QuitSignals::exitStatus(), 0);
    }
}

// Past the window, the next signal is the user insisting on a quit that hangs: the default action.
TEST(HeadlessLoopQuit, ASignalAfterTheRepeatWindowEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                engine::QuitSignals::install(0);
                std::raise(signal);
                std::raise(signal);
                std::_Exit(0);
            },
            testing::KilledBySignal(signal), "");
    }
}

} // namespace

// A recorded run's calendar must replay exactly: with the frame clock on, the wall clock moves by the
// frames' steps alone, however long the frames really took; the system clock is back once the loop goes.
TEST_F(WindowLoopTest, TheFrameClockMovesOnlyWithTheFramesSteps) {
    loop->useFrameClock();
    ASSERT_TRUE(engine::WallClock::isManual());
    const int64_t start = engine::WallClock::utcTicks();
    loop->setFrameDelta(0.25);
    for (int i = 0; i < 4; ++i) {
        loop->frame();
    }
    EXPECT_EQ(engine::WallClock::utcTicks() - start, engine::WallClock::ticksPerSecond);
    loop.reset();
    EXPECT_FALSE(engine::WallClock::isManual());
}
