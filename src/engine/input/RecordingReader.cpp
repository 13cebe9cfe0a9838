/*
 * Parses the text of a recording line by line and stops at the first line that breaks a rule.
 * read() cuts out a line, checks its length and bytes, and passes it to readLine, which sorts it
 * by its first word into version, end, frame or header line. The order version, header, frames,
 * end is kept by three flags that are set once and not cleared, while lastFrame_ keeps frames from
 * going backwards. What was read gathers in out_, which is handed over after finish() has found
 * nothing lacking.
 */
#include "engine/input/RecordingReader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/PlainText.h"
#include "engine/core/base/WallClock.h"

namespace engine {

namespace {

// The number is parsed straight into `out`, so a value out of range may already be there when this
// returns false; read() then drops the whole recording.
template <class N> bool finiteIn(std::string_view text, N low, N high, N& out) {
    return parseNumber(text, out) && std::isfinite(out) && out >= low && out <= high;
}

bool frameNumber(std::string_view text, int64_t& out) {
    return parseNumber(text, out) && out >= 1 && out <= RecordingReader::maxFrame;
}

// What follows the first `skip` words, trimmed: a key or scene name may have spaces in it.
std::string_view restAfter(std::string_view line, size_t skip) {
    // "12 key-down Page Up" with a skip of 2 gives "Page Up"; a skip of 0 just trims. Looking for
    // spaces alone is enough because read() has turned tabs into spaces. A line with fewer words
    // than `skip` gives an empty view.
    size_t i = 0;
    for (size_t w = 0; w < skip; ++w) {
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        while (i < line.size() && line[i] != ' ') {
            ++i;
        }
    }
    return trimBlanks(line.substr(i));
}

std::string hexByte(unsigned char c) {
    std::string out = "0x";
    out += hexDigits(c, 2);
    return out;
}

// A control byte (other than a tab) means the file is not text.
bool isText(std::string_view line, std::string& error) {
    for (char ch : line) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, count as text.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            error = "binary data (byte " + hexByte(c) + ")";
            return false;
        }
    }
    return true;
}

// Built piece by piece: GCC 12's optimiser warns falsely (-Wrestrict) on "literal" + string.
std::string quoted(std::string_view s) {
    std::string out(1, '\'');
    // Cut to 40 bytes, so a long bad word doesn't swamp the message.
    out += s.substr(0, 40);
    out += s.size() > 40 ? "...'" : "'";
    return out;
}

} // namespace

std::optional<InputRecording> RecordingReader::read(std::string_view text, std::string& error,
                                                    size_t* levelLine) {
    RecordingReader reader;
    // A reference to the member, so that readHeaderLine sees the current number when it notes the
    // level's line.
    size_t& number = reader.lineNumber_;
    while (!text.empty()) {
        ++number;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline takes the rest of the text, which leaves nothing and ends
        // the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Accepts files with Windows line ends; the '\r' would otherwise be refused as a control
        // byte.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::string why;
        if (line.size() > maxLineLength) {
            why = "line longer than " + std::to_string(maxLineLength) + " bytes";
        } else if (isText(line, why)) {
            // The words split from `flat` are views into it and die with this round, so whatever
            // is kept must be copied, as the level and key names are.
            std::string flat(line);
            std::replace(flat.begin(), flat.end(), '\t', ' ');
            reader.readLine(flat, why);
        }
        // A filled `why` is what marks failure, and readLine's result is not looked at. A new path
        // that returns false there must set the message too, or the bad line would pass unnoticed.
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
    }
    if (!reader.finish(error)) {
        return std::nullopt;
    }
    if (levelLine) {
        *levelLine = reader.levelLine_;
    }
    // The move is spelled out because out_ is a member of a local, which a plain return would
    // copy.
    return std::move(reader.out_);
}

