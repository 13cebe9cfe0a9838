/*
 * Writes, clears and exposes one save-game record; loading is in the header's templates. The file
 * and the cached _saveData are separate: Get fills the cache on first use, SaveGame writes only
 * the record it is given, and ClearSaves empties the cache so that the next Get goes back to the
 * file.
 */
#include "game/Kernel/SaveManager.h"

#include <filesystem>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Kernel {

void SaveManager::OnCreate() {
    if (SaveManager* instance = Instance()) {
        runtime().keepAlive(&instance->sceneObject());
    }
}

std::optional<std::string> SaveManager::GetSavePath() const {
    return ObjectSerializer::GetSavePath(saveName);
}

bool SaveManager::SaveGame(const SaveDataBase& data) {
    const std::optional<std::string> path = GetSavePath();
    return path && ObjectSerializer::Write(*path, data.ToValue());
}

void SaveManager::ClearSaves() {
    // Done before the path check, so a refused saveName still empties the cache. Pointers handed
    // out by Get are invalid from here on.
    _saveData.reset();
    const std::optional<std::string> path = GetSavePath();
    if (!path) {
        return;
    }
    // With an error_code, exists and remove report failure through ec instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(*path, ec)) {
        std::filesystem::remove(*path, ec);
        if (ec) {
            engine::Log::error("SaveManager: cannot delete " + *path + ": " + ec.message());
        }
    }
}

std::string SaveManager::Now() {
    return std::to_string(engine::WallClock::localTicks());
}

// Copies just the SaveDataBase part of a cached record; an empty cache gives empty dates.
SaveDataBase SaveManager::cachedRecord() const {
    return _saveData ? *_saveData : SaveDataBase{};
}

ENGINE_DEFINE_TYPE(SaveManager)

void SaveManager::describe(engine::TypeBuilder<SaveManager>& t) {
    using engine::FieldFlag::Private;
    t.field("saveName", &SaveManager::saveName)
        .property<SaveDataBase>("_saveData", &SaveManager::cachedRecord, nullptr, Private)
        .operation("ClearSaves", &SaveManager::ClearSaves);
}

} // namespace Kernel
