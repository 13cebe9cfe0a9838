#pragma once

#include <string>

#include "engine/anim/AnimatorStateListener.h"
#include "engine/core/objects/Component.h"

namespace Gameplay {

// Sets the animator's float parameter `paramName` to a uniform random value in [min, max] whenever the
// animation state `state` is entered (any state when `state` is empty). On the animator's object: the
// animator tells it about the states it enters.
class RandomAnimatorParam : public engine::Component, public engine::AnimatorStateListener {
    ENGINE_TYPE(RandomAnimatorParam, engine::Component)

public:
    std::string state; // the state this behaviour is placed on
    std::string paramName = "Random";
    float min = 0.0f;
    float max = 1.0f;

    void OnStateEnter(engine::Animator& animator, uint32_t stateHash) override;

    static void describe(engine::TypeBuilder<RandomAnimatorParam>& t);
};

} // namespace Gameplay