bool RecordingReader::readLine(std::string_view line, std::string& error) {
    const std::string_view content = restAfter(line, 0);
    // Blank lines and '#' comments are fine anywhere, even before the version line or after the
    // end line.
    if (content.empty() || content.front() == '#') {
        return true;
    }
    const std::vector<std::string_view> args = splitWords(content);
    const std::string verb(args[0]);
    // The first line with content has to be the version line, so no other line is interpreted
    // under an unknown format.
    if (!sawVersion_) {
        int version = 0;
        if (verb != InputRecording::header || args.size() != 2) {
            error = "not an input recording (it starts with '" + std::string(InputRecording::header) +
                    " VERSION')";
            return false;
        }
        if (!parseNumber(args[1], version) || version != InputRecording::formatVersion) {
            error = "unknown version " + quoted(args[1]) + " (this build reads version " +
                    std::to_string(InputRecording::formatVersion) + ")";
            return false;
        }
        sawVersion_ = true;
        return true;
    }
    if (sawEnd_) {
        error = "nothing may follow the 'end' line";
        return false;
    }
    if (verb == "end") {
        // lastFrame_ is 0 until a frame line is accepted, so "end 0" closes a recording without
        // frames. If the last step or event was at frame 50, "end 49" is refused.
        if (args.size() != 2 || !parseNumber(args[1], out_.frames) || out_.frames < lastFrame_ ||
            out_.frames > maxFrame) {
            error = "expected 'end FRAMES', a whole number from the last event's frame (" +
                    std::to_string(lastFrame_) + ") to " + std::to_string(maxFrame);
            return false;
        }
        sawEnd_ = true;
        return true;
    }
    // A leading sign counts as a frame line too, so "-3 down 1 2" is reported as a bad frame
    // number and not as an unknown header line.
    if (!verb.empty() && ((verb[0] >= '0' && verb[0] <= '9') || verb[0] == '-' || verb[0] == '+')) {
        sawFrames_ = true;
        return readFrameLine(args, content, error);
    }
    if (sawFrames_) {
        error = quoted(verb);
        error += " after the first frame line (the header comes first)";
        return false;
    }
    return readHeaderLine(verb, args, content, error);
}

bool RecordingReader::readHeaderLine(const std::string& verb, const std::vector<std::string_view>& args,
                                     std::string_view rest, std::string& error) {
    // seen_ serves twice: here it refuses repeats, and in finish() it shows whether the required
    // lines came.
    if (std::find(seen_.begin(), seen_.end(), verb) != seen_.end()) {
        error = "a second '" + verb + "' line";
        return false;
    }
    if (verb == "seed") {
        if (args.size() != 2 || !parseNumber(args[1], out_.seed)) {
            error = "expected 'seed N', a whole number from 0 to 18446744073709551615";
            return false;
        }
    } else if (verb == "level") {
        // Taken from the line and not from args[1], since a name may have spaces: "level Old Mill"
        // gives "Old Mill".
        out_.level = std::string(restAfter(rest, 1));
        if (out_.level.empty()) {
            error = "expected 'level NAME'";
            return false;
        }
        levelLine_ = lineNumber_;
    } else if (verb == "screen") {
        if (args.size() != 3 || !finiteIn(args[1], 1.0f, maxScreen, out_.screen.x) ||
            !finiteIn(args[2], 1.0f, maxScreen, out_.screen.y)) {
            error = "expected 'screen WIDTH HEIGHT' in pixels, each from 1 to 65536";
            return false;
        }
    } else if (verb == "insets") {
        if (args.size() != 5 || !finiteIn(args[1], 0.0f, maxScreen, out_.insets.x) ||
            !finiteIn(args[2], 0.0f, maxScreen, out_.insets.y) ||
            !finiteIn(args[3], 0.0f, maxScreen, out_.insets.z) ||
            !finiteIn(args[4], 0.0f, maxScreen, out_.insets.w)) {
            error = "expected 'insets LEFT TOP RIGHT BOTTOM' in pixels, each from 0 to 65536";
            return false;
        }
    } else if (verb == "clock") {
        int64_t ticks = 0;
        if (args.size() != 2 || !parseNumber(args[1], ticks) || ticks < 0 || ticks > WallClock::lastTick) {
            error = "expected 'clock TICKS', the wall clock in 100 ns ticks from the year 1";
            return false;
        }
        out_.clockTicks = ticks;
    } else {
        error = "unknown line " + quoted(verb);
        return false;
    }
    seen_.push_back(verb);
    return true;
}

