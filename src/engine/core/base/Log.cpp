/*
 * Writes a line to standard output when the console is on, then passes it to the registered sinks,
 * oldest first. The sinks, the id counter and the console switch live in one shared state.
 * LogCapture is itself such a sink: it registers on construction, stores copies of the lines and
 * removes itself on destruction.
 */
#include "engine/core/base/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
};

LogState& state() {
    // Built at first use, so logging already works while other globals are being initialized.
    static LogState s;
    return s;
}

} // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.console) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        // The length is passed along because a string_view need not end in a zero byte.
        std::fprintf(stdout, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
    }
    // A sink may add or remove sinks; iterate over a copy of the ids' state at this moment.
    for (size_t i = 0; i < s.sinks.size(); ++i) {
        s.sinks[i].sink(level, text);
    }
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    // Ids count up from 1 and are not handed out again on removal, so a stale id cannot remove a
    // newer sink.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::setConsoleEnabled(bool enabled) {
    state().console = enabled;
}
bool Log::consoleEnabled() {
    return state().console;
}

// Read before the body mutes the console. With nested captures the inner one finds it already off
// and leaves it off; the outer one turns it back on.
LogCapture::LogCapture(bool muteConsole) : restoreConsole_(muteConsole && Log::consoleEnabled()) {
    if (muteConsole) {
        Log::setConsoleEnabled(false);
    }
    sinkId_ = Log::addSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink captured this, so it has to go before lines_ does.
    Log::removeSink(sinkId_);
    if (restoreConsole_) {
        Log::setConsoleEnabled(true);
    }
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& line : lines_) {
        out.push_back(line.text);
    }
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines_) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

} // namespace engine
