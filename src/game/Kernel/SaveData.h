/*
 * Extends the shared save record with the game's own fields; the ToValue override lets a save
 * through a SaveDataBase reference still write them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Kernel/SaveDataBase.h"

namespace Kernel {

// The game's save-game record.
struct SaveData : SaveDataBase {
    ENGINE_RECORD_DERIVED(SaveData, SaveDataBase)

    int32_t level = 0;
    int32_t coins = 0;
    std::vector<std::string> guns;

    engine::Value ToValue() const override;

    static void describe(engine::TypeBuilder<SaveData>& t);
};

} // namespace Kernel
