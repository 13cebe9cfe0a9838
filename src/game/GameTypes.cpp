#include "game/GameTypes.h"

#include "engine/core/Material.h"
#include "engine/core/SceneObject.h"
#include "game/Controllers/GameController.h"
#include "game/EaseTween/Tween.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Kernel/LevelSceneStarter.h"
#include "game/Kernel/SaveData.h"
#include "game/Kernel/SaveManager.h"
#include "game/Models/GameModel.h"
#include "game/Models/GlobalsModel.h"

namespace game {

void registerGameTypes() {
    engine::SceneObject::staticType();
    engine::Material::staticType();
    Kernel::LevelSceneStarter::staticType();
    Models::GameModel::staticType();
    Models::GlobalsModel::staticType();
    EaseTween::Tween::staticType();
    Controllers::GameController::staticType();
    // core services (singletons, audio, haptics)
    // level loading and save store
    Kernel::SceneWrapper::staticType();
    Kernel::HyperLoader::staticType();
    Kernel::SaveDataBase::staticType();
    Kernel::SaveData::staticType();
    Kernel::SaveManager::staticType();
    // analytics
    // advertising
    // inventory and shop
    // console
}

} // namespace game
