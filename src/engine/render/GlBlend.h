#pragma once

#include "engine/core/objects/Material.h"

namespace engine {

// The blending every drawer of the GL backend uses (private to the backend): straight alpha over the
// picture, the destination's alpha kept coverable. Needs the backend's GL context to be current.
class GlBlend {
public:
    // Transparent surfaces blend and write no depth; every other queue draws opaque and writes depth.
    static void forQueue(RenderQueue queue);
    // Blending on, with the depth writes left as they are (the UI, which draws without depth).
    static void alphaOver();
};

} // namespace engine
