#pragma once

#include <memory>

#include "engine/core/loop/Runtime.h"
#include "game/GameSystems.h"

namespace testing_support {

// A runtime with the game's frame systems, registered as the program does at boot.
class GameRuntime : public engine::Runtime {
public:
    explicit GameRuntime(engine::Runtime::Settings settings = {}) : Runtime(settings) {
        game::registerSystems(*this);
    }
};

// The same, for fixtures that end a run and start another.
inline std::unique_ptr<engine::Runtime> makeGameRuntime(engine::Runtime::Settings settings = {}) {
    auto runtime = std::make_unique<engine::Runtime>(settings);
    game::registerSystems(*runtime);
    return runtime;
}

} // namespace testing_support
