#pragma once

#include "engine/core/Component.h"

namespace Kernel {

// Boot-scene helper until the game controller drives level loading: loads one level scene additively
// before the first frame and makes it the active scene.
class LevelSceneStarter : public engine::Component {
    ENGINE_TYPE(LevelSceneStarter, engine::Component)

public:
    int LevelBuildIndex = 1;

    void OnStart() override;
    static void describe(engine::TypeBuilder<LevelSceneStarter>& t);

private:
    engine::Routine LoadLevel();
};

} // namespace Kernel
