#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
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
class RenderStats;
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

    const RenderStats& stats() const { return *stats_; }

    FramePhases phases() const override { return {FramePhase::Render}; }
    void onPhase(FramePhase phase) override;
    // One frame's drawing, as the render phase does it (tests and tools).
    void drawFrame();

    // Called by the components while they are live.
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    void addLight(Light& light);
    void removeLight(Light& light);
    void addMeshRenderer(MeshRenderer& renderer);
    void removeMeshRenderer(MeshRenderer& renderer);

    // Draws what `camera` sees from its world position into the six faces of `target` (90-degree
    // square views along the cube's axes), with the sky behind and without shadows or reflections, now.
    // Allocates the cube map on first use. Always true: the null backend records the bake.
    bool renderToCubemap(const Camera& camera, Cubemap& target);
    // The active scene's sky, ambient and reflection; defaults when no scene is active.
    const RenderSettings& activeSettings() const;

private:
    struct Queued {
        DrawItem item;
        float depth = 0.0f; // view-space distance along the camera's forward
        size_t order = 0;   // registration order, for stable ties
        bool castsShadow = false;
    };
    void drawCamera(const Camera& camera, bool first, const Light* light);
    // A pass's camera, light, ambient and reflection settings; the caller sets matrices and clearing.
    CameraPass passBase(const Camera& camera, const Light* light, const RenderSettings& settings);
    // Fills opaque_ and transparent_ with the live renderers on `mask`'s layers, sorted for `pass`.
    void queueSurfaces(LayerSet mask, const CameraPass& pass);
    // Draws the queued surfaces with the sky between them; counts what it draws beyond the queues.
    void submitQueued(const Camera& camera, const CameraPass& pass, const RenderSettings& settings);
    ShadowPass shadowFor(const Camera& camera, const Light& light, float aspect) const;
    SkyItem skyFor(const Material& material);
    uint32_t cubemapId(const Cubemap& cubemap);
    // The shader to draw a material with; an unknown name is logged once per material and falls back.
    ShaderKind shaderFor(const Material* material, const MeshRenderer& renderer);
    uint32_t meshId(const std::shared_ptr<const MeshData>& mesh);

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
    std::set<const MeshRenderer*> reportedMissingMaterial_;
    std::set<const Material*> reportedSkies_;                         // skyboxes that are no sky
    std::map<const Cubemap*, std::pair<int32_t, uint32_t>> cubemaps_; // size and backend id
    int32_t extraDraws_ = 0; // the pass's sky and shadow casters, for the statistics
    int64_t extraTriangles_ = 0;
    std::vector<Queued> opaque_;
    std::vector<Queued> transparent_;
};

} // namespace engine
