/*
 * Turns the bytes of a glTF 2 model, text or binary, into a ModelData with materials, skins,
 * meshes and clips in the engine's frame. Size, container and JSON depth are checked first; then
 * the parser runs with callbacks that confine its file access, and a builder walks the parsed
 * model. The builder reads numbers through a bounds-checked view of an accessor and mirrors X
 * wherever positions, rotations or matrices enter. Its steps share the parent table and material
 * list, so they run in a fixed order. The first failed check sets the error text and the result is
 * null; a picture that cannot be used, or a primitive that is not triangles, only logs a warning.
 */
#include "engine/core/data/GltfReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/FileKind.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/objects/AssetName.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

namespace engine {

namespace {

// Limits that keep a lying file from making us allocate without bound; far above any model of the game.
// A file's bytes are limited as every model file is (FileKind::Model).
constexpr size_t kMaxElements = 1u << 24;
// Counted over the meshes together, which also keeps a vertex number (base + index) well inside
// the 32 bits the index list has for it.
constexpr size_t kMaxVertices = 1u << 24;
// Joint numbers are held in 16 bits per vertex, which this stays far below. It also bounds the
// search for parents in skins(), which compares each joint of a skin with each other one: about a
// million comparisons at most.
constexpr size_t kMaxJoints = 1024;

// Compared with what readU32 gives, so the first byte in the file is the lowest byte of the
// number.
constexpr uint32_t kGlbMagic = 0x46546C67; // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;

// Builds the number byte by byte, lowest first, so it works at any alignment and on any machine:
// 02 00 00 00 gives 2. The casts come before the shifts because a byte of 128 or more shifted by
// 24 does not fit a signed int. The caller makes sure that four bytes are there.
uint32_t readU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The container of a binary file: a 12-byte header whose length is the file's, then chunks that each fit,
// JSON first, at most one binary chunk after it. The parser's own check lets a binary chunk's header end
// past the file; this one does not. `json` is the JSON chunk's text.
bool checkGlb(std::string_view bytes, std::string& error, std::string_view& json) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // 20 bytes are the 12-byte header and the 8-byte header of the first chunk, so the reads at
    // offsets 0, 4 and 8 below stay inside the file.
    if (size < 20) {
        error = "the binary file is too short for its header";
        return false;
    }
    if (readU32(p) != kGlbMagic || readU32(p + 4) != 2) {
        error = "the binary file is not glTF 2";
        return false;
    }
    // Must match exactly: a file cut short and one with bytes added after its end are both
    // refused.
    if (readU32(p + 8) != size) {
        error = "the binary file says it is " + std::to_string(readU32(p + 8)) + " bytes long but is " +
                std::to_string(size);
        return false;
    }
    // From here on `at` never passes `size`, so the subtractions below cannot wrap round. In a
    // file of 100 bytes the first chunk starts at 12 and may be at most 100 - 12 - 8 = 80 bytes
    // long; with 80, `at` becomes 100 and the loop ends.
    size_t at = 12;
    int chunk = 0;
    while (at < size) {
        if (size - at < 8) {
            error = "a chunk header runs past the end of the file";
            return false;
        }
        const uint64_t length = readU32(p + at);
        const uint32_t type = readU32(p + at + 4);
        // Compared with the bytes left rather than by adding to `at`, after the check above made
        // sure that the 8 bytes of the chunk header are there.
        if (length > size - at - 8) {
            error = "chunk " + std::to_string(chunk) + " says it is " + std::to_string(length) +
                    " bytes long, past the end of the file";
            return false;
        }
        if ((chunk == 0 && type != kJsonChunk) || (chunk == 1 && type != kBinChunk)) {
            error = "chunk " + std::to_string(chunk) + " is not of the expected kind";
            return false;
        }
        // A view into `bytes`, not a copy: it is good only as long as the caller's bytes are.
        if (chunk == 0) {
            json = bytes.substr(at + 8, length);
        }
        at += 8 + length;
        ++chunk;
    }
    if (chunk == 0) {
        error = "the binary file has no JSON chunk";
        return false;
    }
    return true;
}

// The size of one number of an accessor, 0 for a type not listed. elements() checks the type
// against the list its caller accepts before it asks, so the 0 does not reach its size arithmetic.
size_t componentBytes(int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// How many numbers one element has, 0 for a shape not listed. As with componentBytes, elements()
// has already held the type against the accepted ones.
int componentsOf(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
        return 4;
    case TINYGLTF_TYPE_MAT4:
        return 16;
    default:
        return 0;
    }
}

// An accessor's elements after every bound was checked: element i, component c is at
// data + i * stride + c * componentSize, all inside its buffer.
struct Elements {
    // Points into a buffer of the parsed model and owns nothing, so it must not be used after that
    // model is gone.
    const unsigned char* data = nullptr;
    // Bytes from the start of one element to the start of the next; more than the element's own
    // size when attributes are interleaved.
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    // Whether whole numbers stand for fractions from 0 to 1; real() honours it and whole() does
    // not.
    bool normalized = false;

    // One number as a float. A normalized byte of 255 gives 1.0 and one of 51 gives 0.2; without
    // the flag they stay 255 and 51. The bytes are copied out with memcpy because an offset from a
    // file need not be aligned for the type. Neither `i` nor `c` is checked here: callers stay
    // below `count` and `components`.
    float real(size_t i, int c) const {
        const unsigned char* p = data + i * stride + static_cast<size_t>(c) * componentBytes(componentType);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
        }
        default:
            return static_cast<float>(whole(i, c));
        }
    }
    // One number as it is stored, for joint numbers and vertex indices, which must not be scaled
    // or pass through a float. A float component gives 0, so callers accept only unsigned types
    // for these uses.
    uint32_t whole(size_t i, int c) const {
        const unsigned char* p = data + i * stride + static_cast<size_t>(c) * componentBytes(componentType);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0;
        }
    }
};

// Mirrors a matrix of glTF's frame into ours: X flips on both sides (diag(-1, 1, 1, 1) * m * itself).
glm::mat4 mirrored(const glm::mat4& m) {
    glm::mat4 out = m;
    // Negates the entries that are in the first column or the first row but not in both; the
    // corner is flipped twice and so keeps its sign. A translation of (2, 1, 0) sits in column 3,
    // so only its x, at [3][0], changes and it becomes (-2, 1, 0).
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if ((c == 0) != (r == 0)) {
                out[c][r] = -out[c][r];
            }
        }
    }
    return out;
}

