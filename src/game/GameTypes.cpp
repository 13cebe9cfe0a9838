/*
 * Fills the type registry with game and engine types from one function. A staticType call names a
 * single class, while the two registerTypes calls hand over to the physics and animation systems.
 * The function keeps no state and returns nothing: its effect is in the registry, where loading
 * finds the types that files name. It therefore has to run before the first scene or asset is
 * loaded.
 */
#include "game/GameTypes.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/objects/Cubemap.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/AdNetworkSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollSnap.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiStackLayout.h"
#include "engine/ui/UiText.h"
#include "game/Controllers/GameController.h"
#include "game/Controllers/ShopController.h"
#include "game/EaseTween/Tween.h"
#include "game/Effects/CopyTransform.h"
#include "game/Effects/DestroyAfter.h"
#include "game/Effects/FaceCamera.h"
#include "game/Effects/FadeInFx.h"
#include "game/Effects/FollowCameraPosition.h"
#include "game/Effects/GameStateSound.h"
#include "game/Effects/GrassRenderer.h"
#include "game/Effects/LocalMoveFx.h"
#include "game/Effects/MaterialBlink.h"
#include "game/Effects/MaterialColor.h"
#include "game/Effects/MaterialSelector.h"
#include "game/Effects/PlaySoundOnStart.h"
#include "game/Effects/Rotate.h"
#include "game/Effects/SinMove.h"
#include "game/Effects/SkySetter.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Combat/Bomb.h"
#include "game/Gameplay/Combat/DestructibleOnExplode.h"
#include "game/Gameplay/Combat/ExplosiveComponent.h"
#include "game/Gameplay/Combat/RagdollController.h"
#include "game/Gameplay/Cosmetics/AgentLook.h"
#include "game/Gameplay/Enemy/Bullet.h"
#include "game/Gameplay/Enemy/DetectionZone.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Gameplay/Enemy/Gun.h"
#include "game/Gameplay/Feedback/DamagePopup.h"
#include "game/Gameplay/Feedback/HealthBar.h"
#include "game/Gameplay/Feedback/IKControl.h"
#include "game/Gameplay/Feedback/Popup.h"
#include "game/Gameplay/Feedback/RandomAnimatorParam.h"
#include "game/Gameplay/MovingPlatform.h"
#include "game/Gameplay/MovingSphere.h"
#include "game/Gameplay/Props/AccelerationZone.h"
#include "game/Gameplay/Props/AutomaticSlider.h"
#include "game/Gameplay/Props/Collectible.h"
#include "game/Gameplay/Props/Jumppad.h"
#include "game/Gameplay/Props/MultiParent.h"
#include "game/Gameplay/Props/PositionInterpolator.h"
#include "game/Gameplay/Props/TriggerEventBroadcaster.h"
#include "game/Kernel/Advertising/AdProviderBase.h"
#include "game/Kernel/Advertising/AmbrinProvider.h"
#include "game/Kernel/Advertising/HyperRewarded.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Kernel/Analysis/Analytics.h"
#include "game/Kernel/Analysis/AnalyticsModel.h"
#include "game/Kernel/Analysis/AnalyticsProviderBase.h"
#include "game/Kernel/Analysis/GaAnalyticsProvider.h"
#include "game/Kernel/Analysis/HyperAnalytics.h"
#include "game/Kernel/Console/ConsoleSelector.h"
#include "game/Kernel/Console/ConsoleSlider.h"
#include "game/Kernel/Console/HyperConsole.h"
#include "game/Kernel/HyperCore.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Kernel/SaveData.h"
#include "game/Kernel/SaveManager.h"
#include "game/Level/GameScore.h"
#include "game/Level/LevelController.h"
#include "game/Level/Tutorial.h"
#include "game/Level/Tutorial_UI.h"
#include "game/Models/GameModel.h"
#include "game/Models/GlobalsModel.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"
#include "game/ProtoUI/Bumpable.h"
#include "game/ProtoUI/CoinCounter.h"
#include "game/ProtoUI/DemoHelper.h"
#include "game/ProtoUI/LevelProgress.h"
#include "game/ProtoUI/MultiImageProgressbar.h"
#include "game/ProtoUI/ProgressbarBase.h"
#include "game/ProtoUI/ProtoUIManager.h"
#include "game/ProtoUI/SafeArea.h"
#include "game/ProtoUI/ScreenBase.h"
#include "game/ProtoUI/ScreenFail.h"
#include "game/ProtoUI/ScreenSuccess.h"
#include "game/ProtoUI/ScreenTutorialSlide.h"
#include "game/ProtoUI/ScreenTutorialSwerve.h"
#include "game/ProtoUI/ScreenTutorialSwipe.h"
#include "game/ProtoUI/SimpleMessage.h"
#include "game/Utils/BumpOnClick.h"
#include "game/Views/CoinCounterView.h"
#include "game/Views/GameEnd/LoseView.h"
#include "game/Views/GameEnd/LoseViewRvHandler.h"
#include "game/Views/GameEnd/UnlockView.h"
#include "game/Views/GameEnd/VictoryView.h"
#include "game/Views/GameEnd/VictoryViewRvHandler.h"
#include "game/Views/HyperUI.h"
#include "game/Views/HyperView.h"
#include "game/Views/LoadingView.h"
#include "game/Views/Shop/ShopItemView.h"
#include "game/Views/Shop/ShopTabViewBase.h"
#include "game/Views/Shop/ShopView.h"
#include "game/Views/Shop/TabView.h"
#include "game/Views/StartScreenPanel.h"
#include "game/Views/StartView.h"
#include "game/Views/WorldProgress/HyperProgressBar.h"
#include "game/Views/WorldProgress/WorldMarker.h"
#include "game/Views/WorldProgress/WorldProgressBarView.h"

