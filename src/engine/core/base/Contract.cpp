#include "engine/core/base/Contract.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/base/Log.h"

namespace engine {

bool Contract::traps() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool Contract::fail(const char* condition, std::string_view message, const char* file, int line) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> reported;
    {
        std::lock_guard lock(mutex);
        // Release builds go on after a failure; one line per failing site keeps a loop from flooding the log.
        if (!traps() && !reported.emplace(file, line).second) {
            return false;
        }
    }
    const std::string text =
        "Contract: " + std::string(message) + " (" + condition + ") at " + file + ":" + std::to_string(line);
    Log::error(text);
    if (traps()) {
        // The log may be captured or muted; the reason a debug build stopped always reaches stderr.
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        __builtin_trap();
    }
    return false;
}

} // namespace engine
