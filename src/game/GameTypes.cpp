#include "game/GameTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Material.h"
#include "engine/core/SceneObject.h"
#include "game/Controllers/GameController.h"
#include "game/EaseTween/Tween.h"
#include "game/Kernel/HyperCore.h"
#include "game/Kernel/LevelSceneStarter.h"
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
    engine::AudioClip::staticType();
    engine::AudioSource::staticType();
    Kernel::HyperCore::staticType();
    // level loading and save store
    // analytics
    // advertising
    // inventory and shop
    // console
}

} // namespace game
