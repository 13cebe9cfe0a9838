#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the program was asked to do.
struct CommandLine {
    bool headless = false;
    int frames = 600;
    std::string dataDir;   // persistent data folder (model files, saves); empty: the user's default
    std::string assetsDir; // app data folder (assets/); empty: the shipped assets
    uint64_t seed = 1;
    std::string script; // QA script to play (implies headless); empty: none
    std::string level;  // scene of the build list to play as the current level; empty: the saved level
    bool help = false;

    // Null and `error` set when the arguments make no sense.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};
