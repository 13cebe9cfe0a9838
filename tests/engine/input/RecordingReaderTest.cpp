/*
 * Checks the text form of an input recording in both directions. A full recording from
 * everything() is written, read back and compared, and also serves to test which time step applies
 * to a frame. Malformed texts, most of them a valid head plus a bad line, must be refused with an
 * error that says what is wrong. The last test covers the freedom a file written by hand has in
 * spacing, comments and line ends.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/RecordingReader.h"

namespace {

using engine::InputEventKind;
using engine::InputRecording;
using engine::RecordingReader;
using ::testing::HasSubstr;
using namespace std::string_literals;

// Everything the format holds, numbers at awkward values included.
InputRecording everything() {
    InputRecording r;
    // The largest seed that fits, 18446744073709551615; the refusal cases try the number one above
    // it.
    r.seed = std::numeric_limits<uint64_t>::max();
    r.level = "Level 1 (night)";
    r.screen = {1080.0f, 1920.0f};
    r.insets = {0.0f, 88.5f, 0.0f, 34.0f};
    r.clockTicks = 638'500'000'000'000'000;
    // Frames ascend and may leave gaps, since a step holds until the next one. 1/60 has no exact
    // binary form, so it only reads back equal if enough digits are written.
    r.steps = {{1, 1.0 / 60.0}, {3, 0.016712345678901234}, {9, 0.0}};
    r.events = {
        {1, {InputEventKind::PointerDown, {540.1f, 960.0f}, {}}},
        {1, {InputEventKind::PointerMove, {-0.0f, 1e-7f}, {}}},
        {3, {InputEventKind::PointerMove, {1079.999f, 1.0f / 3.0f}, {}}},
        {4, {InputEventKind::PointerUp, {1079.999f, 0.333f}, {}}},
        {9, {InputEventKind::KeyDown, {}, "Left Shift"}},
        {12, {InputEventKind::KeyUp, {}, "Left Shift"}},
    };
    // Later than the last event, at frame 12: a recording may run on without further input.
    r.frames = 20;
    return r;
}

TEST(RecordingReader, WhatIsWrittenReadsBackBitForBit) {
    const InputRecording written = everything();
    const std::string text = written.write();
    std::string error;
    size_t levelLine = 0;
    const auto read = RecordingReader::read(text, error, &levelLine);
    ASSERT_TRUE(read) << error << "\n" << text;
    // Lines count from one, and the level follows the version and seed lines.
    EXPECT_EQ(levelLine, 3u) << "what names the level, for a level the program cannot find";
    EXPECT_EQ(*read, written);
    // Needs its own check because == treats -0 and 0 as equal, so the comparison above would not
    // notice a lost sign.
    EXPECT_TRUE(std::signbit(read->events[1].event.position.x)) << "-0 stays -0";
    EXPECT_EQ(read->write(), text);

    // Without the optional lines: the saved level, the replay's own clock.
    InputRecording bare;
    bare.frames = 0;
    const auto again = RecordingReader::read(bare.write(), error, &levelLine);
    ASSERT_TRUE(again) << error;
    // The variable still held 3 from the first read, so this shows that read() sets it to 0 when
    // the text names no level.
    EXPECT_EQ(levelLine, 0u);
    EXPECT_EQ(*again, bare);
    EXPECT_FALSE(again->clockTicks);
}

TEST(RecordingReader, TimeStepsHoldUntilTheNextOne) {
    const InputRecording r = everything();
    // The second argument is the fallback for frames before the first recorded step, here frame 0.
    EXPECT_EQ(r.stepAt(0, 0.5), 0.5) << "before the first step";
    EXPECT_EQ(r.stepAt(1, 0.5), 1.0 / 60.0);
    EXPECT_EQ(r.stepAt(2, 0.5), 1.0 / 60.0);
    EXPECT_EQ(r.stepAt(3, 0.5), 0.016712345678901234);
    // The last step has no end, so it holds even past the recording's 20 frames. Its 0.0 counts as
    // a real step and does not bring back the fallback.
    EXPECT_EQ(r.stepAt(100, 0.5), 0.0);
}

TEST(RecordingReader, BadFilesAreRefusedNamingTheLine) {
    const std::string head = "rollbomb-input 1\nseed 1\nscreen 1080 1920\n";
    struct Case {
        // A std::string and not a plain pointer, because one case holds a zero byte; the s suffix
        // on its literal keeps the text from ending there.
        std::string text;
        const char* error;
    };
    // Some cases fix which check comes first: "seed -1" after the head is reported as a second
    // seed line, not as a bad number. Others sit just past a limit, such as frame 100000001, a key
    // of 201 characters or a step of 11 seconds.
    const Case cases[] = {
        {"", "line 1: not an input recording (it is empty)"},
        {"\n# nothing\n", "not an input recording (it is empty)"},
        {"hello\n", "line 1: not an input recording"},
        {"rollbomb-input 2\n", "line 1: unknown version '2' (this build reads version 1)"},
        {"rollbomb-input one\n", "line 1: unknown version 'one'"},
        {"rollbomb-input 1\nscreen 1080 1920\nend 1\n", "no 'seed' line"},
        {"rollbomb-input 1\nseed 1\nend 1\n", "no 'screen' line"},
        {head, "no 'end' line: the recording was cut short"},
        {head + "3 down 1 2\n", "no 'end' line"},
        {head + "seed 2\nend 0\n", "line 4: a second 'seed' line"},
        {head + "seed -1\nend 0\n", "line 4: a second 'seed' line"},
        {"rollbomb-input 1\nseed -1\n", "line 2: expected 'seed N'"},
        {"rollbomb-input 1\nseed 18446744073709551616\n", "line 2: expected 'seed N'"},
        {head + "speed 3\n", "line 4: unknown line 'speed'"},
        {head + "level\n", "line 4: expected 'level NAME'"},
        {"rollbomb-input 1\nseed 1\nscreen 0 1920\n", "line 3: expected 'screen WIDTH HEIGHT'"},
        {"rollbomb-input 1\nseed 1\nscreen nan 1920\n", "line 3: expected 'screen"},
        {head + "insets 0 0 0\n", "line 4: expected 'insets"},
        {head + "insets 0 -1 0 0\n", "line 4: expected 'insets"},
        {head + "clock -5\n", "line 4: expected 'clock TICKS'"},
        {head + "1 down 1 2\nseed 3\n", "line 5: 'seed' after the first frame line"},
        {head + "0 down 1 2\n", "line 4: bad frame number '0'"},
        {head + "-3 down 1 2\n", "line 4: bad frame number '-3'"},
        {head + "1.5 down 1 2\n", "line 4: bad frame number '1.5'"},
        {head + "100000001 down 1 2\n", "line 4: bad frame number"},
        {head + "99999999999999999999 down 1 2\n", "line 4: bad frame number"},
        {head + "5 down 1 2\n4 up 1 2\n", "line 5: frame 4 comes after frame 5 (frames go backwards)"},
        {head + "5 down 1 2\nend 4\n", "line 5: expected 'end FRAMES'"},
        {head + "5\n", "line 4: expected 'FRAME what ...'"},
        {head + "5 jump 1 2\n", "line 4: unknown event 'jump'"},
        {head + "5 down 1\n", "line 4: expected 'FRAME down X Y'"},
        {head + "5 move 1 2 3\n", "line 4: expected 'FRAME move X Y'"},
        {head + "5 move nan 2\n", "line 4: expected 'FRAME move X Y'"},
        {head + "5 move 1 inf\n", "line 4: expected 'FRAME move X Y'"},
        {head + "5 move 1 1e30\n", "line 4: expected 'FRAME move X Y'"},
        {head + "5 move 0x10 2\n", "line 4: expected 'FRAME move X Y'"},
        {head + "5 up 1,5 2\n", "line 4: expected 'FRAME up X Y'"},
        {head + "5 key-down\n", "line 4: expected 'FRAME key-down KEY'"},
        {head + "5 key-up " + std::string(201, 'K') + "\n",
         "line 4: expected 'FRAME key-up KEY', a name of at most 200"},
        {head + "5 step -0.1\n", "line 4: expected 'FRAME step SECONDS'"},
        {head + "5 step 11\n", "line 4: expected 'FRAME step SECONDS'"},
        {head + "5 step nan\n", "line 4: expected 'FRAME step SECONDS'"},
        {head + "5 step 0.02\n5 step 0.03\n", "line 5: a second time step for frame 5"},
        {head + "5 down 1 2\n5 step 0.03\n", "line 5: the time step of frame 5 comes after its events"},
        {head + "end 3\n1 down 1 2\n", "line 5: nothing may follow the 'end' line"},
        {head + "end 3\nend 3\n", "line 5: nothing may follow"},
        {head + std::string(300, '#') + "\n", "line 4: line longer than 256 bytes"},
        {head + "5 down 1 2\0\n"s, "line 4: binary data (byte 0x00)"},
        {"rollbomb-input 1\n\x7f\x45LF\n", "line 2: binary data (byte 0x7f)"},
        {head + "5 key-down A\x1b[2J\n", "line 4: binary data (byte 0x1b)"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its text, cut to 120 characters because some cases are a few
        // hundred long.
        SCOPED_TRACE(c.text.substr(0, 120));
        std::string error;
        EXPECT_FALSE(RecordingReader::read(c.text, error));
        // Only a part has to match, so a case may give just the start of a longer message.
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST(RecordingReader, CommentsBlankLinesTabsAndWindowsLineEndsAreText) {
    // Mixes what the reader must tolerate: a comment before the version line, blank lines, a tab
    // or several spaces as separators, an indented frame line, and a last line without a line end.
    const std::string text = "# made by hand\r\nrollbomb-input 1\r\n\r\nseed\t7\r\nscreen 100 200\r\n"
                             "level  Level1  \r\n  2 key-down Space \r\n# done\r\nend 2";
    std::string error;
    const auto r = RecordingReader::read(text, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 7u);
    // The doubled space before the name and the blanks and carriage return after it are not part
    // of it.
    EXPECT_EQ(r->level, "Level1");
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->events[0].event.key, "Space");
    // The end may name the same frame as the last event, here 2; only a smaller number is refused,
    // as with "end 4" after frame 5.
    EXPECT_EQ(r->frames, 2);
}

} // namespace
