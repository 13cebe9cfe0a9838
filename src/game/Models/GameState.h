/*
 * Numbers the game's states and registers their names, so that code and data can refer to the same
 * state.
 */
#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace Models {

// The state of the game; views show and hide themselves by it.
enum class GameState : int32_t {
    Loading = 0,
    StartMenu = 1,
    TutorialStep1Started = 2,
    TutorialStep1Completed = 3,
    TutorialStep1Failed = 4,
    TutorialStep2Started = 5,
    TutorialStep2Completed = 6,
    TutorialStep2Failed = 7,
    Game = 8,
    LevelCompleted = 9,
    LevelFailed = 10,
    ItemUnlocked = 11,
    Advertisement = 12,
    Shop = 13,
    // Zero is Loading, so a value-initialised GameState is not Unknown; a holder that needs
    // Unknown must assign it.
    Unknown = 14,
};

// Repeats the numbers by hand; a new or renumbered state must be changed in both lists.
ENGINE_ENUM(GameState, {"Loading", 0}, {"StartMenu", 1}, {"TutorialStep1Started", 2},
            {"TutorialStep1Completed", 3}, {"TutorialStep1Failed", 4}, {"TutorialStep2Started", 5},
            {"TutorialStep2Completed", 6}, {"TutorialStep2Failed", 7}, {"Game", 8}, {"LevelCompleted", 9},
            {"LevelFailed", 10}, {"ItemUnlocked", 11}, {"Advertisement", 12}, {"Shop", 13}, {"Unknown", 14})

} // namespace Models
