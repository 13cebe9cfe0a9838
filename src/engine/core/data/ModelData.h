#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data/ClipData.h"
#include "engine/core/data/MeshData.h"
#include "engine/core/data/SkinData.h"
#include "engine/core/objects/Material.h"

namespace engine {

// What one model file holds once read: its meshes (each glTF primitive a submesh, with the model's
// material for it), their materials, skins and animation clips. Loaded once and shared; a mesh handed
// out by MeshLibrary keeps its whole model alive, so the pointers between them stay valid.
struct ModelData {
    std::string name; // the name it was loaded by, e.g. "Hero.glb"
    std::vector<MeshData> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<SkinData> skins;
    std::vector<ClipData> clips;

    // The mesh the file calls `meshName` (its MeshData is named "<model>/<meshName>"); null for none.
    const MeshData* mesh(std::string_view meshName) const {
        for (const MeshData& m : meshes) {
            if (m.name.size() == name.size() + 1 + meshName.size() && m.name.starts_with(name) &&
                m.name[name.size()] == '/' && m.name.ends_with(meshName)) {
                return &m;
            }
        }
        return nullptr;
    }
    const ClipData* clip(std::string_view clipName) const {
        for (const ClipData& c : clips) {
            if (c.name == clipName) {
                return &c;
            }
        }
        return nullptr;
    }
};

} // namespace engine
