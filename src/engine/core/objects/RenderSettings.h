#pragma once

#include <optional>

#include "engine/core/objects/Color.h"

namespace engine {

class Cubemap;
class Material;

// How a scene is lit and what is behind it, kept per scene. The renderer uses the active scene's: a
// level made active brings its own settings, which is why whoever sets them (the sky setter) does so
// again at every change of the active scene. A new scene has no sky, no ambient of its own and no
// reflection.
struct RenderSettings {
    // Drawn behind everything by cameras that clear to the sky; its shader must be "Sky" ("_Color1" at
    // the bottom, "_Color2" at the top). Null: cameras clear to their colour.
    Material* skybox = nullptr;
    // Replaces the light's ambient colour when set.
    std::optional<Color> ambientLight;
    // What lit surfaces reflect; null (or never baked) reflects nothing.
    const Cubemap* reflection = nullptr;
};

} // namespace engine
