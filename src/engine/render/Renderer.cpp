#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/base/Contract.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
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
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TrailRenderer.h"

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
    instanced_.reserve(16);
    vertices_.reserve(4096);
}

Renderer::~Renderer() = default;

Renderer& Renderer::of(Runtime& runtime) {
    return runtime.system<Renderer>();
}

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    meshes_.clear();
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
void Renderer::addParticleSystem(ParticleSystem& system) {
    addOnce(particleSystems_, system);
}
void Renderer::removeParticleSystem(ParticleSystem& system) {
    removeFrom(particleSystems_, system);
}
void Renderer::addTrail(TrailRenderer& trail) {
    addOnce(trails_, trail);
}
void Renderer::removeTrail(TrailRenderer& trail) {
    removeFrom(trails_, trail);
}

bool Renderer::drawMeshInstanced(const std::shared_ptr<const MeshData>& mesh, uint32_t submesh,
                                 const Material* material, std::span<const glm::mat4> models, int layer,
                                 const SceneObject* owner) {
    if (!ENGINE_CHECK(models.size() <= RenderBackend::maxInstances,
                      "an instanced draw takes at most 1023 transforms")) {
        return false;
    }
    if (!mesh || mesh->indices.empty() || models.empty()) {
        return false;
    }
    InstancedRequest r;
    if (mesh->submeshes.empty()) {
        if (submesh != 0) {
            return false;
        }
        r.indexCount = static_cast<uint32_t>(mesh->indices.size());
    } else {
        if (submesh >= mesh->submeshes.size()) {
            return false;
        }
        r.firstIndex = mesh->submeshes[submesh].firstIndex;
        r.indexCount = mesh->submeshes[submesh].indexCount;
    }
    r.mesh = mesh;
    r.material = material;
    r.models = models.data();
    r.count = static_cast<uint32_t>(models.size());
    r.layer = layer;
    r.owner = owner;
    instanced_.push_back(std::move(r));
    return true;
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

ShaderKind Renderer::shaderFor(const Material* material, const MeshRenderer& renderer) {
    if (!material) {
        if (reportedMissingMaterial_.insert(&renderer).second) {
            Log::error("Render: the mesh renderer of '" + renderer.sceneObject().name() +
                       "' has no material; drawn in the error colour");
        }
        return ShaderKind::Fallback;
    }
    return materialShader(*material);
}

ShaderKind Renderer::materialShader(const Material& m) {
    const Material* material = &m;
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
    // An insertion sort: stable, as few cameras as there are, and no buffer to allocate (stable_sort's).
    for (size_t i = 1; i < cameras.size(); ++i) {
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) {
            std::swap(cameras[j], cameras[j - 1]);
        }
    }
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
                triangles += trianglesOf(q);
            }
        }
    }
    instanced_.clear();
    overlay.raise(*this);
    backend_->endFrame();

    stats_->drawCalls = drawCalls;
    stats_->triangles = triangles;
    stats_->cameras = static_cast<int32_t>(cameras.size());
    stats_->framesDrawn += 1;
    stats_->frameMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

int64_t Renderer::trianglesOf(const Queued& q) {
    switch (q.source) {
    case Source::Mesh:
        return q.item.indexCount / 3;
    case Source::Instanced:
        return static_cast<int64_t>(q.item.indexCount / 3) * q.instanceCount;
    case Source::Dynamic:
        if (q.shape == DynamicShape::Quads) {
            return q.vertexCount / 4 * 2;
        }
        return q.vertexCount >= 3 ? q.vertexCount - 2 : 0;
    }
    return 0;
}

void Renderer::submit(const Queued& q) {
    switch (q.source) {
    case Source::Mesh:
        backend_->draw(q.item);
        break;
    case Source::Instanced:
        backend_->drawInstanced(q.item, q.instances, q.instanceCount);
        break;
    case Source::Dynamic: {
        DynamicDraw d;
        d.vertices = vertices_.data() + q.firstVertex;
        d.vertexCount = q.vertexCount;
        d.shape = q.shape;
        d.tint = q.item.color;
        d.queue = q.item.queue;
        d.material = q.item.material;
        d.object = q.item.object;
        backend_->drawDynamic(d);
        break;
    }
    }
}

