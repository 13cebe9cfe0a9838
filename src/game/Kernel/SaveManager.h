#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/data/Files.h"
#include "game/Kernel/ObjectSerializer.h"
#include "game/Kernel/SaveDataBase.h"
#include "game/Kernel/Singleton.h"

namespace Kernel {

// Keeps one save-game record in "<saveName>.save" in the persistent data folder and caches what it read.
// A record that cannot be read is replaced by a fresh one, and the file is moved aside as
// "<saveName>.save.bad" before the next save replaces it; nothing here ever throws at its callers.
class SaveManager : public Singleton<SaveManager> {
    ENGINE_TYPE(SaveManager, Kernel::Singleton<SaveManager>)

public:
    std::string saveName = "game";

    // Keeps the instance's object alive across scene loads.
    void OnCreate() override;

    // Nothing (logged) when saveName is not a plain file name.
    std::optional<std::string> GetSavePath() const;

    // Replaces the file with the record's fields (of its most derived type); the cache is left as it is.
    // False (logged) when the write fails, leaving the old file in place.
    bool SaveGame(const SaveDataBase& data);

    // The saved record as a T; a fresh T when there is no file (startDate empty) or the file cannot be
    // read as a T (startDate now). lastLaunchDate is now in every case.
    template <class T> T LoadGame() const;

    // The cached record, read with LoadGame<T>() the first time; null when the cache holds another type.
    template <class T> T* Get();

    // Forgets the cache and deletes the file; a failure to delete is logged.
    void ClearSaves();

    // "Now" as the dates hold it: the decimal text of engine::WallClock::localTicks().
    static std::string Now();

    static void describe(engine::TypeBuilder<SaveManager>& t);

private:
    // The cache's shared fields, for the console and scripted runs.
    SaveDataBase cachedRecord() const;

    std::unique_ptr<SaveDataBase> _saveData;
};

template <class T> T SaveManager::LoadGame() const {
    static_assert(std::is_base_of_v<SaveDataBase, T> && engine::EngineRecord<T>,
                  "a save-game record derives from SaveDataBase");
    T result{};
    const std::optional<std::string> path = GetSavePath();
    if (path && !engine::Files::isMissing(*path)) {
        if (std::optional<T> stored = ObjectSerializer::ReadAs<T>(*path)) {
            result = std::move(*stored);
        } else {
            result.startDate = Now();
        }
    }
    result.lastLaunchDate = Now();
    return result;
}

template <class T> T* SaveManager::Get() {
    if (!_saveData) {
        _saveData = std::make_unique<T>(LoadGame<T>());
    }
    return dynamic_cast<T*>(_saveData.get());
}

} // namespace Kernel
