/*
 * Turns the registered components into backend calls, once per render phase for the screen and on
 * demand for the six faces of a cube map. Both paths take the same steps: passBase resets pass_,
 * the caller sets the matrices, queueSurfaces rebuilds and sorts opaque_ and transparent_ for that
 * view, beginPass opens the pass and submitQueued hands the items over. The queues, vertices_,
 * pass_ and the extra counters are shared scratch state that the next pass overwrites, so anything
 * needed from them is read before it. Mesh, texture and cube map ids are made on first use and
 * cached. A missing material, unknown shader or unreadable texture is logged once and drawn in the
 * error colour, so the frame goes on.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/base/Contract.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Stopwatch.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/MeshData.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Cubemap.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/RenderSettings.h"
#include "engine/core/objects/Scene.h"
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
// How much of a lit surface is the reflection when its material does not say ("_Reflectivity").
constexpr float kDefaultReflectivity = 0.08f;
// Has static lifetime because activeSettings returns a reference to it when no scene is active.
const RenderSettings kNoSettings;

// The view of a cube map face from `eye`: rows are the face's right, up and forward axes as the cube map
// lookup defines them (so a direction drawn lands where sampling that direction reads), which mirrors
// the picture compared with a camera's view.
glm::mat4 cubeFaceView(int face, const glm::vec3& eye) {
    struct Axes {
        glm::vec3 right, up, forward;
    };
    static const Axes kFaces[6] = {
        {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},  // +X
        {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},  // -X
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // +Y
        {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},  // -Y
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // +Z
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, // -Z
    };
    // face must be 0 to 5, in the order of the table; it is not checked here.
    const Axes& a = kFaces[face];
    glm::mat4 view(1.0f);
    // glm indexes the column first, so view[i][0] fills row 0 with the right axis. Row 2 is
    // forward, which makes the z of a transformed point its distance along the face's axis.
    for (int i = 0; i < 3; ++i) {
        view[i][0] = a.right[i];
        view[i][1] = a.up[i];
        view[i][2] = a.forward[i];
    }
    // Moves the eye to the origin, measured along each axis. With the eye at (2, 0, 0) and face
    // +X, the point (5, 0, 0) gets z = 5 - 2 = 3.
    view[3][0] = -glm::dot(a.right, eye);
    view[3][1] = -glm::dot(a.up, eye);
    view[3][2] = -glm::dot(a.forward, eye);
    return view;
}

// Compares addresses, so an item registered twice is still listed, and drawn, once. The search is
// linear.
template <class T> void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

// An item that is not in the list is left alone without an error.
template <class T> void removeFrom(std::vector<T*>& list, T& item) {
    // Order matters (cameras of equal depth, the first light): erase, never swap.
    std::erase(list, &item);
}

} // namespace

// Starts with the null backend so that backend_ can be used without a null check; setBackend keeps
// that rule. The reserved sizes are starting room, not limits.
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

// Takes ownership of the backend. A null argument selects the null backend, so backend_ stays
// non-null.
void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    // These ids came from the replaced backend. With the maps empty, the next draw prepares each
    // mesh and texture again, and a texture that could not be read gets another try.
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
    // A backend that can draw may still have nothing to hand over, so a failed capture and an
    // empty image are both reported as no frame.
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
    // Forgets the report together with the renderer: the key is an address, which a later
    // component could reuse, and a renderer that registers again without a material is logged
    // again.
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

// Checks the request and resolves the submesh to an index range, then stores it in instanced_. The
// draw is made later, when queueEffects turns the request into a queue item for each pass that
// sees the layer.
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
        // A mesh without a submesh table counts as one submesh, number 0, that covers the whole
        // index list.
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
    // Stores the address of the caller's matrices, not a copy, which is why they must outlive the
    // frame's drawing.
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

// Prepares a mesh on its first use and returns the cached id afterwards. The map keeps a
// shared_ptr beside the id, so the mesh stays alive and its address, the key, cannot be reused by
// another mesh.
uint32_t Renderer::meshId(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it == meshes_.end()) {
        it = meshes_.emplace(mesh.get(), std::make_pair(mesh, backend_->prepareMesh(*mesh))).first;
    }
    return it->second.second;
}

bool Renderer::textureId(const Material& material, uint32_t& id) {
    // Id 0 with a true result means the material names no texture; a false result means it names
    // one that cannot be used. Callers have to tell the two apart.
    id = 0;
    const std::string& name = material.texture("_MainTex");
    if (name.empty()) {
        return true;
    }
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        // This text is logged when the name fails the check below and readPng never runs to give
        // its own reason.
        std::string error = "the name is not a plain relative file name";
        std::optional<Image> image;
        // The name is checked before it is joined to the data path, so a malformed one never
        // reaches the file system.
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
        // A failure is stored too, as an empty optional, so the file is read and the error logged
        // once per name and not in every frame.
        it = textures_.emplace(name, made).first;
    }
    if (!it->second) {
        return false;
    }
    id = *it->second;
    return true;
}

// Adds the case of no material to materialShader. The insert succeeds the first time a renderer is
// seen, which limits the log to one line until removeMeshRenderer forgets it.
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
    // The sky shader is a known name but is turned away here, because a surface cannot be drawn
    // with it; the next branch gives it a message of its own.
    if (auto kind = shaderByName(material->shader()); kind && *kind != ShaderKind::Sky) {
        return *kind;
    }
    if (material->shader() == shaderName(ShaderKind::Sky)) {
        // The key joins material and shader name, so a material that is later given another wrong
        // shader is logged again.
        if (reportedShaders_.insert(material->name() + "/" + material->shader()).second) {
            Log::error(
                "Render: material '" + material->name() +
                "' uses the sky shader, which draws only as a scene's skybox; drawn in the error colour");
        }
        return ShaderKind::Fallback;
    }
    if (reportedShaders_.insert(material->name() + "/" + material->shader()).second) {
        Log::error("Render: material '" + material->name() + "' names the unknown shader '" +
                   material->shader() + "'; drawn in the error colour");
    }
    return ShaderKind::Fallback;
}

// Picks the cameras and the light, draws each camera in turn, then raises the overlay and
// publishes the statistics. beginFrame, the overlay and endFrame run even when no camera is live.
void Renderer::drawFrame() {
    const Stopwatch started;
    int32_t drawCalls = 0;
    int64_t triangles = 0;

    // Equal depths keep the order the cameras became live in.
    std::vector<Camera*>& cameras = drawing_;
    cameras.clear();
    bool replaced = false; // stand-ins give way to any other live camera
    for (Camera* c : cameras_) {
        replaced = replaced || (!c->standIn && c->isActiveAndEnabled());
    }
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled() && !(replaced && c->standIn)) {
            cameras.push_back(c);
        }
    }
    // An insertion sort: stable, as few cameras as there are, and no buffer to allocate (stable_sort's).
    for (size_t i = 1; i < cameras.size(); ++i) {
        // The strict comparison stops at an equal depth and so keeps registration order. Depths 1,
        // 0, 0 become 0, 0, 1: the last camera passes the 1 and halts behind the first 0.
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) {
            std::swap(cameras[j], cameras[j - 1]);
        }
    }
    // One light serves the whole frame: the first active one in registration order. It stays null
    // when there is none, which passBase and drawCamera allow for.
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
        // Read straight after the camera is drawn, since the next drawCamera resets the extras and
        // refills both queues.
        drawCalls += extraDraws_;
        triangles += extraTriangles_;
        for (const auto* list : {&opaque_, &transparent_}) {
            for (const Queued& q : *list) {
                ++drawCalls;
                triangles += trianglesOf(q);
            }
        }
    }
    // Cleared after the last camera, because every camera draws from the same requests. A request
    // made by an overlay handler comes after this line and is kept for the next frame.
    instanced_.clear();
    // Reset before the event, as the handlers add to it through countOverlayDraws. Their calls go
    // into drawCalls below, but the triangle count covers the cameras' drawing alone.
    overlayDraws_ = 0;
    overlay.raise(*this);
    backend_->endFrame();

    stats_->drawCalls = drawCalls + overlayDraws_;
    stats_->overlayDrawCalls = overlayDraws_;
    stats_->triangles = triangles;
    stats_->cameras = static_cast<int32_t>(cameras.size());
    stats_->framesDrawn += 1;
    stats_->frameMilliseconds = static_cast<float>(started.seconds() * 1000.0);
}

// Gives the triangles of one queued item for the statistics: 36 indices make 12 triangles, and 10
// instances of them make 120. The instanced product is taken in 64 bits so that large counts do
// not overflow.
int64_t Renderer::trianglesOf(const Queued& q) {
    switch (q.source) {
    case Source::Mesh:
        return q.item.indexCount / 3;
    case Source::Instanced:
        return static_cast<int64_t>(q.item.indexCount / 3) * q.instanceCount;
    case Source::Dynamic:
        if (q.shape == DynamicShape::Quads) {
            // Four vertices make a quad of two triangles, so 8 vertices give 4.
            return q.vertexCount / 4 * 2;
        }
        // A strip of 6 vertices gives 4 triangles. Below 3 vertices the unsigned subtraction would
        // wrap, hence the test.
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
        // The queue stores an offset and the pointer is formed here, after all geometry is built,
        // because vertices_ may move while it grows.
        d.vertices = vertices_.data() + q.firstVertex;
        d.vertexCount = q.vertexCount;
        d.shape = q.shape;
        d.tint = q.item.color;
        d.texture = q.item.texture;
        d.queue = q.item.queue;
        d.material = q.item.material;
        d.object = q.item.object;
        backend_->drawDynamic(d);
        break;
    }
    }
}

void Renderer::queueEffects(LayerSet mask, const CameraPass& pass, size_t& order) {
    const glm::mat4& view = pass.view;
    // Billboards face the pass's view: its right and up axes are the view's first two rows.
    const glm::vec3 right = glm::normalize(glm::vec3(view[0][0], view[1][0], view[2][0]));
    // Normalizing drops any scale in the view matrix, so it does not change the size of the
    // billboards.
    const glm::vec3 up = glm::normalize(glm::vec3(view[0][1], view[1][1], view[2][1]));
    auto depthOf = [&](const glm::vec3& world) { return (view * glm::vec4(world, 1.0f)).z; };
    auto queue = [&](Queued& q) {
        // Continues the counter of queueSurfaces, so ties between meshes and effects are also
        // decided by queueing order.
        q.order = ++order;
        (q.item.queue == RenderQueue::Transparent ? transparent_ : opaque_).push_back(q);
    };

    // The requests are read and not consumed, so further cameras and the faces of a cube map bake
    // can draw them too. These items leave castsShadow false and stay out of the shadow map.
    for (const InstancedRequest& r : instanced_) {
        if (!contains(mask, r.layer)) {
            continue;
        }
        Queued q;
        q.source = Source::Instanced;
        q.item.mesh = meshId(r.mesh);
        q.item.meshData = r.mesh.get();
        q.item.firstIndex = r.firstIndex;
        q.item.indexCount = r.indexCount;
        q.item.shader = r.material ? materialShader(*r.material) : ShaderKind::Fallback;
        // The shader test comes first because a null material has already become Fallback; only
        // past it may the material be dereferenced.
        if (q.item.shader != ShaderKind::Fallback && !textureId(*r.material, q.item.texture)) {
            q.item.shader = ShaderKind::Fallback;
        }
        if (q.item.shader == ShaderKind::Fallback) {
            q.item.texture = 0;
        }
        q.item.color = q.item.shader == ShaderKind::Fallback ? kErrorColor : r.material->color("_Color");
        q.item.queue = r.material ? r.material->renderQueue() : RenderQueue::Opaque;
        q.item.material = r.material;
        q.item.object = r.owner;
        if (pass.reflection && q.item.shader == ShaderKind::Lit) {
            q.item.reflectivity =
                std::clamp(r.material->floatValue("_Reflectivity", kDefaultReflectivity), 0.0f, 1.0f);
        }
        q.instances = r.models;
        q.instanceCount = r.count;
        // All instances sort as one item by the owner's origin. Without an owner the depth is 0,
        // the camera's own plane.
        q.depth = r.owner ? depthOf(r.owner->transform().position()) : 0.0f;
        queue(q);
    }

    // Particles and trails: built for this camera into one buffer, drawn unlit with the material's tint.
    vertices_.clear();
    // Queues the vertices appended since first as one item, sorted as a whole by the component's
    // origin. A component that added none costs no draw call. Without a material it is drawn white
    // and transparent.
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
        if (material && !textureId(*material, q.item.texture)) {
            q.item.color = kErrorColor; // the picture cannot be read (logged once)
        }
        q.item.queue = material ? material->renderQueue() : RenderQueue::Transparent;
        q.item.material = material;
        q.item.object = &c.sceneObject();
        q.depth = depthOf(c.transform().position());
        queue(q);
    };
    for (ParticleSystem* p : particleSystems_) {
        if (!p->isActiveAndEnabled() || !contains(mask, p->sceneObject().layer())) {
            continue;
        }
        // The size is taken before building, since buildQuads appends to the buffer shared by all
        // effects of the pass.
        const size_t first = vertices_.size();
        p->buildQuads(right, up, vertices_);
        queueGeometry(*p, p->material, first, DynamicShape::Quads);
    }
    for (TrailRenderer* t : trails_) {
        if (!t->isActiveAndEnabled() || !contains(mask, t->sceneObject().layer())) {
            continue;
        }
        const size_t first = vertices_.size();
        t->buildStrip(pass.position, vertices_);
        queueGeometry(*t, t->material, first, DynamicShape::Strip);
    }
}

const RenderSettings& Renderer::activeSettings() const {
    const Scene* scene = runtime_.activeScene();
    return scene ? scene->renderSettings() : kNoSettings;
}

uint32_t Renderer::cubemapId(const Cubemap& cubemap) {
    // The limit is applied before the comparison with the cached size, so a change from 2048 to
    // 4096 gives 1024 both times and prepares nothing new.
    const int32_t size = std::clamp(cubemap.size, 1, 1024);
    auto it = cubemaps_.find(&cubemap);
    if (it == cubemaps_.end() || it->second.first != size) {
        // A new size is a new picture; the old one stays with the backend until it ends (sizes are set
        // in data, so this happens at most a few times).
        cubemaps_[&cubemap] = {size, backend_->prepareCubemap(cubemap, size)};
        it = cubemaps_.find(&cubemap);
    }
    return it->second.second;
}

void Renderer::passBase(CameraPass& pass, const Camera& camera, const Light* light,
                        const RenderSettings& settings) {
    // The name's room moves out and back, so only a longer name than any before allocates.
    std::string name = std::move(pass.cameraName);
    // Resets every field, so the shadow, mirroring or reflection of the previous pass cannot leak
    // into this one. Without a light, the light fields keep these defaults.
    pass = CameraPass{};
    name.assign(camera.sceneObject().name());
    pass.cameraName = std::move(name);
    pass.position = camera.transform().position();
    pass.clearColor = camera.clearColor;
    if (light) {
        pass.lightDirection = light->transform().forward();
        const float i = light->intensity;
        pass.lightColor = {light->color.r * i, light->color.g * i, light->color.b * i, 1.0f};
        pass.ambientColor = light->ambientColor;
    }
    // The scene's ambient light, when set, replaces the light's own, so this has to follow the
    // block above.
    if (settings.ambientLight) {
        pass.ambientColor = *settings.ambientLight;
    }
    // A cube map that was never drawn into holds nothing worth reflecting.
    if (settings.reflection && settings.reflection->bakes() > 0) {
        pass.reflection = settings.reflection;
        pass.reflectionId = cubemapId(*settings.reflection);
    }
}

// Draws one camera to the screen. The queues are filled before the shadow pass because the casters
// are picked from opaque_, and the shadow is stored in the pass before beginPass receives it.
void Renderer::drawCamera(const Camera& camera, bool first, const Light* light) {
    const RenderSettings& settings = activeSettings();
    CameraPass& pass = pass_;
    passBase(pass, camera, light, settings);
    // A 1080 by 1920 target gives 0.5625. A target without height gives 1 and avoids a division by
    // zero.
    const float aspect = target_.y > 0 ? static_cast<float>(target_.x) / static_cast<float>(target_.y) : 1.0f;
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix(aspect);
    pass.clearColour = first;
    extraDraws_ = 0;
    extraTriangles_ = 0;
    queueSurfaces(camera.cullingMask, pass);

    if (light && light->shadows && light->shadowStrength > 0.0f) {
        pass.shadow = shadowFor(camera, *light, aspect);
        backend_->beginShadows(pass.shadow);
        // The casters come from this camera's queue, so an object on a layer it does not see
        // throws no shadow in its picture.
        for (const Queued& q : opaque_) {
            if (q.castsShadow) {
                backend_->drawShadowCaster(q.item);
                ++extraDraws_;
                extraTriangles_ += q.item.indexCount / 3;
            }
        }
        backend_->endShadows();
    }
    backend_->beginPass(pass);
    submitQueued(camera, pass, settings);
}

bool Renderer::renderToCubemap(const Camera& camera, Cubemap& target) {
    const uint32_t id = cubemapId(target);
    const Light* light = nullptr;
    for (Light* l : lights_) {
        if (l->isActiveAndEnabled()) {
            light = l;
            break;
        }
    }
    // A copy, because the reflection is switched off for the bake alone and the scene's settings
    // must stay as they are.
    RenderSettings settings = activeSettings();
    // The faces being drawn cannot be read at the same time, so nothing in the bake reflects.
    settings.reflection = nullptr;
    const glm::vec3 eye = camera.transform().position();
    // Keeps the projection valid for any camera values: near is at least 0.0001 and far lies
    // beyond it. With both at 0.1, far becomes 0.1001 + 0.001 = 0.1011.
    const float nearZ = camera.nearPlane > 1e-4f ? camera.nearPlane : 1e-4f;
    const float farZ = camera.farPlane > nearZ * 1.001f ? camera.farPlane : nearZ * 1.001f + 1e-3f;
    for (int face = 0; face < 6; ++face) {
        backend_->beginCubemapFace(id, face);
        CameraPass& pass = pass_;
        passBase(pass, camera, light, settings);
        pass.view = cubeFaceView(face, eye);
        // Ninety degrees at aspect 1 covers exactly one face, so the six pictures meet at their
        // edges.
        pass.projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, nearZ, farZ);
        pass.clearColour = true;
        // The face views flip handedness, which reverses the winding of triangles in the picture;
        // the backend is told through this flag.
        pass.mirrored = true;
        // Queued anew for each face, since depths, sorting and billboards depend on the view.
        queueSurfaces(camera.cullingMask, pass);
        backend_->beginPass(pass);
        submitQueued(camera, pass, settings);
    }
    backend_->endCubemap(id);
    target.markBaked();
    // Leaves no raw pointers to meshes, materials and objects behind in the queues. instanced_ is
    // kept, as the frame still has to draw it.
    opaque_.clear();
    transparent_.clear();
    return true;
}

ShadowPass Renderer::shadowFor(const Camera& camera, const Light& light, float aspect) const {
    ShadowPass shadow;
    shadow.resolution = std::clamp(light.shadowResolution, 16, 4096);
    shadow.strength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    // The map covers a sphere around the part of the view within shadowDistance: its centre half way
    // along the camera's forward, its radius reaching the far corners of that slice.
    const float d = light.shadowDistance > 0.0f ? light.shadowDistance : 1.0f;
    const float tanHalf = std::tan(glm::radians(glm::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float halfHeight = d * tanHalf;
    const float halfWidth = halfHeight * (aspect > 0.0f ? aspect : 1.0f);
    // The distance from the centre to a far corner. With a shadow distance of 20, a 90 degree
    // field of view and aspect 0.5, the halves are 20 and 10, and the radius is sqrt(100 + 400 +
    // 100), about 24.5.
    const float radius = std::sqrt(0.25f * d * d + halfHeight * halfHeight + halfWidth * halfWidth);
    const Transform& eye = camera.transform();
    const glm::vec3 centre = eye.position() + eye.forward() * (0.5f * d);

    glm::vec3 direction = light.transform().forward();
    // A zero direction cannot be normalized, so the light then shines straight down.
    direction = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, -1, 0);
    // lookAt needs an up vector that is not parallel to the direction; for a nearly vertical light
    // the z axis takes over.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looks from the world origin and not from the camera, so the texel grid used below stays
    // fixed in the world while the camera moves.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), direction, up);
    // Whole texels in the light's plane, so the shadows' edges stay put while the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(shadow.resolution);
    glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    // Rounds down to the grid: with a texel of 0.05, 1.23 is 24.6 texels and becomes 24 texels, or
    // 1.2.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to three radii toward the light still throw their shadows into the sphere.
    const float nearZ = c.z - 3.0f * radius;
    const float farZ = c.z + radius;
    const glm::mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearZ, farZ);
    shadow.viewProjection = projection * view;
    // Turns a distance into a fraction of the depth range, which spans four radii. With radius 5
    // and a bias of 0.1 this is 0.1 / 20 = 0.005.
    shadow.bias = light.shadowBias / (farZ - nearZ);
    return shadow;
}

SkyItem Renderer::skyFor(const Material& material) {
    SkyItem sky;
    sky.material = &material;
    // An unknown shader name yields an empty optional, which also differs from Sky and takes this
    // branch.
    if (shaderByName(material.shader()) != ShaderKind::Sky) {
        if (reportedSkies_.insert(&material).second) {
            Log::error("Render: the skybox material '" + material.name() + "' uses the shader '" +
                       material.shader() + "', not 'Sky'; the sky is drawn in the error colour");
        }
        sky.shader = ShaderKind::Fallback;
        sky.bottom = kErrorColor;
        sky.top = kErrorColor;
        return sky;
    }
    sky.bottom = material.color("_Color1");
    sky.top = material.color("_Color2");
    return sky;
}

// Rebuilds both queues for one pass. The pass must already hold its view and reflection, because
// depths, billboards and reflectivity are worked out from them here.
void Renderer::queueSurfaces(LayerSet mask, const CameraPass& pass) {
    opaque_.clear();
    transparent_.clear();
    size_t order = 0;
    for (MeshRenderer* r : renderers_) {
        if (!r->isActiveAndEnabled() || !contains(mask, r->sceneObject().layer())) {
            continue;
        }
        const std::shared_ptr<const MeshData>& mesh = r->meshShared();
        if (!mesh || mesh->indices.empty()) {
            continue;
        }
        // Null when the renderer has no material to impose; each submesh then uses the model's.
        const Material* own = r->drawnMaterial();
        Queued q;
        q.item.mesh = meshId(mesh);
        q.item.meshData = mesh.get();
        q.item.model = r->transform().localToWorld();
        q.item.object = &r->sceneObject();
        q.item.bones = r->boneMatrices(q.item.boneCount);
        // Column 3 of the model matrix is the object's origin, so all submeshes share one depth,
        // however large the mesh is.
        const glm::vec4 centre = pass.view * glm::vec4(glm::vec3(q.item.model[3]), 1.0f);
        q.depth = centre.z;
        // Each submesh with the renderer's material, else the model's own for it.
        const auto queue = [&](uint32_t firstIndex, uint32_t indexCount, const Material* modelMaterial) {
            const Material* material = own ? own : modelMaterial;
            q.item.firstIndex = firstIndex;
            q.item.indexCount = indexCount;
            q.item.shader = r->drawsMissingModel() ? ShaderKind::Fallback : shaderFor(material, *r);
            // Fallback covers the null material, so the dereferences here and below happen only
            // with a material present.
            if (q.item.shader != ShaderKind::Fallback && !textureId(*material, q.item.texture)) {
                q.item.shader = ShaderKind::Fallback;
            }
            if (q.item.shader == ShaderKind::Fallback) {
                // q is reused for every submesh, so the texture id of the one before has to be
                // cleared. The reflectivity is reset below for the same reason.
                q.item.texture = 0;
            }
            q.item.color = q.item.shader == ShaderKind::Fallback ? kErrorColor : material->color("_Color");
            q.item.flash = r->flash && q.item.shader == ShaderKind::Lit && material->hasColor("_Color2")
                               ? material->color("_Color2")
                               : Color{0.0f, 0.0f, 0.0f, 0.0f};
            q.item.queue = material ? material->renderQueue() : RenderQueue::Opaque;
            q.item.material = material;
            q.item.reflectivity = 0.0f;
            if (pass.reflection && q.item.shader == ShaderKind::Lit) {
                q.item.reflectivity =
                    std::clamp(material->floatValue("_Reflectivity", kDefaultReflectivity), 0.0f, 1.0f);
            }
            // Transparent surfaces cast no shadow, whatever the renderer's setting.
            q.castsShadow = r->castShadows && q.item.queue == RenderQueue::Opaque;
            q.order = ++order;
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
    queueEffects(mask, pass, order);
    // Every item has an order of its own, so a plain sort is as stable as stable_sort, without its buffer.
    std::sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    // Farthest first, because blending needs what lies behind to be drawn already. Depths 5, 9, 9
    // queued in that order are drawn second, third, first.
    std::sort(transparent_.begin(), transparent_.end(), [](const Queued& a, const Queued& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
}

void Renderer::submitQueued(const Camera& camera, const CameraPass& pass, const RenderSettings& settings) {
    for (const Queued& q : opaque_) {
        submit(q);
    }
    // Only a pass that clears the picture has a background to fill; later cameras draw over it.
    if (pass.clearColour && camera.clear == CameraClear::Sky && settings.skybox) {
        backend_->drawSky(skyFor(*settings.skybox));
        // The sky is in neither queue, so it is counted here, as one call and one triangle.
        ++extraDraws_;
        extraTriangles_ += 1;
    }
    for (const Queued& q : transparent_) {
        submit(q);
    }
}

} // namespace engine
