#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/RecordingReader.h"
#include "support/RuntimeWith.h"

namespace {

using engine::InputEventKind;
using InputRuntime = testing_support::RuntimeWith<engine::Input>;

// What the game sees of the input in one frame.
std::string seen(const engine::Input& in) {
    return std::to_string(in.pointerPosition().x) + "," + std::to_string(in.pointerPosition().y) +
           (in.pointerHeld() ? " held" : "") + (in.pointerPressed() ? " pressed" : "") +
           (in.pointerReleased() ? " released" : "") + (in.keyHeld("Space") ? " space" : "");
}

// Six frames of a drag and a key with a stutter in the middle, queued between frames as a script or the
// platform does; what the game saw in each frame.
std::vector<std::string> playByHand(InputRuntime& rt) {
    auto& in = engine::Input::of(rt);
    const double deltas[] = {1.0 / 60, 1.0 / 60, 0.05, 1.0 / 60, 1.0 / 60, 1.0 / 60};
    std::vector<std::string> out;
    for (int f = 0; f < 6; ++f) {
        // f counts from 0 but frames count from 1: what is queued here is applied by the second
        // step and is recorded under frame 2.
        if (f == 1) {
            in.pointerDown({10.0f, 20.0f});
            in.pointerMove({11.5f, 20.0f});
        } else if (f == 3) {
            in.pointerMove({30.0f, 40.25f});
            in.keyDown("Space");
        } else if (f == 4) {
            in.pointerUp();
            in.keyUp("Space");
        }
        rt.step(deltas[f]);
        out.push_back(seen(in));
    }
    return out;
}

TEST(InputRecorder, RecordsEachEventAtTheFrameItTakesEffectAndStepsWhereTheyChange) {
    InputRuntime rt;
    engine::InputRecording start;
    start.seed = 9;
    start.level = "Level1";
    engine::InputRecorder recorder(rt, start);
    playByHand(rt);
    const engine::InputRecording r = recorder.recording();

    EXPECT_EQ(r.seed, 9u);
    EXPECT_EQ(r.level, "Level1");
    EXPECT_EQ(r.frames, 6);
    // Six deltas shrink to three entries. Frame 2 repeats the delta of frame 1, and frames 5 and 6
    // repeat that of frame 4, so they add none.
    const std::vector<engine::InputRecording::Step> steps = {{1, 1.0 / 60}, {3, 0.05}, {4, 1.0 / 60}};
    EXPECT_EQ(r.steps, steps);
    // pointerUp() takes no position, so its entry carries the last one moved to, {30, 40.25}.
    const std::vector<engine::InputRecording::Entry> events = {
        {2, {InputEventKind::PointerDown, {10.0f, 20.0f}, {}}},
        {2, {InputEventKind::PointerMove, {11.5f, 20.0f}, {}}},
        {4, {InputEventKind::PointerMove, {30.0f, 40.25f}, {}}},
        {4, {InputEventKind::KeyDown, {}, "Space"}},
        {5, {InputEventKind::PointerUp, {30.0f, 40.25f}, {}}},
        {5, {InputEventKind::KeyUp, {}, "Space"}},
    };
    EXPECT_EQ(r.events, events);
}

TEST(InputRecorder, AReplayShowsTheGameTheSameInputInEveryFrame) {
    std::vector<std::string> expected;
    std::string text;
    {
        InputRuntime recorded; // one runtime at a time
        engine::InputRecorder recorder(recorded, {});
        expected = playByHand(recorded);
        text = recorder.recording().write();
    }
    // Through the text, as a replay reads it from its file.
    std::string error;
    auto read = engine::RecordingReader::read(text, error);
    ASSERT_TRUE(read) << error;
    engine::InputReplay replay(*read);

    InputRuntime again;
    auto& in = engine::Input::of(again);
    std::vector<std::string> got;
    std::vector<double> deltas;
    while (again.time().frameCount() < replay.recording().frames) {
        // frameCount() is the number of frames already run, so + 1 names the one about to run. The
        // 1.0 passed in is in none of the expected deltas, so each frame time must come from the
        // recording.
        const double delta = replay.prepareFrame(in, again.time().frameCount() + 1, 1.0);
        again.step(delta);
        deltas.push_back(again.time().unscaledDeltaAsDouble());
        got.push_back(seen(in));
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(deltas, (std::vector<double>{1.0 / 60, 1.0 / 60, 0.05, 1.0 / 60, 1.0 / 60, 1.0 / 60}));
    EXPECT_TRUE(replay.allQueued());
}

// What the recording's text cannot hold is left out (events) or cut to its bound (a frame's step), with a
// warning, so that the recording always reads back.
TEST(InputRecorder, WhatARecordingCannotHoldNeverReachesItsText) {
    InputRuntime rt;
    engine::InputRecorder recorder(rt, {});
    auto& in = engine::Input::of(rt);
    engine::LogCapture log;
    in.pointerDown({1e30f, 5.0f});
    in.pointerMove({std::nanf(""), 1.0f});
    in.keyDown(std::string(201, 'K'));
    in.pointerMove({-1e6f, 1e6f});
    rt.step(1.0 / 60);
    rt.step(12.0); // a stopped program resumed
    const engine::InputRecording r = recorder.recording();
    const std::vector<engine::InputRecording::Entry> events = {
        {1, {InputEventKind::PointerMove, {-1e6f, 1e6f}, {}}}};
    EXPECT_EQ(r.events, events);
    const std::vector<engine::InputRecording::Step> steps = {{1, 1.0 / 60}, {2, 10.0}};
    EXPECT_EQ(r.steps, steps);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u) << testing::PrintToString(log.texts());
    std::string error;
    EXPECT_TRUE(engine::RecordingReader::read(r.write(), error)) << error;
}

TEST(InputRecorder, AFrameAskedForTwiceGetsItsEventsOnce) {
    // A minimised window does not step: its loop prepares the same frame again.
    engine::InputRecording r;
    r.events = {{2, {InputEventKind::PointerDown, {1.0f, 2.0f}, {}}}};
    r.frames = 3;
    engine::InputReplay replay(r);
    InputRuntime rt;
    auto& in = engine::Input::of(rt);
    struct Count : engine::InputObserver {
        int events = 0;
        void onInputEvent(const engine::InputEvent&) override { ++events; }
    } count;
    in.setObserver(&count);
    replay.prepareFrame(in, 1, 0.02);
    rt.step(0.02);
    replay.prepareFrame(in, 2, 0.02);
    // A second down while held is no new press, so pointerPressed() alone could not tell one
    // queued event from two. The observer's count can.
    replay.prepareFrame(in, 2, 0.02);
    rt.step(0.02);
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_EQ(count.events, 1);
    // count is declared after rt and dies before it, so it is detached while both still exist.
    in.setObserver(nullptr);
}

} // namespace
