#include "engine/render/NullRenderBackend.h"

#include "engine/core/data/MeshData.h"

namespace engine {

uint32_t NullRenderBackend::prepareMesh(const MeshData& mesh) {
    meshNames_.push_back(mesh.name);
    return static_cast<uint32_t>(meshNames_.size() - 1);
}

uint32_t NullRenderBackend::prepareTexture(const Image&, const std::string& name) {
    textureNames_.push_back(name);
    return static_cast<uint32_t>(textureNames_.size());
}

void NullRenderBackend::beginFrame(glm::ivec2 pixels) {
    pixels_ = pixels;
    draws_.clear();
    passes_.clear();
    ++frames_;
}

void NullRenderBackend::beginPass(const CameraPass& pass) {
    passes_.push_back(pass);
}

void NullRenderBackend::draw(const DrawItem& item) {
    const CameraPass& pass = passes_.back();
    DrawRecord r;
    r.camera = pass.cameraName;
    r.object = item.objectName;
    r.mesh = item.mesh < meshNames_.size() ? meshNames_[item.mesh] : std::string();
    r.material = item.material ? item.material->name() : std::string();
    r.shader = item.shader;
    r.queue = item.queue;
    r.color = item.color;
    r.model = item.model;
    r.view = pass.view;
    r.projection = pass.projection;
    r.triangles = item.indexCount / 3;
    if (item.texture > 0 && item.texture <= textureNames_.size()) {
        r.texture = textureNames_[item.texture - 1];
    }
    if (item.bones) {
        r.bones.assign(item.bones, item.bones + item.boneCount);
    }
    draws_.push_back(std::move(r));
    ++totalDraws_;
}

} // namespace engine
