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
    bool seedGiven = false; // a replay takes its recording's seed unless one is given
    std::string script;     // QA script to play (implies headless); empty: none
    std::string level;      // scene of the build list to play as the current level; empty: the saved level
    bool help = false;
    std::string record; // file the run's input is recorded into when it ends; empty: none
    std::string replay; // recording whose input the run plays (its seed, level and screen too); empty: none
    bool autoplay = false; // the bot plays (headless: the run ends when the level does)
    // UTC ticks the calendar clock starts at; with it the run repeats byte for byte. None: the real time.
    std::optional<int64_t> clock;

    // The window (ignored headless).
    int windowWidth = 540; // points
    int windowHeight = 960;
    bool framesGiven = false; // a window runs until it is closed unless --frames was given
    // The safe area as insets in pixels from the left, top, right and bottom edges; zero: the whole window.
    int safeArea[4] = {0, 0, 0, 0};
    std::string screenshot; // PNG of the last frame, written before exit; empty: none

    // Null and `error` set when the arguments make no sense.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();

private:
    // --window, --safe-area and --screenshot; false and `error` set for a bad value.
    static bool parseWindowOption(CommandLine& cl, const std::string& option, const std::string* value,
                                  std::string& error);
    // --record and --replay; false and `error` set for a missing file.
    static bool parseRecordOption(CommandLine& cl, const std::string& option, const std::string* value,
                                  std::string& error);
    // Options that cannot go together; false and `error` set.
    static bool checkCombination(const CommandLine& cl, std::string& error);
};
