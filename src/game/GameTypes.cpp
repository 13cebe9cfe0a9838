#include "game/GameTypes.h"

#include "engine/core/Material.h"
#include "engine/core/SceneObject.h"
#include "game/Kernel/LevelSceneStarter.h"

namespace game {

void registerGameTypes() {
    engine::SceneObject::staticType();
    engine::Material::staticType();
    Kernel::LevelSceneStarter::staticType();
}

} // namespace game
