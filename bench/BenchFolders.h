#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/data/Files.h"

// Points the program at the shipped assets and at a fresh persistent data folder of its own (named
// after `name`), removed at exit, so a bench of the real game never touches a user's saves. Once per
// program; later calls do nothing.
inline void useBenchFolders(const char* name) {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    static std::filesystem::path folder = pattern;
    engine::Files::setPersistentDataPath(folder);
    engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}
