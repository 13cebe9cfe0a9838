#pragma once

#include "engine/core/loop/Runtime.h"

namespace testing_support {

// A runtime with the frame systems a layer's tests use, registered in the order given, as the program
// registers its own at boot.
template <class... Systems> class RuntimeWith : public engine::Runtime {
public:
    explicit RuntimeWith(engine::Runtime::Settings settings = {}) : Runtime(settings) {
        (addSystem<Systems>(), ...);
    }
};

} // namespace testing_support
