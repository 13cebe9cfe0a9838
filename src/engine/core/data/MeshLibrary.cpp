#include "engine/core/data/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/GltfReader.h"

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Every triangle (a, b, c) of these meshes has cross(b - a, c - a) pointing out of the surface: in the
// left-handed frame that is clockwise seen from outside.
void triangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

uint32_t vertex(MeshData& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Each face has four corners of its own, so that normals stay flat.
std::shared_ptr<const MeshData> makeCube() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "Cube";
    struct Face {
        glm::vec3 normal, u, v;
    };
    // u × v points away from the normal in a left-handed frame, so (0, 1, 2) winds clockwise from outside.
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        const glm::vec3 c = f.normal * 0.5f;
        const glm::vec3 corners[4] = {c - 0.5f * f.u - 0.5f * f.v, c - 0.5f * f.u + 0.5f * f.v,
                                      c + 0.5f * f.u + 0.5f * f.v, c + 0.5f * f.u - 0.5f * f.v};
        const glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            vertex(*mesh, corners[i], f.normal, uv[i]);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh->indices.push_back(base + i);
        }
    }
    return mesh;
}

// A surface of revolution about Y: rows of `segments + 1` vertices from the top down (the last column
// repeats the first at u = 1, so the texture seam has vertices of its own). `row(k)` gives a row's polar
// angle from +Y (0 at a top pole, pi at a bottom pole) and its height offset. A row at a pole shrinks to
// a point: its quads become one triangle each, with no degenerate ones.
void addRevolution(MeshData& mesh, int rows, int segments, float radius,
                   const std::function<std::pair<float, float>(int)>& row, float height) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const auto columns = static_cast<uint32_t>(segments + 1);
    for (int k = 0; k < rows; ++k) {
        const auto [polar, offset] = row(k);
        const bool pole = polar == 0.0f || polar == std::numbers::pi_v<float>;
        for (int j = 0; j <= segments; ++j) {
            // The seam column's angle is exactly 0 again, so its positions equal the first column's.
            const float azimuth = kTau * static_cast<float>(j % segments) / static_cast<float>(segments);
            const glm::vec3 normal(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                   std::sin(polar) * std::sin(azimuth));
            const glm::vec3 position = pole ? glm::vec3(0, radius * normal.y + offset, 0)
                                            : radius * normal + glm::vec3(0, offset, 0);
            // A pole's vertices sit in the middle of their triangles' columns (the seam column's one is
            // not used by any triangle).
            const float u =
                std::min(1.0f, (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments));
            vertex(mesh, position, normal, {u, position.y / height + 0.5f});
        }
    }
    for (int k = 0; k + 1 < rows; ++k) {
        const bool topPole = row(k).first == 0.0f;
        const bool bottomPole = row(k + 1).first == std::numbers::pi_v<float>;
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = base + static_cast<uint32_t>(k) * columns + j; // this row
            const uint32_t b = a + columns;                                   // the row below
            // Down the rows and along the columns (towards +Z from +X) runs clockwise seen from outside
            // when taken as (a, b + 1, b) and (a, a + 1, b + 1).
            if (!bottomPole) {
                triangle(mesh, a, b + 1, b);
            }
            if (!topPole) {
                triangle(mesh, a, a + 1, b + 1);
            }
        }
    }
}

std::shared_ptr<const MeshData> makeSphere() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "Sphere";
    constexpr int segments = 24;
    constexpr int rings = 16;
    addRevolution(
        *mesh, rings + 1, segments, 0.5f,
        [](int k) {
            const float polar = k == rings ? std::numbers::pi_v<float>
                                           : std::numbers::pi_v<float> * static_cast<float>(k) / rings;
            return std::pair{polar, 0.0f};
        },
        1.0f);
    return mesh;
}