namespace game {

// The calls are made for their effect on the registry, so nothing is done with a result. A new
// component or data asset class needs its own line here and its header above, or scene and asset
// files may not be able to name it. There is no branch and no failure path: the lines run from top
// to bottom.
void registerGameTypes() {
    // The object class that components reach through sceneObject() is registered along with them.
    engine::SceneObject::staticType();
    // Described fields point at this type: materials in MaterialSelector and SkyCacheMat in
    // SkySetter.
    engine::Material::staticType();
    Models::GameModel::staticType();
    Models::GlobalsModel::staticType();
    EaseTween::Tween::staticType();
    Controllers::GameController::staticType();
    // core services (singletons, audio, haptics)
    engine::AudioClip::staticType();
    // PlaySoundOnStart looks for this component on its own object, so the two have to be placed
    // together.
    engine::AudioSource::staticType();
    // Covers a group of types rather than one. RigidBody, which AgentController uses, has no line
    // of its own in this list, so look in PhysicsWorld when adding or tracing physics components.
    engine::PhysicsWorld::registerTypes();
    // The same arrangement for animation: Animator, also used by AgentController, has no line of
    // its own here.
    engine::AnimationSystem::registerTypes();
    Kernel::HyperCore::staticType();
    // rendering
    engine::Camera::staticType();
    engine::Light::staticType();
    // MaterialBlink and MaterialColor name this type in requireComponent, and both fetch it in
    // OnStart.
    engine::MeshRenderer::staticType();
    // AgentController searches its children for this type, not for MeshRenderer, to get the
    // material of its hit flash.
    engine::SkinnedMeshRenderer::staticType();
    engine::RenderStats::staticType();
    // The type of the asset SkySetter renders into; a field refers to it, so it is registered
    // although no object carries it as a component there.
    engine::Cubemap::staticType();
    engine::ParticleSystem::staticType();
    engine::TrailRenderer::staticType();
    engine::FollowCamera::staticType();
    // The list is not in dependency order: AgentController steers a MovingSphere, yet that type is
    // registered much later, with the gameplay group.
    Gameplay::AgentController::staticType();
    Gameplay::Bomb::staticType();
    Gameplay::DestructibleOnExplode::staticType();
    Gameplay::ExplosiveComponent::staticType();
    // AgentController::Kill searches the children for this component and switches the ragdoll on
    // if there is one.
    Gameplay::RagdollController::staticType();
    Gameplay::EnemyController::staticType();
    Gameplay::Gun::staticType();
    Gameplay::Bullet::staticType();
    Gameplay::DetectionZone::staticType();
    // Optional for AgentController, which tests for a bar before each use.
    Gameplay::HealthBar::staticType();
    Gameplay::Popup::staticType();
    Gameplay::DamagePopup::staticType();
    Gameplay::IKControl::staticType();
    Gameplay::RandomAnimatorParam::staticType();
    // user interface
    engine::Canvas::staticType();
    engine::UiRect::staticType();
    engine::UiImage::staticType();
    engine::UiText::staticType();
    engine::UiButton::staticType();
    engine::UiGroup::staticType();
    engine::UiStackLayout::staticType();
    engine::UiSlider::staticType();
    engine::UiScrollSnap::staticType();
    // A game class among engine UI types: the groups follow the subject, not the namespace.
    Utils::BumpOnClick::staticType();
    // prototype UI kit
    OstrelProtoUI::Core::ScreenBase::staticType();
    OstrelProtoUI::Core::ScreenSuccess::staticType();
    OstrelProtoUI::Core::ScreenFail::staticType();
    OstrelProtoUI::Core::ScreenTutorialSlide::staticType();
    OstrelProtoUI::Core::ScreenTutorialSwerve::staticType();
    OstrelProtoUI::Core::ScreenTutorialSwipe::staticType();
    OstrelProtoUI::Core::SimpleMessage::staticType();
    OstrelProtoUI::Core::Bumpable::staticType();
    OstrelProtoUI::Core::CoinCounter::staticType();
    OstrelProtoUI::Core::ProgressbarBase::staticType();
    OstrelProtoUI::Core::MultiImageProgressbar::staticType();
    OstrelProtoUI::Core::LevelProgress::staticType();
    OstrelProtoUI::Core::ProtoUIManager::staticType();
    // SafeArea and DemoHelper are named without OstrelProtoUI::Core, unlike the other classes of
    // this kit.
    SafeArea::staticType();
    DemoHelper::staticType();
    // sky, material effects and transform helpers
    Effects::SkySetter::staticType();
    Effects::MaterialBlink::staticType();
    Effects::MaterialColor::staticType();
    Effects::MaterialSelector::staticType();
    // Its describe method lists no field, but a scene file still needs the type's name to place
    // it. The same holds for PlaySoundOnStart below.
    Effects::LocalMoveFx::staticType();
    Effects::FadeInFx::staticType();
    Effects::FaceCamera::staticType();
    Effects::FollowCameraPosition::staticType();
    Effects::CopyTransform::staticType();
    Effects::Rotate::staticType();
    Effects::SinMove::staticType();
    Effects::DestroyAfter::staticType();
    Effects::PlaySoundOnStart::staticType();
    Effects::GameStateSound::staticType();
    // Grouped with the effects although it belongs to the Gameplay namespace.
    Gameplay::AgentLook::staticType();
    // level loading and save store
    Kernel::SceneWrapper::staticType();
    // startGame searches the loaded boot scene for this type when a level is asked for, so the
    // boot scene's file has to be able to name it.
    Kernel::HyperLoader::staticType();
    // SaveDataBase and SceneWrapper have no include under their own names. They come in through
    // other headers of the list, so check those before moving either class or dropping an include.
    Kernel::SaveDataBase::staticType();
    Kernel::SaveData::staticType();
    Kernel::SaveManager::staticType();
    // analytics
    Kernel::Analysis::AnalyticsModel::staticType();
    Kernel::Analysis::AnalyticsProviderBase::staticType();
    Kernel::Analysis::GaAnalyticsProvider::staticType();
    Kernel::Analysis::Analytics::staticType();
    // Named without Kernel::Analysis, unlike the other four of this group, although its header
    // lies in the same folder.
    HyperAnalytics::staticType();
    // advertising
    engine::AdNetworkSettings::staticType();
    Kernel::Advertising::AdProviderBase::staticType();
    Kernel::Advertising::Rewarded::staticType();
    // Likewise named without Kernel::Advertising, the namespace of its game neighbours.
    AmbrinProvider::staticType();
    Kernel::Advertising::HyperRewarded::staticType();
    // inventory and shop
    Models::ItemModel::staticType();
    Models::InventoryModel::staticType();
    Controllers::ShopController::staticType();
    // console
    Kernel::HyperConsole::staticType();
    // The console classes sit directly in Kernel; their Console folder has no namespace to match.
    Kernel::ConsoleSlider::staticType();
    Kernel::ConsoleSelector::staticType();
    // gameplay
    Gameplay::MovingSphere::staticType();
    Gameplay::MovingPlatform::staticType();
    // level props
    Gameplay::AccelerationZone::staticType();
    Gameplay::AutomaticSlider::staticType();
    Gameplay::Collectible::staticType();
    Gameplay::Jumppad::staticType();
    Gameplay::MultiParent::staticType();
    Gameplay::PositionInterpolator::staticType();
    Gameplay::TriggerEventBroadcaster::staticType();
    // the level's referee, score label and tutorial
    Gameplay::LevelController::staticType();
    Gameplay::GameScore::staticType();
    Gameplay::Tutorial::staticType();
    Gameplay::Tutorial_UI::staticType();
    // effects
    Effects::GrassRenderer::staticType();
    // views
    Views::HyperUI::staticType();
    Views::HyperView::staticType();
    Views::LoadingView::staticType();
    Views::StartView::staticType();
    Views::StartScreenPanel::staticType();
    Views::CoinCounterView::staticType();
    // The nested namespaces GameEnd, Shop and WorldProgress mirror the folders of these headers
    // under game/Views.
    Views::GameEnd::VictoryView::staticType();
    Views::GameEnd::LoseView::staticType();
    Views::GameEnd::UnlockView::staticType();
    Views::GameEnd::VictoryViewRvHandler::staticType();
    Views::GameEnd::LoseViewRvHandler::staticType();
    Views::Shop::ShopView::staticType();
    Views::Shop::ShopTabViewBase::staticType();
    Views::Shop::ShopItemView::staticType();
    Views::Shop::TabView::staticType();
    Views::WorldProgress::WorldProgressBarView::staticType();
    Views::WorldProgress::WorldMarker::staticType();
    Views::WorldProgress::HyperProgressBar::staticType();
}

} // namespace game
