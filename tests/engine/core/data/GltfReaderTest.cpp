/*
 * Checks that glTF bytes become engine model data and that damaged input is refused with a reason.
 * The tests start from a small skinned bar whose JSON and binary payload can be altered before
 * packing, or whose packed bytes can be altered afterwards. Some hand the bytes straight to the
 * reader and look at the error string. The others write a file below models/ in a temporary
 * content folder, load it through the mesh library and look at the captured log. Those must make
 * the library forget its models between cases, because file names are used again with other
 * contents.
 */
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/GltfReader.h"
#include "engine/core/data/MeshLibrary.h"
#include "support/GlbFile.h"
#include "support/TempFolder.h"

namespace {

using engine::GltfReader;
using testing_support::SkinnedBar;

// Returns null on failure with the reason in error. The fixed name and prefix show up in the
// expected values: mesh "Bar" becomes "Bar.glb/Bar", and the picture "Bar.png" becomes
// "models/Bar.png".
std::shared_ptr<const engine::ModelData> read(const std::string& bytes, std::string& error) {
    GltfReader::Options options;
    options.name = "Bar.glb";
    options.texturePrefix = "models/";
    return GltfReader::read(bytes, options, error);
}

// The model in our frame: X mirrored, triangles still facing their normals, each primitive a submesh
// with its material, the skin with its joints' parents and inverse bind matrices, the clip's channels.
TEST(GltfReaderTest, ASkinnedModelLoadsWithItsSubmeshesMaterialsSkinAndClip) {
    const SkinnedBar bar;
    // The binary and the text container carry the same model, so a single set of expectations has
    // to hold for both.
    for (const std::string& bytes : {bar.file.glb(), bar.file.gltf()}) {
        std::string error;
        auto model = read(bytes, error);
        // Asserted rather than expected, because the lines below dereference the model.
        ASSERT_TRUE(model) << error;
        ASSERT_EQ(model->meshes.size(), 1u);
        const engine::MeshData& mesh = model->meshes[0];
        EXPECT_EQ(mesh.name, "Bar.glb/Bar");
        // The lookup takes the bare mesh name, without the file part, and must return the element
        // of meshes itself: the addresses are compared, not the contents.
        EXPECT_EQ(model->mesh("Bar"), &mesh);
        ASSERT_EQ(mesh.positions.size(), 6u);
        EXPECT_EQ(mesh.positions[0], glm::vec3(-0.5f, 0, 0)); // the model's left is -X in our frame
        EXPECT_EQ(mesh.uvs.size(), 6u);
        ASSERT_EQ(mesh.normals.size(), 6u);
        // The cross product of two edges must point to the same side as the normal. Mirroring X
        // alone breaks this: (0,0,0), (1,0,0), (0,1,0) give +Z, but with X negated they give -Z
        // while a +Z normal stays as it is. The reader therefore has to turn the winding round as
        // well.
        for (size_t k = 0; k < mesh.indices.size(); k += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[k]], b = mesh.positions[mesh.indices[k + 1]],
                            c = mesh.positions[mesh.indices[k + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[k]]), 0.0f)
                << "triangle " << k / 3;
        }

        ASSERT_EQ(mesh.submeshes.size(), 2u);
        // Both primitives share the mesh's index list, one run after the other: the first takes
        // indices 0 to 5, so the second starts at 6.
        EXPECT_EQ(mesh.submeshes[1].firstIndex, 6u);
        EXPECT_EQ(mesh.submeshes[1].indexCount, 6u);
        ASSERT_TRUE(mesh.submeshes[0].material && mesh.submeshes[1].material);
        EXPECT_EQ(mesh.submeshes[0].material->name(), "Bar.glb/Red");
        EXPECT_EQ(mesh.submeshes[0].material->color("_Color"), (engine::Color{1, 0, 0, 1}));
        EXPECT_EQ(mesh.submeshes[1].material->texture("_MainTex"), "models/Bar.png");

