#pragma once

#include "engine/core/objects/Object.h"
#include "engine/core/reflection/Reflection.h"

namespace engine {

// Base of assets loaded once by name from assets/data and shared for the whole run.
class DataAsset : public Object {
    ENGINE_TYPE(DataAsset, Object)

protected:
    DataAsset() = default;
};

} // namespace engine
