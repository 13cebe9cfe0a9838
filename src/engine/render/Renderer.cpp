#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/MeshData.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderStats.h"

namespace engine {

namespace {

const Color kErrorColor{1.0f, 0.0f, 1.0f, 1.0f};

template <class T> void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T> void removeFrom(std::vector<T*>& list, T& item) {
    // Order matters (cameras of equal depth, the first light): erase, never swap.
    std::erase(list, &item);
}

} // namespace

Renderer::Renderer(Runtime& runtime) : runtime_(runtime), backend_(std::make_unique<NullRenderBackend>()) {
    stats_ = runtime_.assets().add<RenderStats>("RenderStats");
    opaque_.reserve(256);
    transparent_.reserve(64);
}

Renderer::~Renderer() = default;

Renderer& Renderer::of(Runtime& runtime) {
    return runtime.system<Renderer>();
}

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    meshes_.clear();
    textures_.clear();
}

NullRenderBackend* Renderer::nullBackend() {
    return dynamic_cast<NullRenderBackend*>(backend_.get());
}

bool Renderer::screenshot(const std::string& path, std::string& error) {
    if (!backend_->drawsPictures()) {
        error = "the " + std::string(backend_->name()) + " renderer draws no pictures";
        return false;
    }
    Image image;
    if (!backend_->capture(image) || image.empty()) {
        error = "no frame has been drawn yet";
        return false;
    }
    return image.writePng(path, error);
}

void Renderer::addCamera(Camera& camera) {
    addOnce(cameras_, camera);
}
void Renderer::removeCamera(Camera& camera) {
    removeFrom(cameras_, camera);
}
void Renderer::addLight(Light& light) {
    addOnce(lights_, light);
}
void Renderer::removeLight(Light& light) {
    removeFrom(lights_, light);
}
void Renderer::addMeshRenderer(MeshRenderer& renderer) {
    addOnce(renderers_, renderer);
}
void Renderer::removeMeshRenderer(MeshRenderer& renderer) {
    removeFrom(renderers_, renderer);
    reportedMissingMaterial_.erase(&renderer);
}

void Renderer::onPhase(FramePhase phase) {
    if (phase == FramePhase::Render) {
        drawFrame();
    }
}

uint32_t Renderer::meshId(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it == meshes_.end()) {
        it = meshes_.emplace(mesh.get(), std::make_pair(mesh, backend_->prepareMesh(*mesh))).first;
    }
    return it->second.second;
}

bool Renderer::textureId(const Material& material, uint32_t& id) {
    id = 0;
    const std::string& name = material.texture("_MainTex");
    if (name.empty()) {
        return true;
    }
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        std::string error = "the name is not a plain relative file name";
        std::optional<Image> image;
        if (AssetName::wellFormed(name)) {
            image = Image::readPng((Files::appDataPath() / name).string(), error);
        }
        std::optional<uint32_t> made;
        if (image) {
            made = backend_->prepareTexture(*image, name);
        } else {
            Log::error("Render: texture '" + name + "' of material '" + material.name() +
                       "' cannot be read (" + error + "); its surfaces are drawn in the error colour");
        }
        it = textures_.emplace(name, made).first;
    }
    if (!it->second) {
        return false;
    }
    id = *it->second;
    return true;
}

ShaderKind Renderer::shaderFor(const Material* material, const MeshRenderer& renderer) {
    if (!material) {
        if (reportedMissingMaterial_.insert(&renderer).second) {
            Log::error("Render: the mesh renderer of '" + renderer.sceneObject().name() +
                       "' has no material; drawn in the error colour");
        }
        return ShaderKind::Fallback;
    }
    if (auto kind = shaderByName(material->shader())) {
        return *kind;
    }
    if (reportedShaders_.insert(material->name() + "/" + material->shader()).second) {
        Log::error("Render: material '" + material->name() + "' names the unknown shader '" +
                   material->shader() + "'; drawn in the error colour");
    }
    return ShaderKind::Fallback;
}

