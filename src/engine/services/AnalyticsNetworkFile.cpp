#include "engine/services/AnalyticsNetworkFile.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/base/portable/NumberText.h"
#include "engine/core/data/Files.h"

namespace engine {

namespace {

using Line = nlohmann::ordered_json;

Line lineOf(const char* kind) {
    Line line;
    line["time"] = AnalyticsNetworkFile::isoTimestamp(WallClock::utcTicks());
    line["kind"] = kind;
    return line;
}

// One compact line, keys in the order they were set. A text that is not UTF-8 gets replacement
// characters rather than losing the event.
std::string textOf(const Line& line) {
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The double nearest to the float's shortest text, so the file shows 0.1 rather than the float's exact
// binary value 0.10000000149011612. JSON has no NaN or infinities: they become null.
Line numberOf(float v) {
    if (!std::isfinite(v)) {
        return nullptr;
    }
    return std::strtod(NumberText::general(v).c_str(), nullptr);
}

// The file's size; -1 when it cannot be told.
off_t sizeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

// True when the file is not empty and its last byte is not a line end: a write torn by a crash.
bool endsMidLine(int fd, off_t size) {
    char last = '\n';
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

} // namespace

AnalyticsNetworkFile::AnalyticsNetworkFile(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path AnalyticsNetworkFile::defaultPath() {
    return Files::persistentDataPath() / defaultFileName;
}

void AnalyticsNetworkFile::initialise() {
    // Marks where a run begins when reading the file.
    append(textOf(lineOf("initialise")));
}

void AnalyticsNetworkFile::progressionEvent(ProgressionStatus status, std::string_view progression01) {
    Line line = lineOf("progression");
    line["status"] = nameOf(status);
    line["progression01"] = progression01;
    append(textOf(line));
}

void AnalyticsNetworkFile::designEvent(std::string_view eventName, std::optional<float> value) {
    Line line = lineOf("design");
    line["name"] = eventName;
    if (value) {
        line["value"] = numberOf(*value);
    }
    append(textOf(line));
}

void AnalyticsNetworkFile::resourceEvent(FlowType flow, std::string_view currency, float amount,
                                         std::string_view itemType, std::string_view itemId) {
    Line line = lineOf("resource");
    line["flow"] = nameOf(flow);
    line["currency"] = currency;
    line["amount"] = numberOf(amount);
    line["itemType"] = itemType;
    line["itemId"] = itemId;
    append(textOf(line));
}

std::string AnalyticsNetworkFile::isoTimestamp(int64_t utcTicks) {
    using namespace std::chrono;
    using Ticks = duration<int64_t, std::ratio<1, WallClock::ticksPerSecond>>;
    const sys_time<milliseconds> time{floor<milliseconds>(Ticks(utcTicks - WallClock::unixEpochTicks))};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

bool AnalyticsNetworkFile::append(std::string line) const {
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    // O_APPEND puts every write at the end, and one write of the whole line leaves no buffered half
    // behind: earlier lines are never touched.
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("Analytics: cannot append to " + file_.string() + ": " + std::strerror(errno) +
                   "; the event is dropped");
        return false;
    }
    // After a crash mid-write the last line may be cut short; start on a fresh line so that only that
    // line is unreadable, not this one too.
    const off_t sizeBefore = sizeOf(fd);
    if (endsMidLine(fd, sizeBefore)) {
        line.insert(line.begin(), '\n');
    }
    line += '\n';
    bool ok = Files::writeAll(fd, line);
    const int savedErrno = errno;
    // A full disk may take part of the line: cut it off again, so the file still ends with whole lines.
    if (!ok && (sizeBefore < 0 || ::ftruncate(fd, sizeBefore) != 0)) {
        Log::error("Analytics: cannot cut the unfinished line off " + file_.string());
    }
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Log::error("Analytics: cannot append to " + file_.string() + ": " + std::strerror(savedErrno) +
                   "; the event is dropped");
    }
    return ok;
}

} // namespace engine
