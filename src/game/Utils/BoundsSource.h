#pragma once

#include "engine/core/objects/Bounds.h"

namespace Utils {

// Implemented by components that occupy space in the world, so helpers can measure an object without
// knowing the rendering or physics layers. A component derives from Component and one of the markers.
class IBoundsSource {
public:
    virtual ~IBoundsSource() = default;

    // False while the source should not count (switched off, nothing to draw or collide with).
    virtual bool BoundsActive() const = 0;
    // The world-space box the source occupies now.
    virtual engine::Bounds WorldBounds() const = 0;
};

// Something drawn: its visible extent.
class IRendererBounds : public IBoundsSource {};

// A collision shape: its physical extent.
class IColliderBounds : public IBoundsSource {};

} // namespace Utils
