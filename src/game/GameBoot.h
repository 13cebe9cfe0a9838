#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace game {

// Starts the game the same way everywhere (the program, scripted runs, scene-level tests): the frame
// systems are registered (game::registerSystems) unless the runtime has them already, the temporaries
// of saves a kill interrupted are removed from the persistent data folder (engine::LeftoverTemporaries),
// every singleton forgets its instance, then the boot scene, build index 0, loads. Null (and logged) when the
// build list or the boot scene cannot be loaded.
//
// With `level`, the boot scene's loader is told to play that build index as its dev level
// (HyperLoader.LoadDevLevel and DevLevel) before any of its components start, so the first level the
// game loads is that scene. Null (logged) when the boot scene has no loader.
engine::Scene* startGame(engine::Runtime& runtime, std::optional<int32_t> level = std::nullopt);

// The build index of the scene called `name` in a build list: a scene's name is its file name without
// folder and ".json". The first one of that name; nothing when none has it.
std::optional<int32_t> findSceneByName(const std::vector<std::string>& buildList, const std::string& name);

} // namespace game
