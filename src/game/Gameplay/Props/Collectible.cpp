/*
 * Runs a pick-up from the first agent contact to the payment. The contact marks the object as
 * collected, stops its idle effects, moves it under the agent's view and starts two tweens of
 * equal duration. The end of the hop destroys the object and adds the money. The flag is set
 * before the rest, so contacts during the hop cannot start a second payment.
 */
#include "game/Gameplay/Props/Collectible.h"

#include <glm/vec3.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/Controllers/GameController.h"
#include "game/Effects/Rotate.h"
#include "game/Effects/SinMove.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Utils/GameObjectEx.h"

namespace Gameplay {

namespace {

const glm::vec3 kPunch{3.0f, 3.0f, 3.0f};
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
// Above the character's head, in the view's space.
const glm::vec3 kHopTarget{0.0f, 1.5f, 0.0f};
constexpr float kHopPower = 2.0f;

} // namespace

ENGINE_DEFINE_TYPE(Collectible)

void Collectible::describe(engine::TypeBuilder<Collectible>& t) {
    t.field("money", &Collectible::money)
        .field("moveDuration", &Collectible::moveDuration)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::duration))
        .field("collected", &Collectible::collected, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly)
        .field("gameController", &Collectible::gameController,
               engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
}

void Collectible::OnCreate() {
    gameController = runtime().find<Controllers::GameController>();
}

void Collectible::OnTriggerBegin(engine::Collider& other) {
    if (collected) {
        return;
    }
    // A collider on a child of the agent counts too, because the search climbs the ancestors.
    if (AgentController* agent = other.sceneObject().getComponentInParent<AgentController>(true)) {
        Collect(*agent);
    }
}

void Collectible::Collect(AgentController& agent) {
    collected = true;
    StopEffects();
    engine::Transform& own = transform();
    // Under the view, the hop's local target moves along with the character. Without a view the
    // coin keeps its parent and the same target is taken in that parent's space.
    if (engine::SceneObject* view = agent.view.get()) {
        own.setParent(&view->transform(), true);
    }
    engine::Tweens& tweens = engine::Tweens::of(runtime());
    tweens.punchScale(own, kPunch, moveDuration, kPunchVibrato, kPunchElasticity);
    // Bound to this object: destroyed early (the level unloads), it pays nothing.
    engine::Handle<Collectible> self(this);
    tweens.jumpLocalTo(own, kHopTarget, kHopPower, 1, moveDuration, false).onComplete([self] {
        if (Collectible* coin = self.get()) {
            coin->Pay();
        }
    });
}

// Stops the Rotate and the SinMove found at or below this object; either may be absent.
void Collectible::StopEffects() {
    if (auto* rotate = sceneObject().getComponentInChildren<Effects::Rotate>(true)) {
        rotate->setEnabled(false);
    }
    if (auto* bob = sceneObject().getComponentInChildren<Effects::SinMove>(true)) {
        bob->setEnabled(false);
    }
}

// The members are still read after the Destroy call, so this order relies on the component living
// until the method returns. If no controller turns up in the second search either, the coin goes
// without paying.
void Collectible::Pay() {
    Utils::GameObjectEx::Destroy(&sceneObject());
    if (!gameController) {
        gameController = runtime().find<Controllers::GameController>();
    }
    if (Controllers::GameController* controller = gameController.get()) {
        controller->AddMoney(money);
    }
}

} // namespace Gameplay
