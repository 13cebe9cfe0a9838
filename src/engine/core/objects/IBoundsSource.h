#pragma once

#include "engine/core/objects/Bounds.h"

namespace engine {

// Implemented by components that occupy space in the world, so that code above the adapters can measure
// an object without knowing the rendering or physics layers. A component derives from Component and one
// of the kinds (IRendererBounds, IColliderBounds), which finding by type tells apart.
class IBoundsSource {
public:
    virtual ~IBoundsSource() = default;

    // False while the source should not count (switched off, nothing to draw or collide with).
    virtual bool boundsActive() const = 0;
    // The world-space box the source occupies now. Does not allocate.
    virtual Bounds worldBounds() const = 0;
};

} // namespace engine