        // The mesh points into the model's own skins, so the pointer is good for as long as the
        // model lives. The assert guards the dereference on the next line.
        ASSERT_EQ(mesh.skin, &model->skins.at(0));
        const engine::SkinData& skin = *mesh.skin;
        EXPECT_EQ(skin.joints, (std::vector<std::string>{"Root", "Tip"}));
        // Parents are positions in the joints list, not node numbers of the file. Root has no
        // parent among the joints, hence -1, and Tip's parent is entry 0.
        EXPECT_EQ(skin.parents, (std::vector<int32_t>{-1, 0}));
        // glm matrices are stored by column, so [3] is the translation. Tip rests one unit above
        // Root, and its inverse bind matrix takes that unit back: (0, 1, 0) becomes (0, -1, 0).
        EXPECT_EQ(glm::vec3(skin.inverseBind[1][3]), glm::vec3(0, -1, 0));
        EXPECT_EQ(skin.restPositions[1], glm::vec3(0, 1, 0));
        // The third vertex is shared half and half by joints 0 and 1. Its two unused slots hold
        // joint 0 with weight 0, so they add nothing.
        EXPECT_EQ(mesh.joints[2], glm::u16vec4(0, 1, 0, 0));
        EXPECT_EQ(mesh.weights[2], glm::vec4(0.5f, 0.5f, 0, 0));

        ASSERT_EQ(model->clips.size(), 1u);
        const engine::ClipData& clip = model->clips[0];
        EXPECT_EQ(clip.name, "Bend");
        EXPECT_EQ(clip.length, 1.0f);
        ASSERT_EQ(clip.channels.size(), 2u);
        EXPECT_EQ(clip.channels[0].node, "Tip");
        EXPECT_EQ(clip.channels[0].path, engine::ClipData::Path::Rotation);
        EXPECT_EQ(clip.channels[0].interpolation, engine::ClipData::Interpolation::Linear);
        // A turn about glTF's +Z is one about -Z here (the mirror flips the sense of Y and Z turns).
        EXPECT_NEAR(clip.channels[0].values[1].z, -0.7071068f, 1e-6f);
        EXPECT_EQ(clip.channels[1].path, engine::ClipData::Path::Position);
        EXPECT_EQ(clip.channels[1].interpolation, engine::ClipData::Interpolation::Step);
        // Rotations and positions share one vec4 array, and a position leaves w at 0. The X of a
        // moving node is mirrored just like the X of a vertex.
        EXPECT_EQ(clip.channels[1].values[1], glm::vec4(-1, 0, 0, 0));
    }
}

