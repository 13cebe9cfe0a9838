// The glTF reader: any bytes, as a .glb or a .gltf, are either refused with a reason or read into a
// model whose every index points inside it. Out-of-bounds reads are the sanitizers' to find; what is
// checked here is what the reader promises its users: submeshes inside the index list, indices inside
// the vertices, one normal, UV, joint and weight list per vertex or none, joints inside the skin.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEnvironment.h"
#include "engine/core/data/GltfReader.h"

namespace {

void check(const engine::ModelData& model) {
    for (const engine::MeshData& mesh : model.meshes) {
        const size_t vertices = mesh.positions.size();
        for (size_t list : {mesh.normals.size(), mesh.uvs.size(), mesh.joints.size(), mesh.weights.size()}) {
            if (list != 0 && list != vertices) {
                FuzzEnvironment::fail("a vertex list is not one per position", mesh.name);
            }
        }
        if (mesh.indices.size() % 3 != 0) {
            FuzzEnvironment::fail("indices are not whole triangles", mesh.name);
        }
        for (uint32_t index : mesh.indices) {
            if (index >= vertices) {
                FuzzEnvironment::fail("an index is past the vertices", mesh.name);
            }
        }
        for (const engine::MeshData::Submesh& s : mesh.submeshes) {
            if (!s.material || s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 ||
                static_cast<uint64_t>(s.firstIndex) + s.indexCount > mesh.indices.size()) {
                FuzzEnvironment::fail("a submesh is outside its mesh or has no material", mesh.name);
            }
        }
        if (mesh.skin) {
            for (const glm::u16vec4& j : mesh.joints) {
                for (int k = 0; k < 4; ++k) {
                    if (j[k] >= mesh.skin->jointCount()) {
                        FuzzEnvironment::fail("a joint index is past the skin's joints", mesh.name);
                    }
                }
            }
        }
    }
    for (const engine::SkinData& skin : model.skins) {
        const size_t n = skin.jointCount();
        if (skin.parents.size() != n || skin.inverseBind.size() != n || skin.restPositions.size() != n ||
            skin.restRotations.size() != n || skin.restScales.size() != n) {
            FuzzEnvironment::fail("a skin's lists are not one per joint", skin.name);
        }
        for (int32_t p : skin.parents) {
            if (p < -1 || p >= static_cast<int32_t>(n)) {
                FuzzEnvironment::fail("a joint's parent is not a joint", skin.name);
            }
        }
    }
    for (const engine::ClipData& clip : model.clips) {
        for (const engine::ClipData::Channel& c : clip.channels) {
            if (c.times.empty() || c.times.size() != c.values.size()) {
                FuzzEnvironment::fail("a channel's keys and values differ in number", clip.name);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::get();
    engine::GltfReader::Options options;
    options.name = "fuzz.glb";
    options.texturePrefix = "models/";
    // No folder: a .gltf naming external buffers is refused, never read from the disk.
    std::string error;
    if (auto model = engine::GltfReader::read(FuzzEnvironment::text(data, size), options, error)) {
        check(*model);
    } else if (error.empty()) {
        FuzzEnvironment::fail("a refused file has no reason", "");
    }
    return 0;
}
