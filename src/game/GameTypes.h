#pragma once

namespace game {

// Puts every component and data asset type of the game (and of the engine) into the type registry, so
// scene and asset files can name them. Call once before loading anything.
void registerGameTypes();

} // namespace game
