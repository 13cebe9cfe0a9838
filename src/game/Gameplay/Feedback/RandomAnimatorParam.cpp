/*
 * Draws a new random value for an animator parameter on each matching state entry.
 */
#include "game/Gameplay/Feedback/RandomAnimatorParam.h"

#include "engine/anim/Animator.h"
#include "engine/core/base/Random.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(RandomAnimatorParam)

void RandomAnimatorParam::describe(engine::TypeBuilder<RandomAnimatorParam>& t) {
    t.field("state", &RandomAnimatorParam::state)
        .field("paramName", &RandomAnimatorParam::paramName)
        .field("min", &RandomAnimatorParam::min)
        .field("max", &RandomAnimatorParam::max);
}

void RandomAnimatorParam::OnStateEnter(engine::Animator& animator, uint32_t stateHash) {
    // States are reported by hash, so the name is hashed for the comparison; an empty name skips
    // the test and matches every state.
    if (!state.empty() && engine::Animator::hash(state) != stateHash) {
        return;
    }
    animator.SetFloat(paramName, engine::Random::range(min, max));
}

} // namespace Gameplay