std::shared_ptr<const MeshData> makeCapsule() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "Capsule";
    constexpr int segments = 24;
    constexpr int capRings = 8; // rows from a pole to the equator, per end
    constexpr float half = std::numbers::pi_v<float> / 2.0f;
    // The top half-sphere down to its equator at y = 0.5, then the bottom one from its equator at y = -0.5;
    // the band between the two equators is the straight part, its normals level.
    addRevolution(
        *mesh, 2 * (capRings + 1), segments, 0.5f,
        [](int k) {
            if (k <= capRings) {
                return std::pair{half * static_cast<float>(k) / capRings, 0.5f};
            }
            const int below = k - capRings - 1;
            const float polar = below == capRings ? std::numbers::pi_v<float>
                                                  : half + half * static_cast<float>(below) / capRings;
            return std::pair{polar, -0.5f};
        },
        2.0f);
    return mesh;
}

std::shared_ptr<const MeshData> makeCylinder() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "Cylinder";
    constexpr int segments = 24;
    constexpr float radius = 0.5f;
    const float half = std::numbers::pi_v<float> / 2.0f;
    // The side: two rows at the rims, normals level.
    addRevolution(
        *mesh, 2, segments, radius,
        [half](int k) {
            return std::pair{half, k == 0 ? 1.0f : -1.0f};
        },
        2.0f);
    // The caps, with vertices of their own so their normals are flat; UVs map the disc onto the square.
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 normal(0, side, 0);
        const uint32_t centre = vertex(*mesh, {0, side, 0}, normal, {0.5f, 0.5f});
        for (int j = 0; j < segments; ++j) {
            const float azimuth = kTau * static_cast<float>(j) / static_cast<float>(segments);
            const glm::vec2 rim(std::cos(azimuth), std::sin(azimuth));
            vertex(*mesh, {radius * rim.x, side, radius * rim.y}, normal, 0.5f + 0.5f * rim);
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t here = centre + 1 + j;
            const uint32_t next = centre + 1 + (j + 1) % static_cast<uint32_t>(segments);
            // (centre, here, next) faces -Y; the top cap takes them the other way round.
            if (side > 0) {
                triangle(*mesh, centre, next, here);
            } else {
                triangle(*mesh, centre, here, next);
            }
        }
    }
    return mesh;
}

std::shared_ptr<const MeshData> makePlane() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "Plane";
    constexpr int cells = 10;
    constexpr float size = 10.0f;
    for (int k = 0; k <= cells; ++k) {
        for (int i = 0; i <= cells; ++i) {
            const glm::vec2 uv(static_cast<float>(i) / cells, static_cast<float>(k) / cells);
            vertex(*mesh, {size * (uv.x - 0.5f), 0, size * (uv.y - 0.5f)}, {0, 1, 0}, uv);
        }
    }
    constexpr uint32_t row = cells + 1;
    for (uint32_t k = 0; k < cells; ++k) {
        for (uint32_t i = 0; i < cells; ++i) {
            const uint32_t a = k * row + i; // (x, z) corner; +1 is +X, +row is +Z
            // +Z then +X is clockwise seen from above.
            triangle(*mesh, a, a + row, a + row + 1);
            triangle(*mesh, a, a + row + 1, a + 1);
        }
    }
    return mesh;
}

std::shared_ptr<const MeshData> makeQuad() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "Quad";
    const glm::vec3 normal(0, 0, -1);
    for (const glm::vec2 uv : {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}) {
        vertex(*mesh, {uv.x - 0.5f, uv.y - 0.5f, 0}, normal, uv);
    }
    // Bottom left, top left, top right: clockwise for a camera looking along +Z.
    triangle(*mesh, 0, 1, 2);
    triangle(*mesh, 0, 2, 3);
    return mesh;
}

} // namespace

std::shared_ptr<const MeshData> MeshLibrary::builtIn(std::string_view name) {
    // Each is made on first use, once (a function's static: safe from any thread), and shared.
    if (name == "Cube") {
        static const std::shared_ptr<const MeshData> cube = makeCube();
        return cube;
    }
    if (name == "Sphere") {
        static const std::shared_ptr<const MeshData> sphere = makeSphere();
        return sphere;
    }
    if (name == "Capsule") {
        static const std::shared_ptr<const MeshData> capsule = makeCapsule();
        return capsule;
    }
    if (name == "Cylinder") {
        static const std::shared_ptr<const MeshData> cylinder = makeCylinder();
        return cylinder;
    }
    if (name == "Plane") {
        static const std::shared_ptr<const MeshData> plane = makePlane();
        return plane;
    }
    if (name == "Quad") {
        static const std::shared_ptr<const MeshData> quad = makeQuad();
        return quad;
    }
    return nullptr;
}

