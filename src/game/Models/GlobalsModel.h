#pragma once

#include <cstdint>

#include "engine/core/objects/DataAsset.h"

namespace Models {

// Tuning values shared by the game controller and the victory screen; set on the asset, never saved.
class GlobalsModel : public engine::DataAsset {
    ENGINE_TYPE(GlobalsModel, engine::DataAsset)

public:
    // How many times a victory pays when the rewarded video is watched.
    int32_t WinMul = 3;
    // Whether leaving an end-of-level screen may show an interstitial.
    bool InterstitialEnabled = false;

    static void describe(engine::TypeBuilder<GlobalsModel>& t);
};

} // namespace Models