// The same mirror for a rotation: turns about x stay, turns about y and z reverse. A quarter turn
// about y, (0, 0.707, 0, 0.707) as x, y, z, w, becomes (0, -0.707, 0, 0.707). glm's constructor
// takes w first.
glm::quat mirrored(const glm::quat& q) {
    return glm::quat(q.w, q.x, -q.y, -q.z);
}

bool finite(float f) {
    return std::isfinite(f);
}

// Files a .gltf names (buffers, pictures): a plain relative name below the model's folder that, links
// resolved, still lies inside the content's folder, as a name with ".." would not.
struct FileAccess {
    // The folder the names are relative to. Empty means that nothing may be read from the disk.
    std::filesystem::path folder;
    // The folder that resolved names must stay inside; when empty, `folder` takes its place.
    std::filesystem::path root;

    // Looks at the text alone; links are left to leadsOut(). A name in a subfolder such as
    // "parts/body.bin" passes. Two dots are refused wherever they stand, so "body..bin" is refused
    // too, and the colon rules out names with a scheme or a drive letter.
    static bool plain(const std::string& uri) {
        return !uri.empty() && uri.front() != '/' && uri.find("..") == std::string::npos &&
               uri.find('\\') == std::string::npos && uri.find(':') == std::string::npos;
    }
    // True when the name leads out of the content's folder through a link; false without a folder,
    // where nothing is read from the disk.
    bool leadsOut(const std::string& uri) const {
        // A file that is not there is still resolved as far as its path exists, so a missing file
        // is not taken for a link that leads out. When the content's folder itself cannot be
        // resolved, the answer is true and the name is refused.
        return !folder.empty() && !Files::resolvesInside(folder / uri, root.empty() ? folder : root);
    }
    // The named file's bytes; nothing, and `why` set, when it is refused or cannot be read.
    std::optional<std::string> read(const std::string& uri, std::string& why) const {
        // The text is checked before the name is joined to the folder, since joining an absolute
        // name would replace the folder altogether.
        if (folder.empty() || !plain(uri)) {
            why = "it is not a plain name beside the model";
            return std::nullopt;
        }
        if (leadsOut(uri)) {
            why = "it leads out of the assets folder through a link";
            return std::nullopt;
        }
        // Each named file gets the limit of a model file for itself, and readText gives the reason
        // when it fails.
        return Files::readText(folder / uri, FileKind::Model, why);
    }
};

// Builds one ModelData from a parsed model. It keeps references to the model, the options and the
// error text, so they must outlive it, and it is meant for a single run(): the submesh list and
// the default material would carry over into a second one.
class ModelBuilder {
public:
    ModelBuilder(const tinygltf::Model& model, const GltfReader::Options& options, std::string& error)
        : m_(model), options_(options), access_{options.folder, options.root}, error_(error) {}

    std::shared_ptr<const ModelData> run() {
        auto out = std::make_shared<ModelData>();
        out->name = options_.name;
        // The order matters: skins() looks up the parents that nodeParents() fills in, meshes()
        // points submeshes at the list materials() made, and bindings() needs both the finished
        // skins and the finished meshes. The chain stops at the first step that fails, and the
        // half-built result is dropped.
        if (!nodeParents() || !materials(*out) || !skins(*out) || !meshes(*out) || !bindings(*out) ||
            !clips(*out)) {
            return nullptr;
        }
        return out;
    }

private:
    // Gives false so that a check can set the reason and give up in one statement. Callers pass
    // the false on without another fail(), so the reason that reaches the caller of run() is that
    // of the first failure.
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // The parser leaves an index at -1 when the file has none, which is out of range here. Callers
    // for whom a missing index is allowed test for it before they ask.
    static bool inRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

    // "mesh 2 'Body'": the index and, when the file gives one, the name (cut to a readable length).
    std::string meshLabel(size_t i) const {
        const std::string& name = m_.meshes[i].name;
        return "mesh " + std::to_string(i) +
               (name.empty() ? std::string() : " '" + JsonReader::excerpt(name) + "'");
    }
    std::string skinLabel(size_t i) const {
        const std::string& name = m_.skins[i].name;
        return "skin " + std::to_string(i) +
               (name.empty() ? std::string() : " '" + JsonReader::excerpt(name) + "'");
    }

    // A node without a name gets one from its index, such as "node3". Skins name their joints and
    // clips name the nodes they move through this same method, so the two match by text even when
    // the file names nothing.
    std::string nodeName(size_t i) const {
        return m_.nodes[i].name.empty() ? "node" + std::to_string(i) : m_.nodes[i].name;
    }

