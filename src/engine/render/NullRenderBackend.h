#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// The backend of headless runs: draws nothing and records everything, so tests see what would be drawn.
// The records are of the last frame (cleared when a frame begins); the totals are of the whole run.
class NullRenderBackend : public RenderBackend {
public:
    struct DrawRecord {
        std::string camera; // the camera's object
        std::string object;
        std::string mesh;
        std::string material; // empty when drawn for a missing material
        ShaderKind shader = ShaderKind::Lit;
        RenderQueue queue = RenderQueue::Opaque;
        Color color;
        glm::mat4 model{1.0f};
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        uint32_t triangles = 0;
        float reflectivity = 0.0f;
    };
    // A sky drawn in a pass of the last frame, and how many surfaces the frame had drawn before it.
    struct SkyRecord {
        std::string camera;
        SkyItem sky;
        size_t drawsBefore = 0;
    };
    // The shadow map drawn for a pass of the last frame, with its casters in the order drawn.
    struct ShadowRecord {
        ShadowPass pass;
        std::vector<std::string> casters;
    };
    // A render into a cube map (kept for the whole run): its faces' passes, and what each drew.
    struct BakeRecord {
        std::string cubemap;
        int32_t size = 0;
        std::vector<CameraPass> faces; // one per face, in order +X, -X, +Y, -Y, +Z, -Z
        std::vector<SkyItem> skies;
        std::vector<std::string> objects;
    };

    const char* name() const override { return "null"; }
    uint32_t prepareMesh(const MeshData& mesh) override;
    void beginFrame(glm::ivec2 pixels) override;
    void beginPass(const CameraPass& pass) override;
    void draw(const DrawItem& item) override;
    void endFrame() override {}
    void drawSky(const SkyItem& sky) override;
    uint32_t prepareCubemap(const Cubemap& cubemap, int32_t size) override;
    void beginCubemapFace(uint32_t cubemap, int face) override;
    void endCubemap(uint32_t cubemap) override;
    void beginShadows(const ShadowPass& pass) override;
    void drawShadowCaster(const DrawItem& item) override;
    void endShadows() override {}
    bool capture(Image&) override { return false; }
    bool drawsPictures() const override { return false; }

    const std::vector<DrawRecord>& draws() const { return draws_; }
    const std::vector<CameraPass>& passes() const { return passes_; }
    glm::ivec2 framePixels() const { return pixels_; }
    int64_t frames() const { return frames_; }
    int64_t totalDrawCalls() const { return totalDraws_; }
    size_t preparedMeshes() const { return meshNames_.size(); }
    const std::vector<SkyRecord>& skies() const { return skies_; }
    const std::vector<ShadowRecord>& shadows() const { return shadows_; }
    const std::vector<BakeRecord>& bakes() const { return bakes_; }
    size_t preparedCubemaps() const { return cubemaps_.size(); }

private:
    std::vector<std::string> meshNames_;
    std::vector<DrawRecord> draws_;
    std::vector<CameraPass> passes_;
    std::vector<SkyRecord> skies_;
    std::vector<ShadowRecord> shadows_;
    std::vector<BakeRecord> bakes_;
    std::vector<std::pair<std::string, int32_t>> cubemaps_; // name and size, by id
    int baking_ = -1;                                       // the cube map being drawn into, or -1
    glm::ivec2 pixels_{0};
    int64_t frames_ = 0;
    int64_t totalDraws_ = 0;
};

} // namespace engine
