#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputRecording.h"

namespace engine {

// Reads the text of an input recording (InputRecording::write). Anything it does not understand refuses
// the whole file with a message naming the line: a missing or unknown version, an unknown or repeated
// line, numbers that are not numbers or not in their range (NaN, infinite or huge coordinates: what
// InputRecording::holds and holdsStep refuse), frames
// going backwards, a line longer than maxLineLength, control bytes (binary data), a missing "end".
// Never reads past the text it is given.
class RecordingReader {
public:
    static constexpr size_t maxLineLength = 256;
    static constexpr int64_t maxFrame = 100'000'000; // 19 days at 90 frames a second
    static constexpr float maxScreen = 65'536.0f;    // pixels
    // Events and steps are held to InputRecording's own bounds (holds, holdsStep). The longest key line,
    // "100000000 key-down KEY", fits a line.
    static_assert(sizeof("100000000 key-down ") - 1 + InputRecording::maxKeyLength <= maxLineLength);

    // With `levelLine`, the number of the line that named the level is put there (0: none did), so that
    // a level the program cannot find is reported at its line.
    static std::optional<InputRecording> read(std::string_view text, std::string& error,
                                              size_t* levelLine = nullptr);

private:
    RecordingReader() = default;
    bool readLine(std::string_view line, std::string& error);
    bool readHeaderLine(const std::string& verb, const std::vector<std::string_view>& args,
                        std::string_view rest, std::string& error);
    bool readFrameLine(const std::vector<std::string_view>& args, std::string_view rest, std::string& error);
    bool readEvent(int64_t frame, const std::string& verb, const std::vector<std::string_view>& args,
                   std::string_view rest, std::string& error);
    bool finish(std::string& error);

    InputRecording out_;
    bool sawVersion_ = false;
    bool sawFrames_ = false; // a frame line came: the header is over
    bool sawEnd_ = false;
    std::vector<std::string> seen_; // header lines read, each allowed once
    int64_t lastFrame_ = 0;
    size_t lineNumber_ = 0; // of the line being read
    size_t levelLine_ = 0;
};

} // namespace engine
