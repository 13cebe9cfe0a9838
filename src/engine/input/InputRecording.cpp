/*
 * Decides which events and steps the text form can hold, writes a recording as text and looks up
 * the time step of a frame. Writing puts the header lines first, then merges the two lists by
 * frame, then closes with the frame count. Both the merge and the lookup rely on steps and events
 * being in frame order already; nothing here sorts them.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/base/portable/NumberText.h"

namespace engine {

namespace {

template <class N> void appendNumber(std::string& out, N value) {
    if constexpr (std::is_floating_point_v<N>) {
        out += NumberText::general(value);
    } else {
        // 32 bytes are ample for a 64-bit integer, which takes 20 characters at most.
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
        out.append(buffer, ec == std::errc() ? end : buffer);
    }
}

void appendFrame(std::string& out, int64_t frame, const char* verb) {
    appendNumber(out, frame);
    out += ' ';
    out += verb;
}

void appendPoint(std::string& out, glm::vec2 p) {
    out += ' ';
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
}

const char* verbOf(InputEventKind kind) {
    switch (kind) {
    case InputEventKind::PointerDown:
        return "down";
    case InputEventKind::PointerMove:
        return "move";
    case InputEventKind::PointerUp:
        return "up";
    case InputEventKind::KeyDown:
        return "key-down";
    case InputEventKind::KeyUp:
        return "key-up";
    }
    return "?";
}

// The finite test turns away NaN and infinities before the bound is compared.
bool isCoordinate(float value) {
    return std::isfinite(value) && std::abs(value) <= InputRecording::maxCoordinate;
}

} // namespace

bool InputRecording::holds(const InputEvent& event) {
    if (event.kind == InputEventKind::KeyDown || event.kind == InputEventKind::KeyUp) {
        const std::string& key = event.key;
        // A space at either end would be lost, since the reader trims what follows the verb;
        // spaces inside a name survive.
        return !key.empty() && key.size() <= maxKeyLength && key.front() != ' ' && key.back() != ' ' &&
               std::none_of(key.begin(), key.end(), [](char c) {
                   // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for
                   // control bytes without the cast.
                   const auto u = static_cast<unsigned char>(c);
                   return u < 0x20 || u == 0x7f;
               });
    }
    return isCoordinate(event.position.x) && isCoordinate(event.position.y);
}

bool InputRecording::holdsStep(double seconds) {
    return std::isfinite(seconds) && seconds >= 0.0 && seconds <= maxStep;
}

std::string InputRecording::coordinateRange() {
    const std::string bound = std::to_string(static_cast<int64_t>(maxCoordinate));
    return "from -" + bound + " to " + bound;
}

std::string InputRecording::write() const {
    std::string out = header;
    out += ' ';
    appendNumber(out, formatVersion);
    out += "\nseed ";
    appendNumber(out, seed);
    if (!level.empty()) {
        out += "\nlevel " + level;
    }
    out += "\nscreen";
    appendPoint(out, screen);
    out += "\ninsets";
    appendPoint(out, {insets.x, insets.y});
    appendPoint(out, {insets.z, insets.w});
    if (clockTicks) {
        out += "\nclock ";
        appendNumber(out, *clockTicks);
    }
    out += '\n';
    // Steps and events merged by frame; a frame's step comes before its events.
    size_t s = 0;
    // Goes one round past the last event, with no upper frame, so that steps later than the last
    // event are written too. Steps at frames 1 and 5 with an event at 3 come out as step 1, event
    // 3, step 5.
    for (size_t e = 0; e <= events.size(); ++e) {
        const int64_t until = e < events.size() ? events[e].frame : INT64_MAX;
        for (; s < steps.size() && steps[s].frame <= until; ++s) {
            appendFrame(out, steps[s].frame, "step ");
            appendNumber(out, steps[s].seconds);
            out += '\n';
        }
        if (e == events.size()) {
            break;
        }
        const Entry& entry = events[e];
        appendFrame(out, entry.frame, verbOf(entry.event.kind));
        if (entry.event.kind == InputEventKind::KeyDown || entry.event.kind == InputEventKind::KeyUp) {
            out += ' ' + entry.event.key;
        } else {
            appendPoint(out, entry.event.position);
        }
        out += '\n';
    }
    out += "end ";
    appendNumber(out, frames);
    out += '\n';
    return out;
}

double InputRecording::stepAt(int64_t frame, double before) const {
    // Finds the first step later than the frame; the one before it is in force. With steps at 1
    // and 5, frame 4 gets the step of 1, frame 5 its own, and frame 0 gets `before`.
    auto after = std::upper_bound(steps.begin(), steps.end(), frame,
                                  [](int64_t f, const Step& step) { return f < step.frame; });
    return after == steps.begin() ? before : std::prev(after)->seconds;
}

} // namespace engine
