#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/objects/DataAsset.h"
#include "engine/core/objects/LayerSet.h"

namespace engine {

class Assets;

// The project's layers, as data (assets/data/LayerSettings.json, asset name "LayerSettings"): the names of
// the 32 layers and the pairs of layers that do not collide. Reading it fills the program's table
// (LayerNames); nothing else changes the table from data.
//     {"type": "LayerSettings", "fields": {
//         "layers": ["Default", "Ground", "", "Player"],
//         "ignoredCollisions": [{"first": "Player", "second": ["Bullet", "Trigger"]}]}}
class LayerSettings : public DataAsset {
    ENGINE_TYPE(LayerSettings, DataAsset)

public:
    static constexpr const char* assetName = "LayerSettings";

    // Every layer of `first` against every layer of `second` does not collide (a layer may be in both).
    struct IgnoredCollision {
        ENGINE_RECORD(IgnoredCollision)
        LayerSet first = LayerSet::None;
        LayerSet second = LayerSet::None;
        static void describe(TypeBuilder<IgnoredCollision>& t);
    };

    // Index = layer; "" leaves a layer unnamed. At most 32.
    std::vector<std::string> layers;
    std::vector<IgnoredCollision> ignoredCollisions;

    // Whether a layer name can be written in data: a letter, then letters, digits or '_', at most 32
    // characters, and not "All" (which names every layer).
    static bool isPlainName(std::string_view name);

    // Reads the project's settings from the app data folder into LayerNames, before any scene or template
    // is parsed (Runtime::loadBuildList calls it). The names are read first, then the pairs, which are
    // written by name. Bad settings are logged naming the file and field, and the table is put back to
    // its defaults (false). Without the file the table is left as it is (true). The asset stays loaded.
    static bool readProjectSettings(Assets& assets);

    static void describe(TypeBuilder<LayerSettings>& t);
};

} // namespace engine
