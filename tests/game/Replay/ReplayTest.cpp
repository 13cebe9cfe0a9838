#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/WallClock.h"
#include "engine/core/data/StateHash.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/RecordingReader.h"
#include "game/Bot/AutoPlayer.h"
#include "support/HeadlessGame.h"

namespace {

// The shipped level the finger plays.
constexpr const char* kLevel = "Level1";

// The whole game, headless, booted on a level as the program's --level does; every run starts from a
// fresh data folder and the same calendar time, as a replay of a recording does.
class Replay : public HeadlessGame {
protected:
    void TearDown() override {
        runData_.reset();
        HeadlessGame::TearDown();
    }

    void freshRun(const char* level = kLevel) {
        runData_.reset();
        runData_ = std::make_unique<testing_support::TempFolder>(
            testing_support::TempFolder::Role::PersistentData, "replay");
        restart(header().seed);
        engine::WallClock::useManual(*header().clockTicks);
        const auto index = game::findSceneByName(rt().buildList(), level);
        ASSERT_TRUE(index);
        ASSERT_NE(game::startGame(rt(), index), nullptr);
    }

    static engine::InputRecording header() {
        engine::InputRecording h;
        h.seed = 3;
        h.level = kLevel;
        h.clockTicks = fixedStartTicks;
        return h;
    }

    // A finger that taps the game into play, then drags the agent left and right, lets go (a bomb each
    // time), and for a while runs at half the frame rate, as a slow phone does.
    void playWithAFinger() {
        auto& input = engine::Input::of(rt());
        const glm::vec2 middle{540.0f, 960.0f};
        frames(10);
        input.pointerDown(middle);
        frames(2);
        input.pointerUp();
        frames(20);
        for (int round = 0; round < 3; ++round) {
            input.pointerDown(middle);
            for (int i = 1; i <= 12; ++i) {
                input.pointerMove(middle +
                                  glm::vec2((round % 2 ? -25.0f : 25.0f) * static_cast<float>(i), 0.0f));
                frames(2);
            }
            input.pointerUp();
            if (round == 1) {
                loop().setFrameDelta(1.0 / 30.0);
                frames(30);
                loop().setFrameDelta(engine::HeadlessLoop::defaultFrameDelta);
            }
            frames(40);
        }
    }

    engine::InputRecording record() {
        freshRun();
        engine::InputRecorder recorder(rt(), header());
        playWithAFinger();
        return recorder.recording();
    }

    uint64_t replay(const engine::InputRecording& recording, const char* level = kLevel) {
        freshRun(level);
        engine::InputReplay player(recording);
        auto& input = engine::Input::of(rt());
        while (rt().time().frameCount() < recording.frames) {
            loop().setFrameDelta(player.prepareFrame(input, rt().time().frameCount() + 1, 1.0 / 60.0));
            loop().frame();
        }
        return engine::StateHash::of(rt());
    }

    std::unique_ptr<testing_support::TempFolder> runData_;
};

TEST_F(Replay, ARecordedLevelReplaysToTheSameStateAndOneFrameLaterDoesNot) {
    const engine::InputRecording recording = record();
    const uint64_t recorded = engine::StateHash::of(rt());
    ASSERT_EQ(rt().activeScene()->name(), kLevel);
    ASSERT_GT(recording.events.size(), 30u);
    ASSERT_GT(recording.steps.size(), 2u) << "the slow stretch is in the recording";

    // Through the file's text, as --replay reads it.
    std::string error;
    const auto read = engine::RecordingReader::read(recording.write(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(replay(*read), recorded) << "the same input at the same frames, the same state";

    // The first drag's release (alone in its frame) one frame later.
    engine::InputRecording late = *read;
    for (auto& entry : late.events) {
        if (entry.event.kind == engine::InputEventKind::PointerUp && entry.frame > 20) {
            ++entry.frame;
            break;
        }
    }
    EXPECT_NE(replay(late), recorded);
}

// The bot's fingers are recorded as a person's; the replay, without the bot, ends where the bot's run
// did. The bot's ground probes must leave the physics as they found it: a probe that pushed fresh
// bounding boxes into the engine reordered its pair finding, and the pieces of the first barrel the
// bot blew up flew apart differently in the replay.
TEST_F(Replay, ARunTheBotPlayedReplaysWithoutTheBotToTheSameState) {
    constexpr const char* level = "Level2";
    freshRun(level);
    engine::InputRecording recording = [&] {
        engine::InputRecording h = header();
        h.level = level;
        engine::InputRecorder recorder(rt(), h);
        Bot::AutoPlayer::of(rt()).setOn(true);
        frames(300);
        return recorder.recording();
    }();
    Bot::AutoPlayer::of(rt()).setOn(false);
    const uint64_t played = engine::StateHash::of(rt());
    ASSERT_GT(recording.events.size(), 6u);
    EXPECT_EQ(replay(recording, level), played);
}

} // namespace