bool RecordingReader::readFrameLine(const std::vector<std::string_view>& args, std::string_view rest,
                                    std::string& error) {
    int64_t frame = 0;
    if (!frameNumber(args[0], frame)) {
        error = "bad frame number " + quoted(args[0]) + " (a whole number from 1 to " +
                std::to_string(maxFrame) + ")";
        return false;
    }
    // An equal frame is allowed, because a step and several events may share one.
    if (frame < lastFrame_) {
        error = "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame_) +
                " (frames go backwards)";
        return false;
    }
    if (args.size() < 2) {
        error = "expected 'FRAME what ...' after the frame number";
        return false;
    }
    const std::string verb(args[1]);
    if (verb == "step") {
        double seconds = 0;
        if (args.size() != 3 || !parseNumber(args[2], seconds) || !InputRecording::holdsStep(seconds)) {
            error = "expected 'FRAME step SECONDS', a number from 0 to " +
                    std::to_string(static_cast<int>(InputRecording::maxStep));
            return false;
        }
        // Frames don't go backwards, so comparing with the last step is enough to find a
        // duplicate.
        if (!out_.steps.empty() && out_.steps.back().frame == frame) {
            error = "a second time step for frame " + std::to_string(frame);
            return false;
        }
        // A frame's step has to stand before its events, the order in which write() puts them.
        if (!out_.events.empty() && out_.events.back().frame == frame) {
            error = "the time step of frame " + std::to_string(frame) + " comes after its events";
            return false;
        }
        out_.steps.push_back({frame, seconds});
    } else if (!readEvent(frame, verb, args, rest, error)) {
        return false;
    }
    // Moved on after the line is accepted; the next frame line and the end line are measured
    // against it.
    lastFrame_ = frame;
    return true;
}

bool RecordingReader::readEvent(int64_t frame, const std::string& verb,
                                const std::vector<std::string_view>& args, std::string_view rest,
                                std::string& error) {
    InputEvent e;
    if (verb == "down" || verb == "move" || verb == "up") {
        e.kind = verb == "down"   ? InputEventKind::PointerDown
                 : verb == "move" ? InputEventKind::PointerMove
                                  : InputEventKind::PointerUp;
        if (args.size() != 4 || !parseNumber(args[2], e.position.x) || !parseNumber(args[3], e.position.y) ||
            !InputRecording::holds(e)) {
            error = "expected 'FRAME " + verb + " X Y' in pixels, each " + InputRecording::coordinateRange();
            return false;
        }
    } else if (verb == "key-down" || verb == "key-up") {
        e.kind = verb == "key-down" ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        // The rest of the line after frame and verb, so "Page Up" stays one key. Without a name it
        // is empty, which holds() refuses.
        e.key = std::string(restAfter(rest, 2));
        if (!InputRecording::holds(e)) {
            error = "expected 'FRAME " + verb + " KEY', a name of at most " +
                    std::to_string(InputRecording::maxKeyLength) + " bytes";
            return false;
        }
    } else {
        error = "unknown event " + quoted(verb) + " (step, down, move, up, key-down, key-up)";
        return false;
    }
    out_.events.push_back({frame, std::move(e)});
    return true;
}

// Checks what can't be known until the text has run out. It runs after read()'s loop, so its
// messages don't get the line prefix added there.
bool RecordingReader::finish(std::string& error) {
    if (!sawVersion_) {
        error = "line 1: not an input recording (it is empty)";
        return false;
    }
    // Level, insets and clock may be left out and keep their defaults; these two may not.
    for (const char* required : {"seed", "screen"}) {
        if (std::find(seen_.begin(), seen_.end(), required) == seen_.end()) {
            error = std::string("no '") + required + "' line in the header";
            return false;
        }
    }
    if (!sawEnd_) {
        error = "no 'end' line: the recording was cut short";
        return false;
    }
    return true;
}

} // namespace engine
