/*
 * Builds getter and setter pairs that stay usable after the call returns, because their state is
 * held in shared pointers and handles captured by value. Copies of one handler therefore work on
 * the same point or object.
 */
#include "game/EaseTween/Animators.h"

#include <memory>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace EaseTween {

AnimationHandler<glm::vec3> Animators::Position(const glm::vec3& endValue) {
    auto point = std::make_shared<glm::vec3>(endValue);
    return {[point] { return *point; }, [point](const glm::vec3& pNewValue) { *point = pNewValue; }};
}

AnimationHandler<glm::vec3> Animators::TransformPosition(engine::Transform& endValue) {
    // A handle yields null once the object is gone, where a captured reference would dangle.
    engine::Handle<engine::SceneObject> target(&endValue.sceneObject());
    // Filled at once, so the getter has an answer even if the object disappears before the first
    // read.
    auto lastKnown = std::make_shared<glm::vec3>(endValue.position());
    return {[target, lastKnown] {
                if (engine::SceneObject* o = target.get()) {
                    *lastKnown = o->transform().position();
                }
                return *lastKnown;
            },
            [target, lastKnown](const glm::vec3& pNewValue) {
                if (engine::SceneObject* o = target.get()) {
                    o->transform().setPosition(pNewValue);
                    *lastKnown = o->transform().position();
                }
            }};
}

} // namespace EaseTween
