#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Lines go to standard output unless a capture is active;
// failures of data or services are logged with a category prefix ("Scene: ...").
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Extra receivers of every line; the id removes it again.
    static int addSink(Sink sink);
    static void removeSink(int id);

    // Standard output on or off (captures turn it off while they live).
    static void setConsoleEnabled(bool enabled);
    static bool consoleEnabled();
};

// Collects every log line written while it lives; tests read what the code logged.
class LogCapture {
public:
    explicit LogCapture(bool muteConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    // True when some line contains the fragment.
    bool contains(std::string_view fragment) const;
    size_t count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sinkId_;
    bool restoreConsole_;
};

} // namespace engine