void Renderer::queueEffects(const Camera& camera, size_t& order) {
    const glm::mat4& view = pass_.view;
    const Transform& eye = camera.transform();
    auto depthOf = [&](const glm::vec3& world) { return (view * glm::vec4(world, 1.0f)).z; };
    auto queue = [&](Queued& q) {
        q.order = ++order;
        (q.item.queue == RenderQueue::Transparent ? transparent_ : opaque_).push_back(q);
    };

    for (const InstancedRequest& r : instanced_) {
        if (!contains(camera.cullingMask, r.layer)) {
            continue;
        }
        Queued q;
        q.source = Source::Instanced;
        q.item.mesh = meshId(r.mesh);
        q.item.meshData = r.mesh.get();
        q.item.firstIndex = r.firstIndex;
        q.item.indexCount = r.indexCount;
        q.item.shader = r.material ? materialShader(*r.material) : ShaderKind::Fallback;
        q.item.color = q.item.shader == ShaderKind::Fallback ? kErrorColor : r.material->color("_Color");
        q.item.queue = r.material ? r.material->renderQueue() : RenderQueue::Opaque;
        q.item.material = r.material;
        q.item.object = r.owner;
        q.instances = r.models;
        q.instanceCount = r.count;
        q.depth = r.owner ? depthOf(r.owner->transform().position()) : 0.0f;
        queue(q);
    }

    // Particles and trails: built for this camera into one buffer, drawn unlit with the material's tint.
    vertices_.clear();
    auto queueGeometry = [&](const Component& c, const Material* material, size_t first, DynamicShape shape) {
        const auto count = static_cast<uint32_t>(vertices_.size() - first);
        if (count == 0) {
            return;
        }
        Queued q;
        q.source = Source::Dynamic;
        q.firstVertex = static_cast<uint32_t>(first);
        q.vertexCount = count;
        q.shape = shape;
        q.item.shader = ShaderKind::Unlit;
        q.item.color = material ? material->color("_Color") : Color{1.0f, 1.0f, 1.0f, 1.0f};
        q.item.queue = material ? material->renderQueue() : RenderQueue::Transparent;
        q.item.material = material;
        q.item.object = &c.sceneObject();
        q.depth = depthOf(c.transform().position());
        queue(q);
    };
    for (ParticleSystem* p : particleSystems_) {
        if (!p->isActiveAndEnabled() || !contains(camera.cullingMask, p->sceneObject().layer())) {
            continue;
        }
        const size_t first = vertices_.size();
        p->buildQuads(eye.right(), eye.up(), vertices_);
        queueGeometry(*p, p->material, first, DynamicShape::Quads);
    }
    for (TrailRenderer* t : trails_) {
        if (!t->isActiveAndEnabled() || !contains(camera.cullingMask, t->sceneObject().layer())) {
            continue;
        }
        const size_t first = vertices_.size();
        t->buildStrip(eye.position(), vertices_);
        queueGeometry(*t, t->material, first, DynamicShape::Strip);
    }
}

void Renderer::drawCamera(const Camera& camera, bool first, const Light* light) {
    CameraPass& pass = pass_;
    const float aspect = target_.y > 0 ? static_cast<float>(target_.x) / static_cast<float>(target_.y) : 1.0f;
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix(aspect);
    pass.position = camera.transform().position();
    pass.clearColor = camera.clearColor;
    pass.clearColour = first;
    pass.cameraName = camera.sceneObject().name();
    pass.lightDirection = CameraPass{}.lightDirection;
    pass.lightColor = CameraPass{}.lightColor;
    pass.ambientColor = CameraPass{}.ambientColor;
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
        if (!r->isActiveAndEnabled() || !contains(camera.cullingMask, r->sceneObject().layer())) {
            continue;
        }
        const std::shared_ptr<const MeshData>& mesh = r->meshShared();
        if (!mesh || mesh->indices.empty()) {
            continue;
        }
        const Material* material = r->drawnMaterial();
        Queued q;
        q.item.mesh = meshId(mesh);
        q.item.meshData = mesh.get();
        q.item.model = r->transform().localToWorld();
        q.item.shader = shaderFor(material, *r);
        q.item.color = q.item.shader == ShaderKind::Fallback ? kErrorColor : material->color("_Color");
        q.item.queue = material ? material->renderQueue() : RenderQueue::Opaque;
        q.item.material = material;
        q.item.object = &r->sceneObject();
        const glm::vec4 centre = pass.view * glm::vec4(glm::vec3(q.item.model[3]), 1.0f);
        q.depth = centre.z;
        auto& list = q.item.queue == RenderQueue::Transparent ? transparent_ : opaque_;
        if (mesh->submeshes.empty()) {
            q.item.firstIndex = 0;
            q.item.indexCount = static_cast<uint32_t>(mesh->indices.size());
            q.order = ++order;
            list.push_back(q);
        } else {
            for (const MeshData::Submesh& s : mesh->submeshes) {
                q.item.firstIndex = s.firstIndex;
                q.item.indexCount = s.indexCount;
                q.order = ++order;
                list.push_back(q);
            }
        }
    }
    queueEffects(camera, order);
    // Every item has an order of its own, so a plain sort is as stable as stable_sort, without its buffer.
    std::sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Queued& a, const Queued& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Queued& q : opaque_) {
        submit(q);
    }
    for (const Queued& q : transparent_) {
        submit(q);
    }
}

} // namespace engine
