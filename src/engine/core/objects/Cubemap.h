#pragma once

#include <cstdint>

#include "engine/core/objects/DataAsset.h"

namespace engine {

// A cube map texture: six square faces a camera can render into (the sky's bake) and lit surfaces
// reflect. The asset holds its settings; the pixels live with the renderer's backend.
//
//     {"type": "Cubemap", "fields": {"size": 64}}
class Cubemap : public DataAsset {
    ENGINE_TYPE(Cubemap, DataAsset)

public:
    Cubemap() = default;

    int32_t size = 64; // pixels along a face's side, 1..1024

    // How many times something was rendered into it; 0 means its faces hold nothing yet.
    int64_t bakes() const { return bakes_; }
    void markBaked() { ++bakes_; }

    static void describe(TypeBuilder<Cubemap>& t);

private:
    int64_t bakes_ = 0;
};

} // namespace engine
