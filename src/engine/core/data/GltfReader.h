#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/data/ModelData.h"

namespace engine {

// Reads glTF 2.0 model files (.glb, and .gltf with external or embedded buffers) into ModelData, in the
// world's frame: glTF's right-handed +Y up, +Z front becomes our left-handed one by mirroring X, so a
// model's front stays +Z and its right stays on the right; triangles are rewound to stay clockwise, and
// texture coordinates turn over to ours (v = 0 at the picture's bottom row).
//
// Nothing in the file is trusted: every accessor, buffer view and buffer is checked against the bytes
// really there (count times stride inside the view, the view inside its buffer, component types and
// element types as each use needs), indices against the vertex count, joint indices against the skin's
// joints, and every index between objects against the list it points into. A file that fails any check
// is refused as a whole, with the reason; nothing is read out of bounds. JSON nested deeper than
// JsonReader::kMaxDepth is refused before it is parsed.
//
// Only triangle lists are drawn (other primitive modes are skipped with a warning); sparse accessors and
// cubic-spline clips are refused; images are kept by file name only (embedded images are skipped).
class GltfReader {
public:
    struct Options {
        // The model's name in messages and in its meshes' names ("Hero.glb" names "Hero.glb/Body").
        std::string name;
        // Where a .gltf's external buffers are read from; empty allows none.
        std::filesystem::path folder;
        // The folder that buffers and pictures the file names must stay inside once links are resolved
        // (the assets folder); empty: `folder` itself.
        std::filesystem::path root;
        // Put before an image's file name to make the texture's name (e.g. "models/" for a model in
        // assets/models/, whose texture then is "models/Hero.png").
        std::string texturePrefix;
    };

    // Null and `error` set (without the model's name) when the file is refused. Allocates.
    static std::shared_ptr<const ModelData> read(std::string_view bytes, const Options& options,
                                                 std::string& error);
    // The mesh name "Name.glb" or "Name.glb/Mesh" splits into the file and the mesh part (empty for
    // the first mesh); false when the name does not end in or contain ".glb" or ".gltf".
    static bool splitName(std::string_view name, std::string_view& file, std::string_view& mesh);
};

} // namespace engine
