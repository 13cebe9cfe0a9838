#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/base/Event.h"
#include "engine/core/loop/FrameSystem.h"
#include "engine/core/objects/LayerSet.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Cubemap;
class Image;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class RenderStats;
class SceneObject;
class TrailRenderer;
class Runtime;
struct MeshData;
struct RenderSettings;

// Draws the loaded scenes at the render phase of every frame: for each live camera (in depth order) the
// live mesh renderers on the layers it sees, opaque surfaces front to back, then transparent ones back
// to front, then whatever registered in `overlay` (the UI). A camera that clears to the sky draws the
// active scene's skybox between its opaque and its transparent surfaces; with a shadowing light, each
// camera's opaque casters are first drawn into the light's shadow map. Headless runs use the null backend,
// which records the draws; the platform hands over a GPU backend when it has a GL context. Cameras, lights
// and mesh renderers register themselves while they are live (OnEnable/OnDisable).
class Renderer : public FrameSystem {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    static Renderer& of(Runtime& runtime);

    // Replaces the backend (the platform's GL one, or a test's); meshes are prepared again for it.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    // The backend as the null one, or null when another draws.
    class NullRenderBackend* nullBackend();

    // The drawable size of the picture in pixels; set by the platform when the window opens or resizes.
    void setTargetSize(glm::ivec2 pixels) { target_ = pixels; }
    glm::ivec2 targetSize() const { return target_; }

    // Writes the last frame drawn as a PNG; false and `error` set when there is none or the file cannot
    // be written (the null backend keeps no picture).
    bool screenshot(const std::string& path, std::string& error);
    bool capture(Image& out) { return backend_->capture(out); }

    // Raised after the scene's surfaces each frame, for the layers that draw over them (the UI).
    Event<Renderer&> overlay{"Render: overlay"};
    // Called by an overlay's handler with the draw calls it made, so the frame's statistics count them.
    void countOverlayDraws(int32_t calls) { overlayDraws_ += calls; }

    const RenderStats& stats() const { return *stats_; }

    FramePhases phases() const override { return {FramePhase::Render}; }
    void onPhase(FramePhase phase) override;
    // One frame's drawing, as the render phase does it (tests and tools).
    void drawFrame();

    // The live cameras, in the order they became live.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Called by the components while they are live.
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    void addLight(Light& light);
    void removeLight(Light& light);
    void addMeshRenderer(MeshRenderer& renderer);
    void removeMeshRenderer(MeshRenderer& renderer);
    void addParticleSystem(ParticleSystem& system);
    void removeParticleSystem(ParticleSystem& system);
    void addTrail(TrailRenderer& trail);
    void removeTrail(TrailRenderer& trail);

    // Draws submesh `submesh` of `mesh` with `material` once for each object-to-world matrix of `models`
    // (at most RenderBackend::maxInstances) in one draw call, in this frame's drawing only, for every
    // camera that sees `layer`; sorted with the others by the view depth of `owner`'s origin. Call it
    // every frame the mesh is to be seen (before the render phase); the mesh, the material, the
    // matrices and `owner` must stay alive until the frame is drawn. A null material draws in the error
    // colour. False (nothing queued) for an empty mesh, a submesh it does not have, no matrices, or
    // more than the limit (a contract). Does not allocate once the frame's queue has grown to fit.
    bool drawMeshInstanced(const std::shared_ptr<const MeshData>& mesh, uint32_t submesh,
                           const Material* material, std::span<const glm::mat4> models, int layer,
                           const SceneObject* owner);

