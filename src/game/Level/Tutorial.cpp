/*
 * Runs a zone that catches the agent once, driven by three flags. StartCo sets armed_ when the
 * level is known to have a tutorial, OnTriggerBegin holds the sphere and sets _isIn and _isNext,
 * and OnUpdate waits for the release, undoes the hold and switches the object off. _isIn stays set
 * afterwards, so the zone does not catch a second time.
 */
#include "game/Level/Tutorial.h"

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/MovingSphere.h"
#include "game/Level/LevelController.h"
#include "game/Level/Tutorial_UI.h"

namespace Gameplay {

namespace wait = engine::wait;

ENGINE_DEFINE_TYPE(Tutorial)

void Tutorial::describe(engine::TypeBuilder<Tutorial>& t) {
    using engine::FieldFlag::Private;
    using engine::FieldFlag::ReadOnly;
    t.field("player", &Tutorial::player, Private | ReadOnly)
        .field("_ui", &Tutorial::_ui, Private | ReadOnly)
        .field("_player", &Tutorial::_player, Private | ReadOnly);
    t.property("_isIn", &Tutorial::isIn, Private);
    t.property("_isNext", &Tutorial::isNext, Private);
}

void Tutorial::OnStart() {
    startRoutine(StartCo());
}

engine::Routine Tutorial::StartCo() {
    // GetLevelNum answers 0 until LevelController has started, so asking too early would arm the
    // zone on later levels as well.
    co_await wait::Frame{};
    co_await wait::Frame{};
    const LevelController* level = runtime().find<LevelController>();
    if (!level) {
        engine::Log::error("Tutorial: no LevelController tells the level; the tutorial zone '" +
                           sceneObject().name() + "' stays off");
        sceneObject().setActive(false);
        co_return;
    }
    // Indices 0 and 1 go on to arm the zone; index 2, the third level, switches it off.
    if (level->GetLevelNum() >= kFirstLevelWithout) {
        sceneObject().setActive(false);
        co_return;
    }
    player = runtime().find<AgentController>();
    _ui = runtime().find<Tutorial_UI>();
    // Set last, so a trigger that passes the armed_ test finds the agent and the panel already
    // looked up.
    armed_ = true;
}

engine::RigidBody* Tutorial::sphereBody() const {
    // Null when the agent, its movement or the body is missing; the callers then skip the physics
    // part but still show or hide the panel.
    if (!player || !player->movement) {
        return nullptr;
    }
    return player->movement->getComponent<engine::RigidBody>();
}

void Tutorial::OnTriggerBegin(engine::Collider& other) {
    // Before the zone is armed it does not know its level yet, nor the agent.
    if (!armed_ || _isIn || !other.sceneObject().compareTag(_player)) {
        return;
    }
    if (_ui) {
        _ui->Show(true);
    }
    if (engine::RigidBody* body = sphereBody()) {
        // A kinematic body ignores forces and gravity, which keeps the sphere in place until
        // OnUpdate turns this off again.
        body->setKinematic(true);
    }
    _isIn = true;
    _isNext = true;
}

bool Tutorial::releasedThisFrame() const {
    const engine::Input& input = engine::Input::of(runtime());
    return input.pointerReleased() && !input.pointerClaimed();
}

void Tutorial::OnUpdate() {
    if (!_isNext || !releasedThisFrame()) {
        return;
    }
    _isNext = false;
    // A dead agent lies in its ragdoll with its sphere held by its own death: leave that as it is.
    engine::RigidBody* body = sphereBody();
    // A body can only come from a set player, so player is used here without a check of its own.
    if (body && !player->isDead()) {
        body->setKinematic(false);
    }
    if (_ui) {
        _ui->Show(false);
    }
    sceneObject().setActive(false);
}

} // namespace Gameplay
