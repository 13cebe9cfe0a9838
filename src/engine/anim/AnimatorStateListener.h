#pragma once

#include <cstdint>

namespace engine {

class Animator;

// Implemented by components that want to hear when the animator on their object changes state. A
// transition tells the state it leaves first (OnStateExit), then the state it enters (OnStateEnter), as it
// starts; the animator's first state is entered on its first frame. `stateHash` is Animator::hash of the
// state's name.
class AnimatorStateListener {
public:
    virtual ~AnimatorStateListener() = default;
    virtual void OnStateEnter(Animator& /*animator*/, uint32_t /*stateHash*/) {}
    virtual void OnStateExit(Animator& /*animator*/, uint32_t /*stateHash*/) {}
};

} // namespace engine