namespace {

// Models by their file's full path (the content folder can change between tests), refused ones as null.
struct ModelCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ModelData>, std::less<>> models;
    std::set<std::string, std::less<>> reported; // names already logged as naming no mesh
};

ModelCache& cache() {
    static ModelCache c;
    return c;
}

bool isBuiltInName(std::string_view name) {
    for (std::string_view builtInName : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) {
        if (name == builtInName) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<const ModelData> loadModel(ModelCache& c, std::string_view file) {
    const std::filesystem::path path = Files::appDataPath() / "models" / std::string(file);
    const std::string key = path.string();
    if (auto it = c.models.find(key); it != c.models.end()) {
        return it->second;
    }
    std::shared_ptr<const ModelData> model;
    std::string error;
    if (!AssetName::wellFormed(std::string(file))) {
        error = "the name is not a plain relative file name";
    } else if (std::optional<std::string> bytes = Files::readText(path, FileKind::Model, error)) {
        GltfReader::Options options;
        options.name = std::string(file);
        options.folder = path.parent_path();
        options.root = Files::appDataPath();
        const std::string folder = std::filesystem::path(std::string(file)).parent_path().generic_string();
        options.texturePrefix = "models/" + (folder.empty() ? std::string() : folder + "/");
        model = GltfReader::read(*bytes, options, error);
    } else if (Files::isMissing(path)) {
        error = "there is no such file";
    }
    if (!model) {
        Log::error("Model: '" + std::string(file) + "' is not loaded: " + error);
    }
    c.models.emplace(key, model);
    return model;
}

} // namespace

bool MeshLibrary::isModelName(std::string_view name) {
    std::string_view file, mesh;
    return GltfReader::splitName(name, file, mesh);
}

std::shared_ptr<const ModelData> MeshLibrary::model(std::string_view file) {
    ModelCache& c = cache();
    std::lock_guard lock(c.mutex);
    return loadModel(c, file);
}

std::shared_ptr<const MeshData> MeshLibrary::find(std::string_view name) {
    if (auto mesh = builtIn(name)) {
        return mesh;
    }
    std::string_view file, meshName;
    if (!GltfReader::splitName(name, file, meshName)) {
        return nullptr;
    }
    ModelCache& c = cache();
    std::lock_guard lock(c.mutex);
    std::shared_ptr<const ModelData> model = loadModel(c, file);
    if (!model) {
        return nullptr;
    }
    const MeshData* mesh =
        meshName.empty() ? (model->meshes.empty() ? nullptr : &model->meshes.front()) : model->mesh(meshName);
    if (!mesh) {
        if (c.reported.emplace(std::string(name)).second) {
            Log::error("Model: '" + std::string(file) + "' has no mesh" +
                       (meshName.empty() ? std::string() : " called '" + std::string(meshName) + "'"));
        }
        return nullptr;
    }
    // Shares the model's ownership, so its materials and skin outlive every user of the mesh.
    return std::shared_ptr<const MeshData>(model, mesh);
}

std::shared_ptr<const MeshData> MeshLibrary::missing() {
    static const std::shared_ptr<const MeshData> small = [] {
        auto mesh = std::make_shared<MeshData>(*builtIn("Cube"));
        mesh->name = "Missing";
        for (glm::vec3& p : mesh->positions) {
            p *= 0.25f;
        }
        return std::shared_ptr<const MeshData>(std::move(mesh));
    }();
    return small;
}

bool MeshLibrary::exists(std::string_view name) {
    if (isBuiltInName(name)) {
        return true;
    }
    return isModelName(name) && find(name) != nullptr;
}

void MeshLibrary::forgetModels() {
    ModelCache& c = cache();
    std::lock_guard lock(c.mutex);
    c.models.clear();
    c.reported.clear();
}

} // namespace engine
