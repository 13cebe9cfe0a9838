#pragma once

#include <cstdint>
#include <string>

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"

namespace Kernel {

// One entry of the level catalogue: the scene a level is (by build index), its world and its flags.
struct SceneWrapper {
    ENGINE_RECORD(SceneWrapper)

    std::string scene;  // names the scene for whoever edits the catalogue; loading goes by ix
    int32_t world = 0;  // also indexes the world pictures
    bool cycle = false; // counts into the tail that repeats once the catalogue is exhausted
    bool bonus = false;
    bool boss = false;     // catalogue data only
    bool tutorial = false; // catalogue data only
    int32_t ix = 0;        // build index of the scene
    int32_t order = 0;     // sort key, set by the catalogue import; never stored

    static void describe(engine::TypeBuilder<SceneWrapper>& t);
};

} // namespace Kernel
