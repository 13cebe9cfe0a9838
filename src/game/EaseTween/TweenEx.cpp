/*
 * Attaches a new Tween on each call and returns it, so the caller can still set its curve or yoyo.
 */
#include "game/EaseTween/TweenEx.h"

#include "engine/core/objects/SceneObject.h"
#include "game/EaseTween/Animators.h"
#include "game/EaseTween/Tween.h"

namespace EaseTween {

Tween* TweenEx::MoveTo(engine::Component& c, engine::Transform& dst, float duration) {
    auto* tween = c.sceneObject().addComponent<Tween>();
    tween->AnimateTo(Animators::TransformPosition(dst), duration);
    return tween;
}

} // namespace EaseTween