// Files that lie about their sizes, indices or links are refused with a reason, never read past the
// bytes they have (the address sanitizer build runs this too).
TEST(GltfReaderTest, DamagedFilesAreRefused) {
    // A case damages the JSON, the packed bytes or neither. Cases with both hooks null get their
    // damage in the loop below, which finds them by the text of what, so that text must be the
    // same in both places.
    struct Case {
        const char* what;
        std::function<void(SkinnedBar&)> damageJson;   // applied before packing
        std::function<void(std::string&)> damageBytes; // applied to the packed file
        const char* reason;                            // a fragment of the error
    };
    // Overwrites one 32-bit field of a packed file; memcpy works at unaligned offsets too. In a
    // GLB the total length is at byte 8, the first chunk's length at 12, and that chunk's data
    // begins at 20.
    const auto u32At = [](std::string& bytes, size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    const std::vector<Case> cases{
        {"not glTF at all", nullptr, [](std::string& b) { b = "hello, model"; }, "does not parse"},
        {"cut in half", nullptr, [](std::string& b) { b.resize(b.size() / 2); }, "says it is"},
        {"header length too long", nullptr,
         [&](std::string& b) { u32At(b, 8, static_cast<uint32_t>(b.size() + 4)); }, "says it is"},
        {"JSON chunk past the end", nullptr,
         [&](std::string& b) { u32At(b, 12, static_cast<uint32_t>(b.size())); }, "past the end"},
        {"binary chunk past the end", nullptr,
         [&](std::string& b) {
             // The binary chunk's header follows the JSON chunk, so its length field is at 12
             // bytes of file header + 8 of chunk header + the JSON's own length. Writing the size
             // of the whole file there cannot fit, since the chunk starts well after byte 0.
             uint32_t json;
             std::memcpy(&json, &b[12], 4);
             u32At(b, 20 + json, static_cast<uint32_t>(b.size()));
         },
         "past the end"},
        {"buffer longer than its chunk", nullptr,
         [](std::string& b) {
             // The buffer's declared length is in the JSON (some hundreds): make it nine hundred and more.
             b[b.find("\"byteLength\":", b.find("\"buffers\"")) + 13] = '9';
         },
         "does not parse"},
        {"view past its buffer", [](SkinnedBar& s) { s.file.json["bufferViews"][0]["byteLength"] = 4096; },
         nullptr, "does not fit in its buffer"},
        {"view offset past its buffer",
         [](SkinnedBar& s) { s.file.json["bufferViews"][0]["byteOffset"] = 1u << 30; }, nullptr,
         "does not fit in its buffer"},
        {"more positions than the view holds",
         [](SkinnedBar& s) { s.file.json["accessors"][0]["count"] = 7; }, nullptr, "needs"},
        {"accessor offset past its view",
         [](SkinnedBar& s) { s.file.json["accessors"][0]["byteOffset"] = 68; }, nullptr, "needs"},
        {"a stride shorter than an element",
         [](SkinnedBar& s) { s.file.json["bufferViews"][0]["byteStride"] = 4; }, nullptr, "stride"},
        {"positions of 16-bit integers",
         [](SkinnedBar& s) { s.file.json["accessors"][0]["componentType"] = 5123; }, nullptr,
         "wrong component type"},
        {"positions of two numbers", [](SkinnedBar& s) { s.file.json["accessors"][0]["type"] = "VEC2"; },
         nullptr, "wrong element type"},
        {"an accessor not in the file",
         [](SkinnedBar& s) { s.file.json["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99; },
         nullptr, "not in the file"},
        {"a sparse accessor",
         [](SkinnedBar& s) {
             // The block refers to buffer views that the file has, so the refusal comes from the
             // accessor being sparse and not from a broken link.
             s.file.json["accessors"][0]["sparse"] = {
                 {"count", 1},
                 {"indices", {{"bufferView", 3}, {"componentType", 5123}}},
                 {"values", {{"bufferView", 0}}}};
         },
         nullptr, "sparse"},
        {"normals fewer than positions", [](SkinnedBar& s) { s.file.json["accessors"][1]["count"] = 5; },
         nullptr, "normals are 5 for 6"},
        {"an index past the vertices", nullptr, nullptr, "index 200 for 6 vertices"},
        {"a joint past the skin's", nullptr, nullptr, "names joint 7"},
        {"indices not whole triangles", [](SkinnedBar& s) { s.file.json["accessors"][3]["count"] = 5; },
         nullptr, "not whole triangles"},
        {"a material not in the file",
         [](SkinnedBar& s) { s.file.json["meshes"][0]["primitives"][1]["material"] = 5; }, nullptr,
         "material 5"},
        {"a texture not in the file",
         [](SkinnedBar& s) {
             s.file.json["materials"][1]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 3;
         },
         nullptr, "texture 3"},
        {"a child not in the file", [](SkinnedBar& s) { s.file.json["nodes"][1]["children"] = {9}; }, nullptr,
         "child 9"},
        {"a node with two parents", [](SkinnedBar& s) { s.file.json["nodes"][0]["children"] = {2}; }, nullptr,
         "more than one parent"},
        {"nodes in a cycle", [](SkinnedBar& s) { s.file.json["nodes"][2]["children"] = {1}; }, nullptr,
         "cycle"},
        {"a skin joint not in the file",
         [](SkinnedBar& s) {
             // The skin keeps two joints for its two matrices, so the counts agree and the missing
             // node is the one thing wrong.
             s.file.json["skins"][0]["joints"] = {1, 12};
         },
         nullptr, "node 12"},
        {"fewer inverse bind matrices than joints",
         [](SkinnedBar& s) {
             // Nodes 0, 1 and 2 all exist, which leaves the count as the fault: two matrices for
             // three joints.
             s.file.json["skins"][0]["joints"] = {1, 2, 0};
         },
         nullptr, "for 3 joints"},
        {"a mesh not in the file", [](SkinnedBar& s) { s.file.json["nodes"][0]["mesh"] = 4; }, nullptr,
         "mesh 4"},
        {"clip values fewer than times", [](SkinnedBar& s) { s.file.json["accessors"][9]["count"] = 1; },
         nullptr, "1 values for 2 times"},
        {"clip times going backwards", nullptr, nullptr, "backwards"},
        {"a cubic-spline clip",
         [](SkinnedBar& s) { s.file.json["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; },
         nullptr, "not supported"},
        {"a position that is no number", nullptr, nullptr, "not a finite number"},
    };
    for (const Case& c : cases) {
        // A fresh bar for each case, so that no damage carries over to the next one.
        SkinnedBar bar;
        if (c.damageJson) {
            c.damageJson(bar);
        }
        // These four cases change the binary payload, which the JSON does not describe value by
        // value. If a text here stops matching the table, the file stays whole, loads, and the
        // case fails.
        const std::string what = c.what;
        if (what == "an index past the vertices") {
            const uint16_t index = 200;
            // Indices are two bytes wide, so offset 2 is the second index. It becomes 200 where
            // the mesh has vertices 0 to 5.
            std::memcpy(&bar.file.bin[bar.indexOffset + 2], &index, 2);
        } else if (what == "a joint past the skin's") {
            // Each vertex has four joint bytes, so 4 * 5 + 1 is the second slot of the sixth
            // vertex. The skin has joints 0 and 1, and 7 is past them.
            bar.file.bin[bar.jointOffset + 4 * 5 + 1] = 7;
            bar.file.bin[bar.jointOffset + 4 * 5 + 0] = 1; // keep the weights' meaning: 1 on the first
        } else if (what == "clip times going backwards") {
            const float late = 2.0f;
            // The first key's time becomes 2 while the last stays at 1, the clip's length, so the
            // times run 2, 1.
            std::memcpy(&bar.file.bin[bar.file.json["bufferViews"][8]["byteOffset"].get<size_t>()], &late, 4);
        } else if (what == "a position that is no number") {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            // Byte 4 is the second float of the payload, the Y of the first position.
            std::memcpy(&bar.file.bin[4], &nan, 4);
        }
        // Packing comes after the JSON and payload damage, so the container's lengths agree with
        // the altered content. Lengths that lie have to be written into the packed bytes
        // afterwards.
        std::string bytes = bar.file.glb();
        if (c.damageBytes) {
            c.damageBytes(bytes);
        }
        std::string error;
        engine::LogCapture quiet;
        EXPECT_FALSE(read(bytes, error)) << c.what;
        // The reason is checked as well as the refusal; otherwise a case could pass because some
        // unrelated check turned the file down first.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// No prefix of a valid file is taken for a model, and no single changed byte makes the reader read out
// of bounds or fail a check (the sanitizer builds see any stray read).
TEST(GltfReaderTest, EveryPrefixIsRefusedAndNoChangedByteBreaksTheReader) {
    const std::string bytes = SkinnedBar().file.glb();
    engine::LogCapture quiet;
    std::string error;
    // Runs from the empty file up to one byte short of the whole. The whole file is left out
    // because it is valid.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(read(bytes.substr(0, n), error)) << n << " bytes";
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        // XOR with 0x01 moves a byte to its neighbour, as an off-by-one size would be, and 0xff
        // inverts all its bits: 0x06 becomes 0x07 and 0xf9. The result is not checked, since a
        // changed letter in a name, for example, can still leave a valid model.
        for (const unsigned char change : {0x01, 0xff}) {
            std::string altered = bytes;
            altered[at] = static_cast<char>(static_cast<unsigned char>(altered[at]) ^ change);
            (void)read(altered, error);
        }
    }
}

// The file part ends at a .glb or .gltf that is followed by a slash or by the end of the name, so
// slashes before it belong to the path. An extension with nothing before it, or with more letters
// after it, does not make a model name.
TEST(GltfReaderTest, NamesSplitIntoFileAndMesh) {
    struct Case {
        const char* name;
        bool model;
        const char* file;
        const char* mesh;
    };
    const Case cases[] = {
        {"Hero.glb", true, "Hero.glb", ""},
        {"Hero.glb/Body", true, "Hero.glb", "Body"},
        {"props/Crate.gltf/Lid", true, "props/Crate.gltf", "Lid"},
        {"Cube", false, "", ""},
        {".glb", false, "", ""},
        {"Hero.glbx", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string_view file, mesh;
        EXPECT_EQ(GltfReader::splitName(c.name, file, mesh), c.model) << c.name;
        // What the two outputs hold for a name that is not a model's is not fixed by this test.
        if (c.model) {
            EXPECT_EQ(file, c.file);
            EXPECT_EQ(mesh, c.mesh);
        }
    }
}

} // namespace

// A skin that does not fit the mesh it deforms refuses the whole file; the library's log names the file,
// the mesh and what disagrees.
TEST(GltfReaderTest, ASkinThatDoesNotFitItsMeshIsRefusedNamingTheFileAndTheMesh) {
    // The message is what follows "Model: 'Bad.glb' is not loaded: " in the log; the shared
    // beginning is added at the check.
    struct Case {
        const char* what;
        std::function<void(SkinnedBar&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"fewer joint indices than vertices", [](SkinnedBar& s) { s.file.json["accessors"][5]["count"] = 5; },
         "mesh 0 'Bar' primitive 0's joints are 5 for 6 positions"},
        {"fewer weights than vertices", [](SkinnedBar& s) { s.file.json["accessors"][6]["count"] = 4; },
         "mesh 0 'Bar' primitive 0's weights are 4 for 6 positions"},
        {"a joint index past the skin's joints",
         [](SkinnedBar& s) {
             // 2 is the smallest index that is wrong for a skin of two joints, so this catches a
             // comparison that is off by one.
             s.file.bin[s.jointOffset + 4 * 3 + 1] = 2; // the fourth vertex's second joint
         },
         "mesh 0 'Bar' names joint 2 of skin 0 'Skeleton', which has 2 joints"},
        {"more inverse bind matrices than joints",
         [](SkinnedBar& s) { s.file.json["skins"][0]["joints"] = {1}; },
         "skin 0 'Skeleton' has 2 inverse bind matrices for 1 joints"},
        {"fewer inverse bind matrices than joints",
         [](SkinnedBar& s) {
             s.file.json["skins"][0]["joints"] = {1, 2, 0};
         },
         "skin 0 'Skeleton' has 2 inverse bind matrices for 3 joints"},
    };
    testing_support::TempFolder content{testing_support::TempFolder::Role::AppData, "skins"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinnedBar bar;
        c.damage(bar);
        content.write("models/Bad.glb", bar.file.glb());
        // The cases all write models/Bad.glb, so what the library remembers of the previous one
        // must be dropped before the next load.
        engine::MeshLibrary::forgetModels();
        engine::LogCapture log;
        EXPECT_EQ(engine::MeshLibrary::model("Bad.glb"), nullptr);
        EXPECT_TRUE(log.contains(std::string("Model: 'Bad.glb' is not loaded: ") + c.message))
            << testing::PrintToString(log.texts());
    }
    // Leaves the library empty for later tests, as the temporary folder goes away with this one.
    engine::MeshLibrary::forgetModels();
}

// The parser reads JSON into its own values recursively, so nesting past the data files' limit is
// refused before it parses, in a .gltf and in a .glb's JSON chunk alike, and the log names the file.
// Brackets in strings are text, however many.
TEST(GltfReaderTest, JsonNestedTooDeeplyIsRefusedNamingTheFile) {
    using testing_support::GlbFile;
    const SkinnedBar bar;
    // The brackets balance, so this is valid JSON and its depth is the one ground for refusing it.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // 1000 brackets would be far past the limit of 256 if they counted. The escaped quote tests
    // that the depth check does not take it for the end of the string and the brace after it for
    // structure.
    const std::string bracketsInText = "\"" + std::string(1000, '[') + "\\\"{\"";
    struct Case {
        const char* file;
        std::string bytes;
        bool loads;
    };
    // The .glb rows pack the grown JSON anew, so their chunk lengths are right and the refusal is
    // about nesting alone.
    const Case cases[] = {
        {"Deep.gltf", GlbFile::withExtras(bar.file.gltf(), deep), false},
        {"Deep.glb", GlbFile::pack(GlbFile::withExtras(bar.file.glbJson(), deep), bar.file.bin), false},
        {"Text.gltf", GlbFile::withExtras(bar.file.gltf(), bracketsInText), true},
        {"Text.glb", GlbFile::pack(GlbFile::withExtras(bar.file.glbJson(), bracketsInText), bar.file.bin),
         true},
    };
    testing_support::TempFolder content{testing_support::TempFolder::Role::AppData, "deep"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        content.write(std::string("models/") + c.file, c.bytes);
        engine::MeshLibrary::forgetModels();
        engine::LogCapture log;
        EXPECT_EQ(engine::MeshLibrary::model(c.file) != nullptr, c.loads);
        // Compared as two booleans, so the check works both ways: the refusal line must be there
        // for the deep files and absent for those that load.
        EXPECT_EQ(log.contains(std::string("Model: '") + c.file +
                               "' is not loaded: refused: nested deeper than 256 levels"),
                  !c.loads)
            << testing::PrintToString(log.texts());
    }
    engine::MeshLibrary::forgetModels();
}

// A .gltf's buffers and a model's pictures are named relative to the model, and a link below the models
// folder is followed only while it stays inside the assets folder: one that leads out is refused as a
// ".." would be (the buffer refuses the model, the picture is left out), one to another assets folder
// is read.
TEST(GltfReaderTest, NamesLeadingOutOfTheAssetsFolderThroughALinkAreRefused) {
    namespace fs = std::filesystem;
    using Role = testing_support::TempFolder::Role;
    testing_support::TempFolder content{Role::AppData, "links"};
    testing_support::TempFolder elsewhere{Role::Plain, "elsewhere"};
    const SkinnedBar bar;
    // Both folders get the same files, so a refused name is refused for where it leads and not
    // because nothing is there.
    for (const auto* folder : {&content, &elsewhere}) {
        folder->write("textures/Bar.bin", bar.file.bin);
        // This is no real PNG, yet the first case expects the model to load with the picture's
        // path in its material.
        folder->write("textures/Bar.png", "a picture");
    }
    fs::create_directories(content.path() / "models");
    // Three links below models/: "in" leads to a sibling folder inside the content folder, "out"
    // to a folder outside it, and "Out.png" is a link to a single file outside.
    fs::create_directory_symlink(content.path() / "textures", content.path() / "models" / "in");
    fs::create_directory_symlink(elsewhere.path() / "textures", content.path() / "models" / "out");
    fs::create_symlink(elsewhere.path() / "textures" / "Bar.png", content.path() / "models" / "Out.png");
    struct Case {
        const char* buffer;  // the .gltf's buffer's name; null: the buffer is in the file
        const char* picture; // the picture's name
        bool loads;
        const char* texture; // the textured material's picture once loaded ("": none)
        const char* logged;
    };
    // One name is tested at a time: the refused buffer comes with a good picture, and the refused
    // pictures come with the buffer kept in the file. The last two rows differ in whether the
    // folder or the file itself is the link.
    const Case cases[] = {
        {"in/Bar.bin", "in/Bar.png", true, "models/in/Bar.png", nullptr},
        {"out/Bar.bin", "in/Bar.png", false, "",
         "is not loaded: it does not parse as glTF 2: File read error : out/Bar.bin : it leads out of the "
         "assets folder through a link"},
        {nullptr, "out/Bar.png", true, "", "image 0 leads out of the assets folder through a link"},
        {nullptr, "Out.png", true, "", "image 0 leads out of the assets folder through a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buffer ? c.buffer : "(buffer in the file)") + ", " + c.picture);
        // Parsed anew from the undamaged text for each case, so a buffer name set by an earlier
        // row does not stay behind for the rows that leave it alone.
        nlohmann::json j = nlohmann::json::parse(bar.file.gltf());
        j["images"][0]["uri"] = c.picture;
        if (c.buffer) {
            j["buffers"][0]["uri"] = c.buffer;
        }
        content.write("models/Bar.gltf", j.dump());
        engine::MeshLibrary::forgetModels();
        engine::LogCapture log;
        const auto model = engine::MeshLibrary::model("Bar.gltf");
        EXPECT_EQ(model != nullptr, c.loads) << testing::PrintToString(log.texts());
        // Null is the expected result for the refused buffer, so the material is looked at only
        // when there is a model.
        if (model) {
            EXPECT_EQ(model->meshes.at(0).submeshes.at(1).material->texture("_MainTex"), c.texture);
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << testing::PrintToString(log.texts());
        }
    }
    engine::MeshLibrary::forgetModels();
}
