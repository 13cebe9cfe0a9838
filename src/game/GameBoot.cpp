#include "game/GameBoot.h"

#include <filesystem>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/LeftoverTemporaries.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "game/GameSystems.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Kernel/SingletonRegistry.h"

namespace game {

engine::Scene* startGame(engine::Runtime& runtime, std::optional<int32_t> level) {
    if (runtime.systemCount() == 0) {
        registerSystems(runtime);
    }
    if (runtime.buildList().empty() && (!runtime.loadBuildList() || runtime.buildList().empty())) {
        engine::Log::error("Rollbomb: no scenes to run");
        return nullptr;
    }
    if (runtime.buildList().front().find("Boot") == std::string::npos) {
        engine::Log::warning("Rollbomb: the first scene of the build list is not a boot scene");
    }
    // Before the boot scene's models load and save: a save in progress would have one too.
    engine::LeftoverTemporaries::removeFrom(engine::Files::persistentDataPath(), ".save");
    Kernel::SingletonRegistry::resetAll();
    engine::Scene* boot = runtime.loadScene(0);
    if (!boot) {
        engine::Log::error("Rollbomb: the boot scene could not be loaded");
        return nullptr;
    }
    engine::Log::info("Rollbomb: boot scene '" + boot->name() + "' loaded");
    if (level) {
        // Components start at the first frame, so the game controller's first load already sees this.
        auto* loader = runtime.find<Kernel::HyperLoader>();
        if (!loader) {
            engine::Log::error("Rollbomb: the boot scene has no HyperLoader to play build index " +
                               std::to_string(*level));
            return nullptr;
        }
        loader->LoadDevLevel = true;
        loader->DevLevel = *level;
        engine::Log::info("Rollbomb: playing build index " + std::to_string(*level) + " as the level");
    }
    return boot;
}

std::optional<int32_t> findSceneByName(const std::vector<std::string>& buildList, const std::string& name) {
    // The name the runtime gives the scene when it loads it (Scene::name).
    for (size_t i = 0; i < buildList.size(); ++i) {
        // The match is exact, including case: "scenes/Level1.json" has the stem "Level1", so
        // "level1" does not find it.
        if (std::filesystem::path(buildList[i]).stem().string() == name) {
            return static_cast<int32_t>(i);
        }
    }
    return std::nullopt;
}

} // namespace game