void Renderer::drawFrame() {
    const auto started = std::chrono::steady_clock::now();
    int32_t drawCalls = 0;
    int64_t triangles = 0;

    // Equal depths keep the order the cameras became live in.
    std::vector<Camera*>& cameras = drawing_;
    cameras.clear();
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const Light* light = nullptr;
    for (Light* l : lights_) {
        if (l->isActiveAndEnabled()) {
            light = l;
            break;
        }
    }

    backend_->beginFrame(target_);
    bool first = true;
    for (Camera* camera : cameras) {
        drawCamera(*camera, first, light);
        first = false;
        for (const auto* list : {&opaque_, &transparent_}) {
            for (const Queued& q : *list) {
                ++drawCalls;
                triangles += q.item.indexCount / 3;
            }
        }
    }
    overlay.raise(*this);
    backend_->endFrame();

    stats_->drawCalls = drawCalls;
    stats_->triangles = triangles;
    stats_->cameras = static_cast<int32_t>(cameras.size());
    stats_->framesDrawn += 1;
    stats_->frameMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::drawCamera(const Camera& camera, bool first, const Light* light) {
    CameraPass pass;
    const float aspect = target_.y > 0 ? static_cast<float>(target_.x) / static_cast<float>(target_.y) : 1.0f;
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix(aspect);
    pass.position = camera.transform().position();
    pass.clearColor = camera.clearColor;
    pass.clearColour = first;
    pass.cameraName = camera.sceneObject().name();
    if (light) {
        pass.lightDirection = light->transform().forward();
        const float i = light->intensity;
        pass.lightColor = {light->color.r * i, light->color.g * i, light->color.b * i, 1.0f};
        pass.ambientColor = light->ambientColor;
    }
    backend_->beginPass(pass);

    opaque_.clear();
    transparent_.clear();
    size_t order = 0;
    for (MeshRenderer* r : renderers_) {
        ++order;
        if (!r->isActiveAndEnabled() || !contains(camera.cullingMask, r->sceneObject().layer())) {
            continue;
        }
        const std::shared_ptr<const MeshData>& mesh = r->meshShared();
        if (!mesh || mesh->indices.empty()) {
            continue;
        }
        const Material* own = r->drawnMaterial();
        Queued q;
        q.order = order;
        q.item.mesh = meshId(mesh);
        q.item.meshData = mesh.get();
        q.item.model = r->transform().localToWorld();
        q.item.objectName = r->sceneObject().name();
        q.item.bones = r->boneMatrices(q.item.boneCount);
        const glm::vec4 centre = pass.view * glm::vec4(glm::vec3(q.item.model[3]), 1.0f);
        q.depth = centre.z;
        // Each submesh with the renderer's material, else the model's own for it.
        const auto queue = [&](uint32_t firstIndex, uint32_t indexCount, const Material* modelMaterial) {
            const Material* material = own ? own : modelMaterial;
            q.item.firstIndex = firstIndex;
            q.item.indexCount = indexCount;
            q.item.shader = r->drawsMissingModel() ? ShaderKind::Fallback : shaderFor(material, *r);
            if (q.item.shader != ShaderKind::Fallback && !textureId(*material, q.item.texture)) {
                q.item.shader = ShaderKind::Fallback;
            }
            if (q.item.shader == ShaderKind::Fallback) {
                q.item.texture = 0;
            }
            q.item.color = q.item.shader == ShaderKind::Fallback ? kErrorColor : material->color("_Color");
            q.item.queue = material ? material->renderQueue() : RenderQueue::Opaque;
            q.item.material = material;
            (q.item.queue == RenderQueue::Transparent ? transparent_ : opaque_).push_back(q);
        };
        if (mesh->submeshes.empty()) {
            queue(0, static_cast<uint32_t>(mesh->indices.size()), nullptr);
        } else {
            for (const MeshData::Submesh& s : mesh->submeshes) {
                queue(s.firstIndex, s.indexCount, s.material);
            }
        }
    }
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Queued& a, const Queued& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Queued& q : opaque_) {
        backend_->draw(q.item);
    }
    for (const Queued& q : transparent_) {
        backend_->draw(q.item);
    }
}

} // namespace engine
