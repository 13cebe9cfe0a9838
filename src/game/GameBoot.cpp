#include "game/GameBoot.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "game/GameSystems.h"
#include "game/Kernel/SingletonRegistry.h"

namespace game {

engine::Scene* startGame(engine::Runtime& runtime) {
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
    Kernel::SingletonRegistry::resetAll();
    engine::Scene* boot = runtime.loadScene(0);
    if (!boot) {
        engine::Log::error("Rollbomb: the boot scene could not be loaded");
        return nullptr;
    }
    engine::Log::info("Rollbomb: boot scene '" + boot->name() + "' loaded");
    return boot;
}

} // namespace game
