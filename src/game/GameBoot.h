#pragma once

namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace game {

// Starts the game the same way everywhere (the program, scripted runs, scene-level tests): the frame
// systems are registered (game::registerSystems) unless the runtime has them already, every singleton
// forgets its instance, then the boot scene, build index 0, loads. Null (and logged) when the
// build list or the boot scene cannot be loaded.
engine::Scene* startGame(engine::Runtime& runtime);

} // namespace game
