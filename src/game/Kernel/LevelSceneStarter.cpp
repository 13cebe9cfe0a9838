/*
 * Starts a routine that loads the scene at LevelBuildIndex, waits for the operation to end and
 * only then makes the scene active. A failed load is logged and returns first, since its operation
 * has no loaded scene to activate.
 */
#include "game/Kernel/LevelSceneStarter.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Kernel {

void LevelSceneStarter::OnStart() {
    startRoutine(LoadLevel());
}

engine::Routine LevelSceneStarter::LoadLevel() {
    auto op = runtime().loadSceneAsync(LevelBuildIndex);
    co_await engine::wait::Operation{op};
    if (!op->succeeded()) {
        engine::Log::error("Boot: level scene " + std::to_string(LevelBuildIndex) + " could not be loaded");
        co_return;
    }
    runtime().setActiveScene(op->scene());
    engine::Log::info("Boot: level scene '" + op->scene()->name() + "' is active");
}

void LevelSceneStarter::describe(engine::TypeBuilder<LevelSceneStarter>& t) {
    t.field("LevelBuildIndex", &LevelSceneStarter::LevelBuildIndex);
}

} // namespace Kernel
