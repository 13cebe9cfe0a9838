#include "engine/render/NullRenderBackend.h"

#include "engine/core/data/MeshData.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

uint32_t NullRenderBackend::prepareMesh(const MeshData& mesh) {
    meshNames_.push_back(mesh.name);
    return static_cast<uint32_t>(meshNames_.size() - 1);
}

void NullRenderBackend::beginFrame(glm::ivec2 pixels) {
    pixels_ = pixels;
    drawCount_ = 0;
    passCount_ = 0;
    ++frames_;
}

void NullRenderBackend::endFrame() {
    // Shrinking only when a frame drew less keeps the records' strings and buffers for the next one.
    draws_.resize(drawCount_);
    passes_.resize(passCount_);
}

void NullRenderBackend::beginPass(const CameraPass& pass) {
    if (passCount_ < passes_.size()) {
        passes_[passCount_] = pass;
    } else {
        passes_.push_back(pass);
    }
    ++passCount_;
}

NullRenderBackend::DrawRecord& NullRenderBackend::nextRecord() {
    if (drawCount_ == draws_.size()) {
        draws_.emplace_back();
    }
    DrawRecord& r = draws_[drawCount_++];
    const CameraPass& pass = passes_[passCount_ - 1];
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
    DrawRecord& r = draws_[drawCount_ - 1];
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
