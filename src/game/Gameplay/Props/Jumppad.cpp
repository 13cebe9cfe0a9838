/*
 * Sets an animation trigger when a qualifying collider enters, through an animator handle cached
 * at creation; on an object without an animator the entry has no effect.
 */
#include "game/Gameplay/Props/Jumppad.h"

#include "engine/anim/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/Gameplay/MovingSphere.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(Jumppad)

void Jumppad::OnCreate() {
    animator_ = getComponent<engine::Animator>();
}

void Jumppad::OnTriggerBegin(engine::Collider& other) {
    if (!other.sceneObject().getComponentInParent<MovingSphere>(true)) {
        return;
    }
    if (engine::Animator* animator = animator_.get()) {
        animator->SetTrigger("Jump");
    }
}

} // namespace Gameplay
