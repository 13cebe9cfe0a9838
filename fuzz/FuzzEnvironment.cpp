#include "FuzzEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "game/GameTypes.h"

namespace {

// The folder made for this process; removed at exit (a crashing run leaves it behind in /tmp).
std::filesystem::path& madeFolder() {
    static std::filesystem::path folder;
    return folder;
}

void removeMadeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(madeFolder(), ec);
}

// The save store's harness writes every input to a file: on a memory-backed folder that costs little,
// on a disk it is most of the run (about 40 times slower here). TMPDIR still wins when set.
std::filesystem::path temporaryRoot() {
    if (!std::getenv("TMPDIR") && access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

std::filesystem::path makeDataFolder() {
    std::string pattern = (temporaryRoot() / "rollbomb-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        FuzzEnvironment::fail("cannot make a persistent data folder", pattern);
    }
    madeFolder() = pattern;
    std::atexit(removeMadeFolder);
    return pattern;
}

} // namespace

FuzzEnvironment& FuzzEnvironment::get() {
    // Never destroyed: libFuzzer leaves through exit(), and the runtime must not go down after the type
    // tables it uses. Reachable from here, so the leak checker does not count it.
    static FuzzEnvironment* environment = new FuzzEnvironment();
    return *environment;
}

FuzzEnvironment::FuzzEnvironment() : dataFolder_(makeDataFolder()) {
    engine::Log::setConsoleEnabled(false);
    engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
    engine::Files::setPersistentDataPath(dataFolder_);
    runtime_ = std::make_unique<engine::Runtime>();
    game::registerGameTypes();
}

void FuzzEnvironment::fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "fuzz: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}