    // Checks accessor `index` for a use that takes one of `types` of one of `componentTypes`, and hands
    // out its elements; refuses sparse accessors and ones without a buffer view.
    bool elements(int index, const std::string& use, std::initializer_list<int> types,
                  std::initializer_list<int> componentTypes, Elements& out) {
        const std::string what = use + " (accessor " + std::to_string(index) + ")";
        if (!inRange(index, m_.accessors.size())) {
            return fail(use + " names accessor " + std::to_string(index) + ", which is not in the file");
        }
        const tinygltf::Accessor& a = m_.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) {
            return fail(what + " is sparse, which is not supported");
        }
        // The shape and number type are checked before any size is computed, so the sizes taken
        // from componentsOf and componentBytes below are not 0.
        if (std::find(types.begin(), types.end(), a.type) == types.end()) {
            return fail(what + " has the wrong element type");
        }
        if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) ==
            componentTypes.end()) {
            return fail(what + " has the wrong component type");
        }
        // An empty accessor is refused here because `count - 1` below would wrap round, and
        // because later code counts on one element at least, such as the last key time of a
        // channel.
        if (a.count == 0 || a.count > kMaxElements) {
            return fail(what + " has " + std::to_string(a.count) + " elements");
        }
        if (!inRange(a.bufferView, m_.bufferViews.size())) {
            return fail(what + " names no buffer view in the file");
        }
        const tinygltf::BufferView& v = m_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (!inRange(v.buffer, m_.buffers.size())) {
            return fail(what + ": buffer view " + std::to_string(a.bufferView) +
                        " names no buffer in the file");
        }
        const std::vector<unsigned char>& buffer = m_.buffers[static_cast<size_t>(v.buffer)].data;
        // The offset is compared first and then subtracted, since the sum of offset and length,
        // both from the file, could wrap round and look small.
        if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset) {
            return fail(what + ": buffer view " + std::to_string(a.bufferView) + " (" +
                        std::to_string(v.byteLength) + " bytes at " + std::to_string(v.byteOffset) +
                        ") does not fit in its buffer of " + std::to_string(buffer.size()) + " bytes");
        }
        const int components = componentsOf(a.type);
        const size_t elementBytes = static_cast<size_t>(components) * componentBytes(a.componentType);
        // A stride of 0 means that the elements follow each other without gaps: 12 bytes for three
        // floats.
        const size_t stride = v.byteStride == 0 ? elementBytes : v.byteStride;
        if (stride < elementBytes) {
            return fail(what + " has a stride of " + std::to_string(stride) +
                        " bytes, less than its elements");
        }
        // count is bounded above, so the product cannot overflow 64 bits.
        const uint64_t needed =
            static_cast<uint64_t>(a.byteOffset) + static_cast<uint64_t>(a.count - 1) * stride + elementBytes;
        // The last element needs only its own bytes, not a whole stride. Three elements of three
        // floats with a stride of 16, starting at byte 4, need 4 + 2 * 16 + 12 = 48 bytes. The
        // offset is also tested by itself, because a huge one could wrap the sum round to a small
        // number.
        if (a.byteOffset > v.byteLength || needed > v.byteLength) {
            return fail(what + " needs " + std::to_string(needed) + " bytes of buffer view " +
                        std::to_string(a.bufferView) + ", which has " + std::to_string(v.byteLength));
        }
        out.data = buffer.data() + v.byteOffset + a.byteOffset;
        out.stride = stride;
        out.count = a.count;
        out.componentType = a.componentType;
        out.components = components;
        out.normalized = a.normalized;
        return true;
    }

    // Every float element of `e`, checked finite; false with a reason otherwise.
    bool finiteReals(const Elements& e, const std::string& use) {
        // Needed before values are compared: a comparison with NaN is false, so a NaN would pass
        // both the test for negative weights and the one for key times that go backwards.
        for (size_t i = 0; i < e.count; ++i) {
            for (int c = 0; c < e.components; ++c) {
                if (!finite(e.real(i, c))) {
                    return fail(use + " holds a value that is not a finite number");
                }
            }
        }
        return true;
    }

    // The node tree: every child index names a node, no node has two parents, and the parents form no
    // cycle (a node with two parents would make one possible).
    bool nodeParents() {
        // -1 marks a node without a parent, both while the table is filled and for its later
        // readers.
        parents_.assign(m_.nodes.size(), -1);
        for (size_t i = 0; i < m_.nodes.size(); ++i) {
            for (int child : m_.nodes[i].children) {
                if (!inRange(child, m_.nodes.size())) {
                    return fail("node " + std::to_string(i) + " has child " + std::to_string(child) +
                                ", which is not in the file");
                }
                // Also catches a child that one node lists twice, and a node that lists itself.
                if (parents_[static_cast<size_t>(child)] != -1 || static_cast<size_t>(child) == i) {
                    return fail("node " + std::to_string(child) + " has more than one parent");
                }
                parents_[static_cast<size_t>(child)] = static_cast<int32_t>(i);
            }
        }
        // Climbs from each node to its root. Without a cycle a climb takes fewer steps than there
        // are nodes. With two nodes that are each other's child, the climb from node 0 visits 1,
        // 0, 1, and the third step is more than 2, so it fails instead of going round for ever.
        for (size_t i = 0; i < m_.nodes.size(); ++i) {
            size_t steps = 0;
            for (int32_t p = parents_[i]; p != -1; p = parents_[static_cast<size_t>(p)]) {
                if (++steps > m_.nodes.size()) {
                    return fail("the nodes' parents form a cycle");
                }
            }
        }
        return true;
    }

    // Makes one material for each of the file's, in the same order, so that a primitive's material
    // index is also an index into `out.materials`. Indices that name nothing fail the whole model;
    // a picture that cannot be used does not, and the material keeps its colour without it.
    bool materials(ModelData& out) {
        for (size_t i = 0; i < m_.materials.size(); ++i) {
            const tinygltf::Material& gm = m_.materials[i];
            auto material = std::make_unique<Material>();
            material->setName(options_.name + "/" +
                              (gm.name.empty() ? "material" + std::to_string(i) : gm.name));
            const std::vector<double>& f = gm.pbrMetallicRoughness.baseColorFactor;
            // Checked because the four numbers are read by index just below.
            if (f.size() != 4) {
                return fail("material " + std::to_string(i) + " has a base colour of " +
                            std::to_string(f.size()) + " numbers");
            }
            Color c{static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                    static_cast<float>(f[3])};
            // Tested after the conversion: a number such as 1e300 is finite as the double in the
            // file but too large for a float.
            if (!finite(c.r) || !finite(c.g) || !finite(c.b) || !finite(c.a)) {
                return fail("material " + std::to_string(i) + " has a base colour that is not finite");
            }
            material->setColor("_Color", c);
            // Other alpha modes leave the render queue as a new material has it.
            if (gm.alphaMode == "BLEND") {
                material->setRenderQueue(RenderQueue::Transparent);
            }
            const int texture = gm.pbrMetallicRoughness.baseColorTexture.index;
            if (texture >= 0) {
                if (!inRange(texture, m_.textures.size())) {
                    return fail("material " + std::to_string(i) + " names texture " +
                                std::to_string(texture) + ", which is not in the file");
                }
                const int source = m_.textures[static_cast<size_t>(texture)].source;
                if (!inRange(source, m_.images.size())) {
                    return fail("texture " + std::to_string(texture) + " names image " +
                                std::to_string(source) + ", which is not in the file");
                }
                const std::string& uri = m_.images[static_cast<size_t>(source)].uri;
                // The texture is not loaded here, only named: the prefix and the file's own text
                // put together, so a prefix of "art/" and the picture "skin.png" give
                // "art/skin.png".
                const std::string name = options_.texturePrefix + uri;
                const char* refused = nullptr;
                // A picture kept inside the model has no uri, and a "data:" one holds the picture
                // itself; neither is a name the renderer could open. The link test comes last
                // because it looks at the disk.
                if (uri.empty() || uri.starts_with("data:") || !AssetName::wellFormed(name)) {
                    refused = "is not a file of its own beside the model";
                } else if (access_.leadsOut(uri)) {
                    refused = "leads out of the assets folder through a link";
                }
                if (refused) {
                    Log::warning("Model: '" + options_.name + "': image " + std::to_string(source) + " " +
                                 refused + "; material '" + material->name() + "' is drawn without it");
                } else {
                    material->setTexture("_MainTex", name);
                }
            }
            out.materials.push_back(std::move(material));
        }
        return true;
    }

    // Gives a node's own transform, relative to its parent, already mirrored into our frame. Parts
    // the file leaves out stay at no movement, no turn and a scale of 1. False, with the reason
    // set, when the numbers have the wrong size, cannot be taken apart or are not finite.
    bool restPose(size_t node, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) {
        const tinygltf::Node& n = m_.nodes[node];
        position = glm::vec3(0.0f);
        rotation = glm::quat(1, 0, 0, 0);
        scale = glm::vec3(1.0f);
        const std::string what = "node " + std::to_string(node);
        if (!n.matrix.empty()) {
            if (n.matrix.size() != 16) {
                return fail(what + " has a matrix of " + std::to_string(n.matrix.size()) + " numbers");
            }
            glm::mat4 matrix;
            for (int k = 0; k < 16; ++k) {
                // The 16 numbers run down the columns: number 12 goes to column 3, row 0, which is
                // the x of the translation.
                matrix[k / 4][k % 4] = static_cast<float>(n.matrix[static_cast<size_t>(k)]);
            }
            glm::vec3 skew;
            glm::vec4 perspective;
            // Mirrored first, so the three parts come out in our frame and need no further change.
            // Skew and perspective are received because glm asks for them, and are then dropped.
            if (!glm::decompose(mirrored(matrix), scale, rotation, position, skew, perspective)) {
                return fail(what + " has a matrix that is no position, rotation and scale");
            }
        } else {
            if ((!n.translation.empty() && n.translation.size() != 3) ||
                (!n.rotation.empty() && n.rotation.size() != 4) ||
                (!n.scale.empty() && n.scale.size() != 3)) {
                return fail(what + " has a position, rotation or scale of the wrong size");
            }
            if (!n.translation.empty()) {
                // Mirroring negates x alone, which agrees with what mirrored() does to the
                // translation of a matrix.
                position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                            static_cast<float>(n.translation[2])};
            }
            if (!n.rotation.empty()) {
                // The file stores x, y, z, w while glm's constructor wants w first, hence number 3
                // before 0, 1 and 2.
                rotation =
                    mirrored(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                       static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
            }
            if (!n.scale.empty()) {
                // Scale is not changed by the mirror: both of its sign flips fall on the same
                // diagonal entry and cancel.
                scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                         static_cast<float>(n.scale[2])};
            }
        }
        // Done once for both forms, after the conversion to float, where a large double may have
        // become infinite.
        for (float f : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w,
                        scale.x, scale.y, scale.z}) {
            if (!finite(f)) {
                return fail(what + " has a position, rotation or scale that is not finite");
            }
        }
        return true;
    }

    // Makes a SkinData for each of the file's skins, in the same order, since nodes name them by
    // index. The names, rest poses, parents and inverse bind matrices of a skin are parallel lists
    // with one entry per joint.
    bool skins(ModelData& out) {
        out.skins.reserve(m_.skins.size());
        for (size_t s = 0; s < m_.skins.size(); ++s) {
            const tinygltf::Skin& gs = m_.skins[s];
            const std::string what = skinLabel(s);
            if (gs.joints.empty() || gs.joints.size() > kMaxJoints) {
                return fail(what + " has " + std::to_string(gs.joints.size()) + " joints");
            }
            SkinData skin;
            skin.name = gs.name.empty() ? "skin" + std::to_string(s) : gs.name;
            // The file's order of joints is kept, because vertices and inverse bind matrices refer
            // to a joint by its place in this list and not by its node index.
            for (int joint : gs.joints) {
                if (!inRange(joint, m_.nodes.size())) {
                    return fail(what + " names node " + std::to_string(joint) + ", which is not in the file");
                }
                skin.joints.push_back(nodeName(static_cast<size_t>(joint)));
                glm::vec3 p, sc;
                glm::quat r;
                if (!restPose(static_cast<size_t>(joint), p, r, sc)) {
                    return false;
                }
                skin.restPositions.push_back(p);
                skin.restRotations.push_back(r);
                skin.restScales.push_back(sc);
            }
            // Turns each parent from a node index into a place in the joint list. With joints {4,
            // 7, 5} and node 4 as the parent of 7, the second entry becomes 0. A joint gets -1
            // when its node has no parent or when that parent is not a joint of this skin; only
            // the direct parent is looked at. A parent may stand after its child in the list.
            for (int joint : gs.joints) {
                const int32_t parent = parents_[static_cast<size_t>(joint)];
                int32_t parentJoint = -1;
                for (size_t k = 0; k < gs.joints.size(); ++k) {
                    if (gs.joints[k] == parent) {
                        parentJoint = static_cast<int32_t>(k);
                    }
                }
                skin.parents.push_back(parentJoint);
            }
            // glTF takes missing matrices to be identities, one for each joint.
            if (gs.inverseBindMatrices < 0) {
                skin.inverseBind.assign(gs.joints.size(), glm::mat4(1.0f));
            } else {
                Elements e;
                if (!elements(gs.inverseBindMatrices, what + "'s inverse bind matrices", {TINYGLTF_TYPE_MAT4},
                              {TINYGLTF_COMPONENT_TYPE_FLOAT}, e) ||
                    !finiteReals(e, what + "'s inverse bind matrices")) {
                    return false;
                }
                // One matrix per joint: more or fewer means the skin and its matrices disagree.
                if (e.count != gs.joints.size()) {
                    return fail(what + " has " + std::to_string(e.count) + " inverse bind matrices for " +
                                std::to_string(gs.joints.size()) + " joints");
                }
                for (size_t j = 0; j < gs.joints.size(); ++j) {
                    glm::mat4 matrix;
                    for (int k = 0; k < 16; ++k) {
                        matrix[k / 4][k % 4] = e.real(j, k);
                    }
                    // Mirroring the inverse gives the inverse of the mirrored matrix, because the
                    // mirror is its own inverse; nothing has to be inverted again.
                    skin.inverseBind.push_back(mirrored(matrix));
                }
            }
            out.skins.push_back(std::move(skin));
        }
        return true;
    }

    // Makes one mesh for each of the file's, even when none of its primitives can be drawn, so
    // that a node's mesh index still finds the right one. Materials are attached only at the end,
    // from the indices primitive() noted.
    bool meshes(ModelData& out) {
        out.meshes.reserve(m_.meshes.size());
        size_t total = 0; // vertices of the whole model
        for (size_t i = 0; i < m_.meshes.size(); ++i) {
            const tinygltf::Mesh& gm = m_.meshes[i];
            MeshData mesh;
            mesh.name = options_.name + "/" + (gm.name.empty() ? "mesh" + std::to_string(i) : gm.name);
            bool anyUvs = false;
            bool anyJoints = false;
            // The shared ranges are places in one mesh's own vertex lists and mean nothing for the
            // next mesh.
            sharedVertices_.clear();
            for (size_t p = 0; p < gm.primitives.size(); ++p) {
                const tinygltf::Primitive& prim = gm.primitives[p];
                const std::string what = meshLabel(i) + " primitive " + std::to_string(p);
                // Skipped before anything is added, so such a primitive leaves neither a submesh
                // nor an entry in the material list, and the two stay in step.
                if (prim.mode != TINYGLTF_MODE_TRIANGLES) {
                    Log::warning("Model: '" + options_.name + "': " + what +
                                 " is not a list of triangles; it is not drawn");
                    continue;
                }
                bool hadUvs = false;
                bool hadJoints = false;
                if (!primitive(prim, what, mesh, total, hadUvs, hadJoints)) {
                    return false;
                }
                anyUvs = anyUvs || hadUvs;
                anyJoints = anyJoints || hadJoints;
            }
            // vertices() fills in placeholders so that the lists stay as long as the positions.
            // With 4 vertices that have texture coordinates and 3 that do not, the mesh keeps 7
            // entries, the last three zero; when no primitive had any, the placeholders are
            // dropped.
            if (!anyUvs) {
                mesh.uvs.clear();
            }
            // The same for skinning; bindings() takes the empty joint list as the sign that there
            // is nothing to skin.
            if (!anyJoints) {
                mesh.joints.clear();
                mesh.weights.clear();
            }
            out.meshes.push_back(std::move(mesh));
        }
        // Submeshes point at the model's materials once the list no longer grows.
        size_t next = 0;
        for (MeshData& mesh : out.meshes) {
            for (MeshData::Submesh& s : mesh.submeshes) {
                // `next` runs on across the meshes, since primitive() added one entry per submesh
                // in this very order.
                const int index = submeshMaterials_[next++];
                // Making the default material adds to the list, but the materials are held by
                // pointer, so the addresses already given to submeshes stay good. It goes at the
                // end and shifts none of the file's indices.
                s.material =
                    index < 0 ? defaultMaterial(out) : out.materials[static_cast<size_t>(index)].get();
            }
        }
        return true;
    }

    // The material of primitives that name none: white and lit, made once.
    const Material* defaultMaterial(ModelData& out) {
        if (!defaultMaterial_) {
            auto material = std::make_unique<Material>();
            material->setName(options_.name + "/default");
            // The plain pointer is taken before the move; from then on the model owns the material
            // and this is only a way to find it again.
            defaultMaterial_ = material.get();
            out.materials.push_back(std::move(material));
        }
        return defaultMaterial_;
    }

    // Reads a primitive's vertices onto the mesh: positions, normals (zero when the file has none; they
    // are made from the triangles later), texture coordinates, joints and weights.
    bool vertices(const tinygltf::Primitive& prim, const std::string& what, MeshData& mesh, size_t& total,
                  bool& hadUvs, bool& hadJoints, bool& hasNormals) {
        // The accessor index of an attribute, or -1 when the primitive does not name it.
        const auto attribute = [&prim](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        Elements positions;
        if (attribute("POSITION") < 0) {
            return fail(what + " has no positions");
        }
        if (!elements(attribute("POSITION"), what + "'s positions", {TINYGLTF_TYPE_VEC3},
                      {TINYGLTF_COMPONENT_TYPE_FLOAT}, positions) ||
            !finiteReals(positions, what + "'s positions")) {
            return false;
        }
        const size_t count = positions.count;
        // Runs on across the meshes and is tested before a vertex of this primitive is copied, so
        // the limit holds for the model as a whole.
        total += count;
        if (total > kMaxVertices) {
            return fail("the model has more than " + std::to_string(kMaxVertices) + " vertices");
        }
        // The loop below reads each attribute by the number of the position, so a shorter list
        // would be read past its end.
        const auto sameCount = [&](const Elements& e, const std::string& use) {
            return e.count == count || fail(what + "'s " + use + " are " + std::to_string(e.count) + " for " +
                                            std::to_string(count) + " positions");
        };
        Elements normals, uvs, joints, weights;
        hasNormals = attribute("NORMAL") >= 0;
        if (hasNormals && (!elements(attribute("NORMAL"), what + "'s normals", {TINYGLTF_TYPE_VEC3},
                                     {TINYGLTF_COMPONENT_TYPE_FLOAT}, normals) ||
                           !finiteReals(normals, what + "'s normals") || !sameCount(normals, "normals"))) {
            return false;
        }
        hadUvs = attribute("TEXCOORD_0") >= 0;
        if (hadUvs &&
            (!elements(attribute("TEXCOORD_0"), what + "'s texture coordinates", {TINYGLTF_TYPE_VEC2},
                       {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                       uvs) ||
             !finiteReals(uvs, what + "'s texture coordinates") || !sameCount(uvs, "texture coordinates"))) {
            return false;
        }
        hadJoints = attribute("JOINTS_0") >= 0;
        // One without the other cannot be used: a weight needs the joint it belongs to.
        if (hadJoints != (attribute("WEIGHTS_0") >= 0)) {
            return fail(what + " has joints without weights or weights without joints");
        }
        if (hadJoints &&
            (!elements(attribute("JOINTS_0"), what + "'s joints", {TINYGLTF_TYPE_VEC4},
                       {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                       joints) ||
             !sameCount(joints, "joints") ||
             !elements(attribute("WEIGHTS_0"), what + "'s weights", {TINYGLTF_TYPE_VEC4},
                       {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                       weights) ||
             !finiteReals(weights, what + "'s weights") || !sameCount(weights, "weights"))) {
            return false;
        }

        // Each vertex gets an entry in the lists for texture coordinates, joints and weights
        // whether the file has them or not, so one vertex number fits them all.
        for (size_t v = 0; v < count; ++v) {
            mesh.positions.emplace_back(-positions.real(v, 0), positions.real(v, 1), positions.real(v, 2));
            // glTF's v runs down the picture; ours runs up it (v = 0 is the picture's bottom row).
            mesh.uvs.push_back(hadUvs ? glm::vec2(uvs.real(v, 0), 1.0f - uvs.real(v, 1)) : glm::vec2(0.0f));
            if (hadJoints) {
                mesh.joints.emplace_back(joints.whole(v, 0), joints.whole(v, 1), joints.whole(v, 2),
                                         joints.whole(v, 3));
                glm::vec4 w(weights.real(v, 0), weights.real(v, 1), weights.real(v, 2), weights.real(v, 3));
                const float sum = w.x + w.y + w.z + w.w;
                // Refused before the sum is used: with 1 and -1 the sum would be 0 although the
                // vertex has weights.
                if (w.x < 0 || w.y < 0 || w.z < 0 || w.w < 0) {
                    return fail(what + " has a negative weight");
                }
                // Scales the weights so that they add up to 1: (2, 1, 1, 0) has the sum 4 and
                // becomes (0.5, 0.25, 0.25, 0). When all four are 0 there is nothing to divide by,
                // and the vertex follows the first of its joints entirely.
                mesh.weights.push_back(sum > 0.0f ? w / sum : glm::vec4(1, 0, 0, 0));
            } else {
                // In a mesh where only some primitives are skinned, the vertices of the others
                // follow joint 0 entirely. Joint 0 is there in any skin, as skins() refuses one
                // without joints.
                mesh.joints.emplace_back(0, 0, 0, 0);
                mesh.weights.emplace_back(1, 0, 0, 0);
            }
        }

        if (hasNormals) {
            for (size_t v = 0; v < count; ++v) {
                mesh.normals.emplace_back(-normals.real(v, 0), normals.real(v, 1), normals.real(v, 2));
            }
        } else {
            // Adds zeros for the new vertices only; primitive() then sums the triangles' normals
            // on top of them.
            mesh.normals.resize(mesh.positions.size(), glm::vec3(0.0f));
        }
        return true;
    }

    // Adds one primitive to the mesh: its vertices, unless an earlier primitive brought the same
    // ones, then its triangles and a submesh that covers them. `hadUvs` and `hadJoints` tell
    // meshes() whether the file gave real values.
    bool primitive(const tinygltf::Primitive& prim, const std::string& what, MeshData& mesh, size_t& total,
                   bool& hadUvs, bool& hadJoints) {
        if (prim.material != -1 && !inRange(prim.material, m_.materials.size())) {
            return fail(what + " names material " + std::to_string(prim.material) +
                        ", which is not in the file");
        }
        // Primitives of one mesh that name the same attributes share their vertices.
        const auto shared =
            std::find_if(sharedVertices_.begin(), sharedVertices_.end(),
                         [&prim](const Shared& v) { return v.attributes == prim.attributes; });
        uint32_t base = 0;
        size_t count = 0;
        bool hasNormals = true;
        if (shared != sharedVertices_.end()) {
            base = shared->base;
            count = shared->count;
            hadUvs = shared->uvs;
            hadJoints = shared->joints;
        } else {
            // Where this primitive's vertices begin in the mesh. The file counts them from 0 for
            // each primitive, so this is added to each index.
            base = static_cast<uint32_t>(mesh.positions.size());
            if (!vertices(prim, what, mesh, total, hadUvs, hadJoints, hasNormals)) {
                return false;
            }
            count = mesh.positions.size() - base;
            sharedVertices_.push_back({prim.attributes, base, count, hadUvs, hadJoints});
        }
        const size_t firstIndex = mesh.indices.size();
        if (prim.indices >= 0) {
            Elements indices;
            if (!elements(prim.indices, what + "'s indices", {TINYGLTF_TYPE_SCALAR},
                          {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                          indices)) {
                return false;
            }
            // Whole triangles are also what lets the loops below take three indices at a time
            // without passing the end.
            if (indices.count % 3 != 0) {
                return fail(what + " has " + std::to_string(indices.count) + " indices, not whole triangles");
            }
            for (size_t k = 0; k < indices.count; ++k) {
                const uint32_t index = indices.whole(k, 0);
                // Held against this primitive's own vertices, before `base` is added. With a base
                // of 24 and 8 vertices, index 5 becomes 29, while index 8 is refused rather than
                // reaching past the primitive's range.
                if (index >= count) {
                    return fail(what + " has index " + std::to_string(index) + " for " +
                                std::to_string(count) + " vertices");
                }
                mesh.indices.push_back(base + index);
            }
        } else {
            if (count % 3 != 0) {
                return fail(what + " has " + std::to_string(count) +
                            " vertices and no indices, not whole triangles");
            }
            // Without indices the vertices are taken in order, three to a triangle: 6 vertices
            // give (0, 1, 2) and (3, 4, 5), each plus `base`.
            for (size_t k = 0; k < count; ++k) {
                mesh.indices.push_back(base + static_cast<uint32_t>(k));
            }
        }
        // Mirroring turns the winding round: swap two corners of each triangle.
        for (size_t k = firstIndex; k < mesh.indices.size(); k += 3) {
            // Triangle (0, 1, 2) becomes (0, 2, 1). Only this primitive's triangles are turned,
            // since those before `firstIndex` already were. It has to happen before normals are
            // made, because the order of the corners decides which way they point.
            std::swap(mesh.indices[k + 1], mesh.indices[k + 2]);
        }

        if (!hasNormals) {
            // Smooth normals from the triangles (area-weighted), for files that leave them out.
            for (size_t k = firstIndex; k < mesh.indices.size(); k += 3) {
                const uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
                // Left at its full length, which is twice the triangle's area, so larger triangles
                // count for more. The corners (0,0,0), (1,0,0), (0,1,0) of the file arrive here as
                // (0,0,0), (0,1,0), (-1,0,0) and give (0, 0, 1), the side they faced before
                // mirroring.
                const glm::vec3 n =
                    glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
                mesh.normals[a] += n;
                mesh.normals[b] += n;
                mesh.normals[c] += n;
            }
            for (size_t v = base; v < base + count; ++v) {
                const float length = glm::length(mesh.normals[v]);
                // A sum of length 0, from triangles without area or ones that cancel out, cannot
                // be scaled to 1; such a vertex gets a normal straight up.
                mesh.normals[v] = length > 0.0f ? mesh.normals[v] / length : glm::vec3(0, 1, 0);
            }
        }

        MeshData::Submesh submesh;
        submesh.firstIndex = static_cast<uint32_t>(firstIndex);
        submesh.indexCount = static_cast<uint32_t>(mesh.indices.size() - firstIndex);
        mesh.submeshes.push_back(submesh);
        // Pushed together with the submesh, one for one, because meshes() pairs the two lists by
        // order alone.
        submeshMaterials_.push_back(prim.material);
        return true;
    }

    // Nodes that draw a mesh with a skin bind the two; every joint index of the mesh must name a joint.
    bool bindings(ModelData& out) {
        for (size_t i = 0; i < m_.nodes.size(); ++i) {
            const tinygltf::Node& n = m_.nodes[i];
            if (n.mesh != -1 && !inRange(n.mesh, out.meshes.size())) {
                return fail("node " + std::to_string(i) + " names mesh " + std::to_string(n.mesh) +
                            ", which is not in the file");
            }
            if (n.skin != -1 && !inRange(n.skin, out.skins.size())) {
                return fail("node " + std::to_string(i) + " names skin " + std::to_string(n.skin) +
                            ", which is not in the file");
            }
            // Only a node with both a mesh and a skin has something to bind.
            if (n.mesh < 0 || n.skin < 0) {
                continue;
            }
            MeshData& mesh = out.meshes[static_cast<size_t>(n.mesh)];
            const SkinData& skin = out.skins[static_cast<size_t>(n.skin)];
            for (const glm::u16vec4& j : mesh.joints) {
                // Tested for each node that pairs the two, even when the mesh already has a skin.
                // Joint numbers count from 0, so a skin with 20 joints allows 19 at most. A joint
                // with a weight of 0 is held to this too.
                if (std::max({j.x, j.y, j.z, j.w}) >= skin.jointCount()) {
                    return fail(meshLabel(static_cast<size_t>(n.mesh)) + " names joint " +
                                std::to_string(std::max({j.x, j.y, j.z, j.w})) + " of " +
                                skinLabel(static_cast<size_t>(n.skin)) + ", which has " +
                                std::to_string(skin.jointCount()) + " joints");
                }
            }
            // A mesh without joint indices has nothing to skin with.
            if (!mesh.skin && !mesh.joints.empty()) {
                // The first such node decides the skin; later ones do not replace it. The pointer
                // leads into `out.skins`, so that list must not grow or move its elements after
                // this step.
                mesh.skin = &skin;
            }
        }
        return true;
    }

    // Makes one clip for each animation, in the file's order. Each channel gets its own copy of
    // its keys, even when several use the same sampler, since the mirroring depends on what the
    // channel moves. A clip of which no channel is kept stays in the list with length 0.
    bool clips(ModelData& out) {
        for (size_t a = 0; a < m_.animations.size(); ++a) {
            const tinygltf::Animation& ga = m_.animations[a];
            ClipData clip;
            clip.name = ga.name.empty() ? "clip" + std::to_string(a) : ga.name;
            for (size_t c = 0; c < ga.channels.size(); ++c) {
                const tinygltf::AnimationChannel& gc = ga.channels[c];
                const std::string what = "clip " + std::to_string(a) + " channel " + std::to_string(c);
                ClipData::Channel channel;
                if (gc.target_path == "translation") {
                    channel.path = ClipData::Path::Position;
                } else if (gc.target_path == "rotation") {
                    channel.path = ClipData::Path::Rotation;
                } else if (gc.target_path == "scale") {
                    channel.path = ClipData::Path::Scale;
                } else {
                    continue; // morph weights: not used by this game
                }
                if (!inRange(gc.target_node, m_.nodes.size())) {
                    return fail(what + " moves node " + std::to_string(gc.target_node) +
                                ", which is not in the file");
                }
                if (!inRange(gc.sampler, ga.samplers.size())) {
                    return fail(what + " names sampler " + std::to_string(gc.sampler) +
                                ", which is not in the clip");
                }
                const tinygltf::AnimationSampler& gs = ga.samplers[static_cast<size_t>(gc.sampler)];
                if (gs.interpolation == "STEP") {
                    channel.interpolation = ClipData::Interpolation::Step;
                } else if (gs.interpolation.empty() || gs.interpolation == "LINEAR") {
                    channel.interpolation = ClipData::Interpolation::Linear;
                } else {
                    // Cubic splines end up here: glTF stores three values per key for them, which
                    // the one-value-per-time form of a channel cannot hold.
                    return fail(what + " blends its keys by '" + gs.interpolation +
                                "', which is not supported");
                }
                channel.node = nodeName(static_cast<size_t>(gc.target_node));
                Elements times, values;
                const bool rotation = channel.path == ClipData::Path::Rotation;
                if (!elements(gs.input, what + "'s times", {TINYGLTF_TYPE_SCALAR},
                              {TINYGLTF_COMPONENT_TYPE_FLOAT}, times) ||
                    !finiteReals(times, what + "'s times") ||
                    !elements(gs.output, what + "'s values",
                              {rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3},
                              {TINYGLTF_COMPONENT_TYPE_FLOAT}, values) ||
                    !finiteReals(values, what + "'s values")) {
                    return false;
                }
                if (values.count != times.count) {
                    return fail(what + " has " + std::to_string(values.count) + " values for " +
                                std::to_string(times.count) + " times");
                }
                for (size_t k = 0; k < times.count; ++k) {
                    const float t = times.real(k, 0);
                    // Equal times may follow each other: 0, 0.5, 0.5 passes and 0, 0.5, 0.4 is
                    // refused. Comparing with the key before is enough to have the whole list in
                    // order.
                    if (k > 0 && t < channel.times.back()) {
                        return fail(what + "'s times go backwards");
                    }
                    channel.times.push_back(t);
                    glm::vec4 v(values.real(k, 0), values.real(k, 1), values.real(k, 2),
                                rotation ? values.real(k, 3) : 0.0f);
                    if (rotation) {
                        v = {v.x, -v.y, -v.z, v.w}; // mirrored as node rotations are
                    } else if (channel.path == ClipData::Path::Position) {
                        // Positions are mirrored as node positions are; scales go through
                        // unchanged.
                        v.x = -v.x;
                    }
                    channel.values.push_back(v);
                }
                // The last key is the channel's largest time, as the times do not decrease, and
                // there is at least one, as elements() refuses an empty accessor. Channels that
                // end at 1.2 and 0.8 seconds make a clip of 1.2.
                clip.length = std::max(clip.length, channel.times.back());
                clip.channels.push_back(std::move(channel));
            }
            out.clips.push_back(std::move(clip));
        }
        return true;
    }

    const tinygltf::Model& m_;
    const GltfReader::Options& options_;
    const FileAccess access_;
    std::string& error_;
    // For each node the index of its parent node, -1 for a root; filled by nodeParents().
    std::vector<int32_t> parents_;
    // A range of vertices already on the mesh and the attributes it was read from. Two primitives
    // share it when they name the same attributes with the same accessors. The two flags are kept
    // because a primitive that reuses the range still has to report them.
    struct Shared {
        std::map<std::string, int> attributes;
        uint32_t base = 0;
        size_t count = 0;
        bool uvs = false;
        bool joints = false;
    };
    std::vector<Shared> sharedVertices_; // of the mesh being read
    std::vector<int> submeshMaterials_;  // each submesh's material index (-1: none), in order
    // Null until a submesh without a material asks for it; the model being built owns it.
    const Material* defaultMaterial_ = nullptr;
};

// What is checked before the parser sees the bytes: their size, a binary file's container, and the
// JSON's depth, since the parser turns JSON into its own values recursively and deep nesting would
// overflow the stack.
bool checkBeforeParsing(std::string_view bytes, bool binary, std::string& error) {
    // The limit also lets read() pass the size to the parser as an unsigned int without losing any
    // of it.
    if (bytes.size() > maxFileBytes(FileKind::Model)) {
        error = "the file is " + tooLargeReason(FileKind::Model);
        return false;
    }
    // A text file is JSON from end to end. For a binary one checkGlb narrows this to the JSON
    // chunk, so it has to run, and succeed, before the depth is checked.
    std::string_view json = bytes;
    return (!binary || checkGlb(bytes, error, json)) && JsonReader::checkDepth(json, error);
}

// The parser's only way to the disk: `access` decides what it may read.
tinygltf::FsCallbacks fileCallbacks(FileAccess& access) {
    tinygltf::FsCallbacks fs{};
    // A plain name that is there "exists", so that reading it says why it is refused.
    fs.FileExists = [](const std::string& path, void* user) {
        const auto* a = static_cast<const FileAccess*>(user);
        return !a->folder.empty() && FileAccess::plain(path) && !Files::isMissing(a->folder / path);
    };
    // Names pass through as they are, so that plain() judges the same text that is then opened.
    fs.ExpandFilePath = [](const std::string& path, void*) { return path; };
    fs.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* why, const std::string& path,
                          void* user) {
        std::string reason;
        const std::optional<std::string> bytes = static_cast<const FileAccess*>(user)->read(path, reason);
        if (!bytes) {
            // The parser may pass no place for the reason; otherwise it is added to what is
            // already there.
            if (why) {
                *why += reason;
            }
            return false;
        }
        out->assign(bytes->begin(), bytes->end());
        return true;
    };
    // Reading a model writes nothing, so a request to write fails.
    fs.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    };
    // The callbacks get `access` back through this pointer, so it must live as long as the parser
    // may call them.
    fs.user_data = &access;
    return fs;
}

} // namespace

// Splits "robot.glb/Body" into the file "robot.glb" and the mesh "Body"; "robot.glb" alone gives
// an empty mesh. Both results are views into `name`. They may have been set even when the answer
// is false, so only a true answer makes them usable.
bool GltfReader::splitName(std::string_view name, std::string_view& file, std::string_view& mesh) {
    for (std::string_view extension : {std::string_view(".glb"), std::string_view(".gltf")}) {
        size_t at = 0;
        while ((at = name.find(extension, at)) != std::string_view::npos) {
            const size_t end = at + extension.size();
            // The extension counts only at the end of the name or before a slash. In "a.glbx.glb"
            // the first match, at 1, is followed by an x, so the search goes on and takes the one
            // at 6.
            if (end == name.size() || name[end] == '/') {
                file = name.substr(0, end);
                mesh = end == name.size() ? std::string_view() : name.substr(end + 1);
                // Something must stand before the extension: ".glb" alone is no file name.
                return !file.empty() && file.size() > extension.size();
            }
            at = end;
        }
    }
    return false;
}

std::shared_ptr<const ModelData> GltfReader::read(std::string_view bytes, const Options& options,
                                                  std::string& error) {
    // The first bytes decide, not the file's name. The size is tested first because readU32 takes
    // four bytes without asking.
    const bool binary =
        bytes.size() >= 4 && readU32(reinterpret_cast<const unsigned char*>(bytes.data())) == kGlbMagic;
    if (!checkBeforeParsing(bytes, binary, error)) {
        return nullptr;
    }
    // Declared before the parser, which keeps a pointer to it, and so destroyed after it.
    FileAccess access{options.folder, options.root};
    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(
        [](tinygltf::Image*, int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
            return true; // images are read by the renderer from their own files
        },
        nullptr);
    parser.SetFsCallbacks(fileCallbacks(access));

    tinygltf::Model model;
    std::string parseError;
    std::string warning;
    bool parsed = false;
    // An exception while parsing becomes an ordinary refusal with its text as the reason. The
    // builder runs after this block, so what it throws is not caught here.
    try {
        // The base folder is passed empty in both calls: which folder a name belongs to is decided
        // by `access` alone.
        if (binary) {
            parsed = parser.LoadBinaryFromMemory(&model, &parseError, &warning,
                                                 reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), "");
        } else {
            parsed = parser.LoadASCIIFromString(&model, &parseError, &warning, bytes.data(),
                                                static_cast<unsigned int>(bytes.size()), "");
        }
    } catch (const std::exception& e) {
        parsed = false;
        parseError = e.what();
    }
    if (!parsed) {
        // Line ends are cut off so that the reason fits into a message of one line.
        while (!parseError.empty() && parseError.back() == '\n') {
            parseError.pop_back();
        }
        error = "it does not parse as glTF 2" + (parseError.empty() ? std::string() : ": " + parseError);
        return nullptr;
    }
    // The parsed model goes away when this returns. The result stays good because the builder
    // copied what it needs out of the buffers, and the pointers in it lead to the result's own
    // skins and materials.
    return ModelBuilder(model, options, error).run();
}

} // namespace engine
