/*
 * Runs short scripts through ScriptRunner against a booted headless game and checks what they
 * print, what they change and how a bad step is reported. The fixture's play builds a runner over
 * the shared runtime and loop and returns the error text, empty on success; printed output gathers
 * in one stream. Several plays in one test therefore continue the same game, and later checks
 * often rest on the state that earlier scripts left. Where a message is checked, it starts with
 * the script's name and the number of the line that failed.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptRunner.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/StateHash.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/Bot/AutoPlayer.h"
#include "game/Models/GameModel.h"
#include "game/Models/GlobalsModel.h"
#include "support/HeadlessGame.h"

namespace {

using ::testing::HasSubstr;

// Game code that throws from an operation, a setter and a getter.
class ScriptThrower : public engine::Component {
    ENGINE_TYPE_INLINE(ScriptThrower, engine::Component)

public:
    void Explode() { throw std::runtime_error("boom"); }
    void Aim(int32_t) { throw std::runtime_error("aim"); }
    int32_t Fuse() const { return 0; }
    void SetFuse(int32_t) { throw std::runtime_error("fuse"); }
    // Throws an int, which is no std::exception and has no text, so the runner can only report
    // "unknown error".
    int32_t Timer() const { throw 42; }

    static void describe(engine::TypeBuilder<ScriptThrower>& t) {
        t.operation("Explode", &ScriptThrower::Explode);
        t.operation("Aim", &ScriptThrower::Aim, {"angle"});
        t.property("Fuse", &ScriptThrower::Fuse, &ScriptThrower::SetFuse);
        // Has a getter but no setter, so the throwing getter is reached through a print step.
        t.property<int32_t>("Timer", &ScriptThrower::Timer, nullptr);
    }
};

// Boots the game once for each test. The assertion in SetUp stops a test whose boot failed before
// its body runs.
class ScriptRunnerTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        ASSERT_NE(boot(), nullptr);
    }
    // Runs a script; the error text when it stopped, empty when it ran through.
    std::string play(const std::string& script) {
        // The runner is new for each call while rt(), loop() and out_ live on, so game state and
        // printed text carry over from one play to the next. quit_ tells about the last play only.
        std::istringstream in(script);
        ScriptRunner runner(rt(), loop(), out_);
        std::string error;
        quit_ = false;
        bool ok = runner.run(in, "test.txt", error);
        quit_ = runner.quitRequested();
        return ok ? std::string() : error;
    }
    // Holds everything printed since the test began, not just the last script's output.
    std::string printed() const { return out_.str(); }
    Models::GameModel& model() { return *rt().assets().load<Models::GameModel>("GameModel"); }

    std::ostringstream out_;
    bool quit_ = false;
};

TEST_F(ScriptRunnerTest, TheReadmeExamplePlaysBootWinNextLevelLoseAndRestart) {
    // The path starts at the source directory, so the test does not depend on the working
    // directory. A file that did not open would give an empty script, which the checks on quit and
    // on the output would catch.
    std::ifstream file(std::string(ROLLBOMB_SOURCE_DIR) + "/scripts/example.txt");
    std::stringstream script;
    script << file.rdbuf();
    ASSERT_EQ(play(script.str()), "");
    EXPECT_TRUE(quit_);
    EXPECT_EQ(printed(),
              "GameModel.State = StartMenu\n"
              "GameModel.Money = 15\n"
              "HyperLoader.CurrentLevel = {\"scene\":\"Level2\",\"world\":0,\"cycle\":false,\"bonus\":false,"
              "\"boss\":false,\"tutorial\":true,\"ix\":2,\"order\":0}\n"
              "GameModel.State = StartMenu\n");
    // The defeat replayed the level it was on.
    EXPECT_EQ(model().Level, 1);
    EXPECT_EQ(rt().activeScene()->name(), "Level2");
    EXPECT_EQ(rt().loadedSceneCount(), 2u);
}

TEST_F(ScriptRunnerTest, BadStepsStopTheRunNamingTheirLine) {
    // One byte over the limit of 200. It is a named variable because the table keeps only its
    // c_str() pointer, which must stay valid through the loop.
    const std::string longKey = "key " + std::string(201, 'K');
    struct Case {
        const char* line;
        const char* error;
    };
    // Covers unknown steps and names, a wrong number of arguments, values that do not fit their
    // type, read-only fields and numbers out of range. Some limits are tried just past the edge:
    // -1000000.1 for a coordinate and 86400.5 for seconds. nan and the infinities have rows of
    // their own, as nan compares false with both ends of a range and a careless check would let it
    // through.
    const Case cases[] = {
        {"jump 3", "unknown step 'jump'"},
        {"frames many", "frames needs a whole number"},
        {"call NoSuchType.Go", "unknown type 'NoSuchType'"},
        {"call GameController.Fly", "type 'GameController' has no operation 'Fly'"},
        {"call GameController.NextLevel", "takes 1 argument(s)"},
        {"call GameController.NextLevel maybe", "does not fit parameter 'showInterstitial'"},
        {"call GameController.BeginGame now", "takes no arguments"},
        {"set GameModel.Nope 1", "type 'GameModel' has no field 'Nope'"},
        {"set GameModel.Money lots", "does not fit field 'Money'"},
        {"set GameModel.State Dancing", "does not fit field 'State'"},
        {"set GameModel.State 99", "does not fit field 'State': 99 is not a value of GameState"},
        {"set GameModel.Money 3e9", "does not fit field 'Money'"},
        {"set GameModel.Money 2.5", "does not fit field 'Money'"},
        {"set GameModel.Progress 1e300", "does not fit field 'Progress': number out of range"},
        // Found or made by the game itself: a script may read them, never write them.
        {"set GameController.LevelLoader null", "field 'LevelLoader' is read-only"},
        {"set GameController.GameModel null", "field 'GameModel' is read-only"},
        {"print GameModel", "expected Type.member"},
        {"command Fly away", "unknown console command 'Fly away'"},
        {"press 10", "expected 'press|move X Y'"},
        // Only positions a recording of the run holds, so that its replay reads what was recorded.
        {"move 1e30 5", "move needs two pixel coordinates, each from -1000000 to 1000000"},
        {"press nan nan", "press needs two pixel coordinates"},
        {"press 5 -inf", "press needs two pixel coordinates"},
        {"move -1000000.1 0", "move needs two pixel coordinates"},
        {longKey.c_str(), "key needs a key name of at most 200 bytes"},
        {"seconds nan", "seconds needs a number from 0 to 86400"},
        {"seconds inf", "seconds needs a number from 0 to 86400"},
        {"seconds 1e300", "seconds needs a number from 0 to 86400"},
        {"seconds 86400.5", "seconds needs a number from 0 to 86400"},
        {"seconds -1", "seconds needs a number from 0 to 86400"},
        {"clock nan", "clock needs a number of seconds from 0 to 3155760000"},
        {"clock inf", "clock needs a number of seconds from 0 to 3155760000"},
        {"clock 1e300", "clock needs a number of seconds from 0 to 3155760000"},
        {"clock -0.5", "clock needs a number of seconds from 0 to 3155760000"},
        // A run without GL keeps no pictures; the program draws offscreen when its script takes some.
        {"screenshot shot.png", "no screenshot shot.png: the null renderer draws no pictures"},
        {"screenshot", "expected 'screenshot FILE'"},
        {"set RenderStats.drawCalls 3", "field 'drawCalls' is read-only"},
        {"autoplay", "expected 'autoplay on|off'"},
        {"autoplay maybe", "expected 'autoplay on|off'"},
    };
    for (const Case& c : cases) {
        // The bad step is the fourth line, after a step, a comment and a blank line. Expecting
        // "test.txt:4: " proves that comments and blank lines count towards the line number.
        std::string error = play(std::string("frames 1\n# a comment\n\n") + c.line + "\nframes 1\n");
        EXPECT_THAT(error, HasSubstr("test.txt:4: ")) << c.line;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.line;
    }
}

// A hostile value (nested without end) is read like data files are, and the message quotes only its start.
TEST_F(ScriptRunnerTest, AHostileValueIsABadStepQuotedShort) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The same value goes in once as a field's value and once as an operation's argument, since
    // both have to be read from the script's text.
    for (const std::string& line : {"set GameModel.Money " + deep, "call GameController.NextLevel " + deep}) {
        std::string error = play(line + "\n");
        EXPECT_THAT(error, HasSubstr("test.txt:1: "));
        EXPECT_THAT(error, HasSubstr("does not fit"));
        // The value is 200000 characters long, so a message that quoted it whole would be far over
        // this limit.
        EXPECT_LT(error.size(), 400u);
    }
}

TEST_F(ScriptRunnerTest, GameCodeThatThrowsIsABadStepNamingItsLine) {
    // The object's name matters: the expected messages quote 'Thrower' beside the type. The
    // component joins the running game, where the steps find it by its type.
    rt().createObject("Thrower")->addComponent<ScriptThrower>();
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"call ScriptThrower.Explode",
         "test.txt:2: ScriptThrower.Explode: ScriptThrower on 'Thrower' threw: boom"},
        {"call ScriptThrower.Aim 3", "test.txt:2: ScriptThrower.Aim: ScriptThrower on 'Thrower' threw: aim"},
        {"set ScriptThrower.Fuse 3",
         "test.txt:2: ScriptThrower.Fuse: ScriptThrower on 'Thrower' threw: fuse"},
        {"print ScriptThrower.Timer",
         "test.txt:2: ScriptThrower.Timer: ScriptThrower on 'Thrower' threw: unknown error"},
    };
    for (const Case& c : cases) {
        // The whole message is compared, and its line is 2 because a frames step comes first. The
        // text after "threw: " is the exception's own.
        EXPECT_EQ(play(std::string("frames 1\n") + c.line + "\nframes 1\n"), c.error) << c.line;
    }
}

TEST_F(ScriptRunnerTest, SetAndPrintReachComponentsAndDataAssetsThroughTheirTables) {
    // A data asset is named by its type, like a component.
    ASSERT_EQ(play("set GlobalsModel.InterstitialEnabled true\n"
                   "set GlobalsModel.WinMul 5\n"
                   "print GlobalsModel.InterstitialEnabled\n"
                   "print GlobalsModel.WinMul\n"
                   "set GameModel.State Shop\n"
                   "print GameModel.State\n"
                   "set Rewarded.InterstitialPeriodSec 0\n"
                   "print Rewarded.InterstitialPeriodSec\n"
                   "set GameModel.Progress 0.25\n"
                   "print GameModel.Progress\n"),
              "");
    // The lines come in the order of the print steps, each with the value set before it. The enum
    // prints by its name and the bool as a word.
    EXPECT_EQ(printed(), "GlobalsModel.InterstitialEnabled = true\n"
                         "GlobalsModel.WinMul = 5\n"
                         "GameModel.State = Shop\n"
                         "Rewarded.InterstitialPeriodSec = 0\n"
                         "GameModel.Progress = 0.25\n");
    // The renderer's statistics are found the same way: the first level's surfaces (terrain, trees,
    // rocks, crates, coins, the agent and its two gunmen with their rifles) with their shadows, the sky,
    // and the shop screen's UI.
    ASSERT_EQ(play("frames 2\nprint RenderStats.drawCalls\nprint RenderStats.triangles\n"), "");
    // printed() still holds the first script's lines, hence the substring. The first script left
    // the state at Shop, which is why the shop's UI is among what is drawn. Both numbers are
    // exact, so a change to the first level's content, its shadows or that screen changes them.
    EXPECT_THAT(printed(), HasSubstr("RenderStats.drawCalls = 96\nRenderStats.triangles = 34073\n"));
    // The script named the asset by its type, GlobalsModel, while here it is loaded as "Globals":
    // both must reach the same object.
    EXPECT_TRUE(rt().assets().load<Models::GlobalsModel>("Globals")->InterstitialEnabled);
}

TEST_F(ScriptRunnerTest, PrintStateHashPrintsTheRunsFingerprint) {
    // The first two prints have no step between them and must agree. The third follows a change to
    // Money and must differ.
    ASSERT_EQ(play("frames 3\nprint StateHash\nprint StateHash\nset GameModel.Money 77\nprint StateHash\n"),
              "");
    // Taken after the script ended, with Money already 77, so it has to match the third line and
    // not the first two.
    const std::string hash = "StateHash " + engine::StateHash::hex(engine::StateHash::of(rt()));
    const std::string out = printed();
    // Each printed line is as long as this one plus its newline, so line n starts at n *
    // (hash.size() + 1). The assertion guards the cuts below, as substr throws when it starts past
    // the end.
    ASSERT_EQ(out.size(), 3 * (hash.size() + 1)) << out;
    EXPECT_EQ(out.substr(0, hash.size() + 1), out.substr(hash.size() + 1, hash.size() + 1)) << "repeatable";
    EXPECT_NE(out.substr(0, hash.size()), hash) << "a model's field is part of it";
    EXPECT_EQ(out.substr(2 * (hash.size() + 1)), hash + "\n");
}

// The bot, switched on by a script, taps the start panel of the start menu; switched off, it stays off.
TEST_F(ScriptRunnerTest, AutoplayOnStartsTheLevelAndOffStopsTheBot) {
    // Ten frames without the bot leave the game in the start menu, so the change seen after ten
    // more comes from the bot and not from time passing.
    ASSERT_EQ(play("frames 10\nprint GameModel.State\nautoplay on\nframes 10\nprint GameModel.State\n"
                   "autoplay off\n"),
              "");
    EXPECT_EQ(printed(), "GameModel.State = StartMenu\nGameModel.State = Game\n");
    EXPECT_FALSE(Bot::AutoPlayer::of(rt()).on());
}

TEST_F(ScriptRunnerTest, PointerAndKeyStepsGoThroughTheInputQueue) {
    // Pointer steps only queue their event; the frame after each one lets the input take it in, so
    // every check here follows a frames step.
    ASSERT_EQ(play("frames 8\npress 100 200\nframes 1\n"), "");
    auto& input = engine::Input::of(rt());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 200));
    ASSERT_EQ(play("move 300 250\nframes 1\n"), "");
    EXPECT_EQ(input.pointerPosition(), glm::vec2(300, 250));
    ASSERT_EQ(play("move -1000000 1e6\nframes 1\n"), ""); // the recording's bounds themselves
    EXPECT_EQ(input.pointerPosition(), glm::vec2(-1e6f, 1e6f));
    ASSERT_EQ(play("release\nframes 1\n"), "");
    // Read right after the single frame that took the release: the pointer is up, and the release
    // itself is still reported.
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleased());

    // "key" presses and releases over one frame: the console's W shortcut wins the running level.
    ASSERT_EQ(play("call GameController.BeginGame\nkey W\n"), "");
    EXPECT_EQ(model().State, Models::GameState::LevelCompleted);
}

TEST_F(ScriptRunnerTest, QuitSendsWhatARealQuitSendsAndEndsTheScript) {
    // The last step names a field that does not exist and would fail the run if it were reached,
    // so an empty error shows that quit ended the script.
    ASSERT_EQ(play("frames 8\nquit\nprint GameModel.Nope\n"), "");
    EXPECT_TRUE(quit_);
    EXPECT_TRUE(loop().quitSent());
    // The analytics facade ended its session on the quit.
    auto saved = data().read("AnalyticsModel.save");
    ASSERT_TRUE(saved);
    EXPECT_THAT(*saved, HasSubstr("\"NumSessions\":1"));
}

TEST_F(ScriptRunnerTest, SecondsRunGameTimeAndClockMovesOnlyTheWallClock) {
    const double before = rt().time().timeAsDouble();
    const int64_t wallBefore = engine::WallClock::utcTicks();
    ASSERT_EQ(play("seconds 0.5\n"), "");
    // The tolerance is one frame at 60 a second, since time that advances in frames need not land
    // exactly on half a second.
    EXPECT_NEAR(rt().time().timeAsDouble() - before, 0.5, 1.0 / 60.0);
    const double gameTime = rt().time().timeAsDouble();
    ASSERT_EQ(play("clock 45\n"), "");
    // Compared exactly: the clock step must not run even one frame.
    EXPECT_EQ(rt().time().timeAsDouble(), gameTime);
    // The expected 45.5 is the 0.5 of the seconds step plus the 45 of the clock step, so running
    // game time moves the wall clock as well.
    EXPECT_NEAR(double(engine::WallClock::utcTicks() - wallBefore) / engine::WallClock::ticksPerSecond, 45.5,
                0.05);
    // A hundred years a step, up to the end of the year 9999 and no further.
    std::string error;
    // 3155760000 seconds are 36525 days, a hundred years of 365.25 days. A hundred such steps span
    // ten thousand years, enough to pass the end from any start, so the bound only keeps a runner
    // that never refuses from looping forever.
    for (int step = 0; step < 100 && error.empty(); ++step) {
        error = play("clock 3155760000\n");
    }
    EXPECT_THAT(error, HasSubstr("test.txt:1: clock would pass the end of the year 9999"));
    // The refused step must leave the clock where it was: not past the last tick, and less than
    // one step away from it.
    EXPECT_LE(engine::WallClock::utcTicks(), engine::WallClock::lastTick);
    EXPECT_GT(engine::WallClock::utcTicks(),
              engine::WallClock::lastTick - 3155760000 * engine::WallClock::ticksPerSecond);
}

TEST_F(ScriptRunnerTest, ClickPressesAndReleasesAtTheCentreOfAnElement) {
    // Two buttons side by side on a screen canvas: only the named one is clicked.
    engine::SceneObject* ui = rt().createObject("TestUI");
    ui->addComponent<engine::UiRect>();
    ui->addComponent<engine::Canvas>();
    int clicks[2] = {0, 0};
    // Declared after clicks, so the connections are destroyed before the array that their handlers
    // write to.
    std::vector<engine::Connection> counting;
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* o = rt().createObject(i == 0 ? "Left" : "Right");
        o->transform().setParent(&ui->transform(), false);
        auto* rect = o->addComponent<engine::UiRect>();
        // Anchors split the canvas in halves: i = 0 spans 0 to 0.5 across and i = 1 spans 0.5 to
        // 1, both over the full height. With sizeDelta at zero each button fills its half exactly,
        // so the two centres lie well apart.
        rect->anchorMin = {0.5f * static_cast<float>(i), 0.0f};
        rect->anchorMax = {0.5f * static_cast<float>(i + 1), 1.0f};
        rect->sizeDelta = {0.0f, 0.0f};
        o->addComponent<engine::UiImage>();
        // i is captured by value, as the loop variable is gone when a click arrives; clicks is
        // captured by reference, so the counts reach the test.
        counting.push_back(
            o->addComponent<engine::UiButton>()->clicked.connect([&clicks, i] { ++clicks[i]; }));
    }
    // Exists but is inactive, so clicking it must give the "not shown" message and not the one for
    // an unknown path.
    engine::SceneObject* hidden = rt().createObject("Hidden");
    hidden->transform().setParent(&ui->transform(), false);
    hidden->addComponent<engine::UiRect>();
    hidden->setActive(false);

    ASSERT_EQ(play("frames 1\nclick TestUI/Right\nframes 1\n"), "");
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
    ASSERT_EQ(play("click Left\nframes 1\n"), "") << "a name alone finds the first object of that name";
    EXPECT_EQ(clicks[0], 1);

    // path, error
    const std::pair<const char*, const char*> bad[] = {
        {"click", "test.txt:1: expected 'click OBJECT/PATH'"},
        {"click TestUI/Middle", "test.txt:1: no object 'TestUI/Middle' in the loaded scenes"},
        {"click TestUI/Hidden", "test.txt:1: 'TestUI/Hidden' is not shown (inactive)"},
        {"click Main Camera", "test.txt:1: 'Main Camera' is no UI element"},
    };
    for (const auto& [line, error] : bad) {
        // The scripts have no newline at the end, so a last line without one must still run.
        EXPECT_EQ(play(line), error);
    }
}

} // namespace
