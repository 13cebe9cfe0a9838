#include "engine/render/NullRenderBackend.h"

#include "engine/core/data/MeshData.h"
#include "engine/core/objects/Cubemap.h"

namespace engine {

uint32_t NullRenderBackend::prepareMesh(const MeshData& mesh) {
    meshNames_.push_back(mesh.name);
    return static_cast<uint32_t>(meshNames_.size() - 1);
}

void NullRenderBackend::beginFrame(glm::ivec2 pixels) {
    pixels_ = pixels;
    draws_.clear();
    passes_.clear();
    skies_.clear();
    shadows_.clear();
    ++frames_;
}

void NullRenderBackend::beginPass(const CameraPass& pass) {
    if (baking_ >= 0) {
        bakes_.back().faces.push_back(pass);
        return;
    }
    passes_.push_back(pass);
}

void NullRenderBackend::draw(const DrawItem& item) {
    ++totalDraws_;
    if (baking_ >= 0) {
        bakes_.back().objects.push_back(item.objectName);
        return;
    }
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
    r.reflectivity = item.reflectivity;
    draws_.push_back(std::move(r));
}

void NullRenderBackend::drawSky(const SkyItem& sky) {
    ++totalDraws_;
    if (baking_ >= 0) {
        bakes_.back().skies.push_back(sky);
        return;
    }
    skies_.push_back({passes_.empty() ? std::string() : passes_.back().cameraName, sky, draws_.size()});
}

uint32_t NullRenderBackend::prepareCubemap(const Cubemap& cubemap, int32_t size) {
    cubemaps_.emplace_back(cubemap.name(), size);
    return static_cast<uint32_t>(cubemaps_.size() - 1);
}

void NullRenderBackend::beginCubemapFace(uint32_t cubemap, int face) {
    if (face == 0 || baking_ != static_cast<int>(cubemap)) {
        BakeRecord bake;
        if (cubemap < cubemaps_.size()) {
            bake.cubemap = cubemaps_[cubemap].first;
            bake.size = cubemaps_[cubemap].second;
        }
        bakes_.push_back(std::move(bake));
    }
    baking_ = static_cast<int>(cubemap);
}

void NullRenderBackend::endCubemap(uint32_t) {
    baking_ = -1;
}

void NullRenderBackend::beginShadows(const ShadowPass& pass) {
    shadows_.push_back({pass, {}});
}

void NullRenderBackend::drawShadowCaster(const DrawItem& item) {
    ++totalDraws_;
    if (!shadows_.empty()) {
        shadows_.back().casters.push_back(item.objectName);
    }
}

} // namespace engine
