#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/loop/Routine.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneHandle.h"
#include "game/Kernel/SceneWrapper.h"
#include "game/Kernel/Singleton.h"

namespace Kernel {

// Owns the level catalogue and loads one level scene at a time beside the boot scene: a level index
// becomes a catalogue entry, the previous level is unloaded, the new scene loads additively and becomes
// the active scene, and the caller hears back once the level's components have run a few frames.
// The catalogue can be exported to and imported from Resources/levels.json in the app data folder.
class HyperLoader : public Singleton<HyperLoader> {
    ENGINE_TYPE(HyperLoader, Kernel::Singleton<HyperLoader>)

public:
    std::vector<SceneWrapper> Levels;
    // One picture per world number, by name, until the renderer has textures.
    std::vector<std::string> WorldIcons;
    SceneWrapper CurrentLevel;
    int32_t DevLevel = 0;
    bool LoadDevLevel = false;
    bool InProcess = false;

    // Starts LoadLevelCo(level, callback) and returns at once; the callback may be empty.
    void LoadLevel(int32_t level, std::function<void()> callback);
    void LoadLevelByIndex(int32_t index);
    // Loads the last requested level again.
    void Restart();

    // Loads the catalogue entry of a level index. The callback always comes, also when nothing could be
    // loaded (logged), so a caller waiting for it is never left hanging.
    engine::Routine LoadLevelCo(int32_t level, std::function<void()> callback);
    // Loads a scene by build index, without the catalogue.
    engine::Routine LoadLevelByIx(int32_t level);
    // Loads the first bonus entry of a world.
    engine::Routine LoadBonusLevel(int32_t world);

    // The catalogue entry of a level index: past the end, the last `cycle`-count entries repeat.
    // Nothing (logged) when the catalogue is empty.
    std::optional<SceneWrapper> findSceneByLevelIx(int32_t levelIx) const;
    // The cycling world after `currentWorldIx`, wrapping; the first one for a world that does not cycle.
    int32_t findNextWorldIx(int32_t currentWorldIx) const;
    // Starts unloading every loaded scene whose path does not contain bootScenePrefix; does not wait.
    void UnloadActiveLevels();

    // Maintenance: write the catalogue file from Levels / replace Levels from it.
    void saveLevelList();
    void loadLevelList();

    int32_t GetLoadedLevel() const { return loadedLevel; }
    engine::Scene* GetLoadedLevelScene() const { return loadedLevelScene.get(); }

    static void describe(engine::TypeBuilder<HyperLoader>& t);

private:
    std::optional<SceneWrapper> chooseEntry(int32_t level) const;
    bool inBuildList(int32_t buildIndex) const;
    // Makes the loaded scene active and remembers it; false (logged) when the load failed.
    bool takeLoadedScene(const engine::SceneOperation& op, int32_t buildIndex, SceneWrapper entry);
    // The end of both loads once the new level is active: its components run until three frame ends have
    // passed, then InProcess goes off, and the routine returns at the frame end after that.
    engine::Routine settleLoadedLevel();
    std::string loadedLevelSceneName() const;

    engine::SceneHandle loadedLevelScene; // empty once that scene has been unloaded
    int32_t loadedLevel = 0;
    std::string bootScenePrefix = "Boot";
};

} // namespace Kernel