    // Draws what `camera` sees from its world position into the six faces of `target` (90-degree
    // square views along the cube's axes), with the sky behind and without shadows or reflections, now.
    // Allocates the cube map on first use. Always true: the null backend records the bake.
    bool renderToCubemap(const Camera& camera, Cubemap& target);
    // The active scene's sky, ambient and reflection; defaults when no scene is active.
    const RenderSettings& activeSettings() const;

private:
    enum class Source : uint8_t { Mesh, Instanced, Dynamic };
    struct Queued {
        DrawItem item;
        float depth = 0.0f; // view-space distance along the camera's forward
        size_t order = 0;   // queueing order, for stable ties
        bool castsShadow = false;
        Source source = Source::Mesh;
        const glm::mat4* instances = nullptr; // Instanced
        uint32_t instanceCount = 0;
        uint32_t firstVertex = 0; // Dynamic: a range of vertices_
        uint32_t vertexCount = 0;
        DynamicShape shape = DynamicShape::Quads;
    };
    struct InstancedRequest {
        std::shared_ptr<const MeshData> mesh;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        const Material* material = nullptr;
        const glm::mat4* models = nullptr;
        uint32_t count = 0;
        int layer = 0;
        const SceneObject* owner = nullptr;
    };
    // Queues this frame's instanced draws and the particles and trails built to face `pass`'s view.
    void queueEffects(LayerSet mask, const CameraPass& pass, size_t& order);
    void submit(const Queued& q);
    static int64_t trianglesOf(const Queued& q);
    ShaderKind materialShader(const Material& material);
    void drawCamera(const Camera& camera, bool first, const Light* light);
    // Sets `pass` to the camera, light, ambient and reflection settings and the rest to defaults; the
    // caller sets matrices and clearing. Keeps the room of `pass`'s camera name, so reusing one pass
    // from frame to frame does not allocate.
    void passBase(CameraPass& pass, const Camera& camera, const Light* light, const RenderSettings& settings);
    // Fills opaque_ and transparent_ with the live renderers, instanced draws, particles and trails on
    // `mask`'s layers, sorted for `pass`.
    void queueSurfaces(LayerSet mask, const CameraPass& pass);
    // Draws the queued surfaces with the sky between them; counts what it draws beyond the queues.
    void submitQueued(const Camera& camera, const CameraPass& pass, const RenderSettings& settings);
    ShadowPass shadowFor(const Camera& camera, const Light& light, float aspect) const;
    SkyItem skyFor(const Material& material);
    uint32_t cubemapId(const Cubemap& cubemap);
    // The shader to draw a material with; an unknown name is logged once per material and falls back.
    ShaderKind shaderFor(const Material* material, const MeshRenderer& renderer);
    uint32_t meshId(const std::shared_ptr<const MeshData>& mesh);
    // The backend's id of a material's "_MainTex" (0 for none); false when the picture cannot be read
    // (logged once per name), and the surface is drawn in the error colour.
    bool textureId(const Material& material, uint32_t& id);

    Runtime& runtime_;
    std::unique_ptr<RenderBackend> backend_;
    RenderStats* stats_ = nullptr;
    glm::ivec2 target_{1080, 1920};
    std::vector<Camera*> cameras_;
    std::vector<Camera*> drawing_; // this frame's cameras in depth order, kept to avoid allocating
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::map<const MeshData*, std::pair<std::shared_ptr<const MeshData>, uint32_t>> meshes_;
    std::set<std::string> reportedShaders_; // "<material>/<shader>" already logged
    std::map<std::string, std::optional<uint32_t>, std::less<>> textures_; // by name; none: unreadable
    std::set<const MeshRenderer*> reportedMissingMaterial_;
    std::set<const Material*> reportedSkies_;                         // skyboxes that are no sky
    std::map<const Cubemap*, std::pair<int32_t, uint32_t>> cubemaps_; // size and backend id
    int32_t overlayDraws_ = 0; // this frame's, counted by the overlay's handlers
    int32_t extraDraws_ = 0;   // the pass's sky and shadow casters, for the statistics
    int64_t extraTriangles_ = 0;
    std::vector<Queued> opaque_;
    std::vector<Queued> transparent_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<TrailRenderer*> trails_;
    std::vector<InstancedRequest> instanced_; // this frame's, cleared once it is drawn
    std::vector<ColoredVertex> vertices_;     // a pass's particle and trail geometry
    CameraPass pass_;                         // reused, so a camera's name is not copied anew each frame
};

} // namespace engine
