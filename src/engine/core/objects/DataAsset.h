#pragma once

#include <string>

#include "engine/core/objects/Object.h"
#include "engine/core/reflection/TypeDeclaration.h"

namespace engine {

// Base of assets loaded once by name from assets/data and shared for the whole run.
class DataAsset : public Object {
    ENGINE_TYPE(DataAsset, Object)

public:
    // Called once its fields have been read from its file: an asset whose fields only make sense together
    // checks them here, and false (with `error` naming the field) refuses the file.
    virtual bool afterLoad(std::string& /*error*/) { return true; }
    // Whether the asset's fields are part of the game's state (StateHash): true for settings and for the
    // models play changes; false for bookkeeping of the runs themselves (sessions, their wall-clock
    // times), which differs between two runs of the same play.
    virtual bool partOfGameState() const { return true; }

protected:
    DataAsset() = default;
};

} // namespace engine
