#include "engine/render/NullRenderBackend.h"

#include "engine/core/data/MeshData.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

uint32_t NullRenderBackend::prepareMesh(const MeshData& mesh) {
    meshNames_.push_back(mesh.name);
    return static_cast<uint32_t>(meshNames_.size() - 1);
}

namespace {

// Moves every record of `from` to the end of `spare` (moving keeps their strings' and buffers' room), the
// first last, so the next frame's first record is this frame's first: a steady frame finds the room each
// record needs where it left it.
template <class T> void setAside(std::vector<T>& from, std::vector<T>& spare) {
    for (auto it = from.rbegin(); it != from.rend(); ++it) {
        spare.push_back(std::move(*it));
    }
    from.clear();
}

// A record to fill: a spare one when there is one.
template <class T> T& reuse(std::vector<T>& into, std::vector<T>& spare) {
    if (spare.empty()) {
        return into.emplace_back();
    }
    into.push_back(std::move(spare.back()));
    spare.pop_back();
    return into.back();
}

} // namespace

void NullRenderBackend::beginFrame(glm::ivec2 pixels) {
    pixels_ = pixels;
    setAside(draws_, spareDraws_);
    setAside(passes_, sparePasses_);
    ++frames_;
}

void NullRenderBackend::beginPass(const CameraPass& pass) {
    reuse(passes_, sparePasses_) = pass;
}

NullRenderBackend::DrawRecord& NullRenderBackend::nextRecord() {
    DrawRecord& r = reuse(draws_, spareDraws_);
    const CameraPass& pass = passes_.back();
    r.camera = pass.cameraName;
    r.view = pass.view;
    r.projection = pass.projection;
    r.instances = 1;
    r.instanceModels.clear();
    r.vertices.clear();
    ++totalDraws_;
    return r;
}

void NullRenderBackend::draw(const DrawItem& item) {
    DrawRecord& r = nextRecord();
    r.kind = DrawKind::Mesh;
    r.object = item.object ? std::string_view(item.object->name()) : std::string_view();
    if (item.mesh < meshNames_.size()) {
        r.mesh = meshNames_[item.mesh];
    } else {
        r.mesh.clear();
    }
    r.material = item.material ? std::string_view(item.material->name()) : std::string_view();
    r.shader = item.shader;
    r.queue = item.queue;
    r.color = item.color;
    r.model = item.model;
    r.triangles = item.indexCount / 3;
}

void NullRenderBackend::drawInstanced(const DrawItem& item, const glm::mat4* models, uint32_t count) {
    draw(item);
    DrawRecord& r = draws_.back();
    r.kind = DrawKind::Instanced;
    r.instances = count;
    r.triangles = item.indexCount / 3 * count;
    r.instanceModels.assign(models, models + count);
}

void NullRenderBackend::drawDynamic(const DynamicDraw& item) {
    DrawRecord& r = nextRecord();
    r.kind = item.shape == DynamicShape::Quads ? DrawKind::Quads : DrawKind::Strip;
    r.object = item.object ? std::string_view(item.object->name()) : std::string_view();
    r.mesh.clear();
    r.material = item.material ? std::string_view(item.material->name()) : std::string_view();
    r.shader = ShaderKind::Unlit;
    r.queue = item.queue;
    r.color = item.tint;
    r.model = glm::mat4(1.0f);
    r.triangles = item.shape == DynamicShape::Quads ? item.vertexCount / 4 * 2
                                                    : (item.vertexCount >= 3 ? item.vertexCount - 2 : 0);
    r.vertices.assign(item.vertices, item.vertices + item.vertexCount);
}

} // namespace engine
