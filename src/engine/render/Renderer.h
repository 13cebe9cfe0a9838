#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/base/Event.h"
#include "engine/core/loop/FrameSystem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Image;
class Light;
class Material;
class MeshRenderer;
class RenderStats;
class Runtime;
struct MeshData;

// Draws the loaded scenes at the render phase of every frame: for each live camera (in depth order) the
// live mesh renderers on the layers it sees, opaque surfaces front to back, then transparent ones back
// to front, then whatever registered in `overlay` (the UI). Headless runs use the null backend, which
// records the draws; the platform hands over a GPU backend when it has a GL context.
// Cameras, lights and mesh renderers register themselves while they are live (OnEnable/OnDisable).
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

private:
    struct Queued {
        DrawItem item;
        float depth = 0.0f; // view-space distance along the camera's forward
        size_t order = 0;   // registration order, for stable ties
    };
    void drawCamera(const Camera& camera, bool first, const Light* light);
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
    std::vector<Queued> opaque_;
    std::vector<Queued> transparent_;
};

} // namespace engine
