#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// The backend of headless runs: draws nothing and records everything, so tests see what would be drawn.
// The records are of the frame being drawn or, between frames, of the last one; the totals are of the whole
// run. Records of a frame are set aside and reused by the next (their strings and buffers keep their
// room), so a steady frame allocates nothing here either.
class NullRenderBackend : public RenderBackend {
public:
    // What made a draw: a mesh renderer's submesh, an instanced mesh, or CPU-built geometry.
    enum class DrawKind : uint8_t { Mesh, Instanced, Quads, Strip };

    struct DrawRecord {
        DrawKind kind = DrawKind::Mesh;
        std::string camera; // the camera's object
        std::string object;
        std::string mesh;
        std::string material; // empty when drawn for a missing material
        ShaderKind shader = ShaderKind::Lit;
        RenderQueue queue = RenderQueue::Opaque;
        Color color;
        Color flash{0.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 model{1.0f};
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        uint32_t triangles = 0;                // of the whole draw (every instance)
        uint32_t instances = 1;                // transforms of an instanced draw
        std::vector<glm::mat4> instanceModels; // an instanced draw's matrices
        std::vector<ColoredVertex> vertices;   // the geometry of a Quads or Strip draw
        float reflectivity = 0.0f;
        std::string texture;          // the "_MainTex" drawn; empty for none
        std::vector<glm::mat4> bones; // a skinned draw's bone matrices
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
    // A render into a cube map: its faces' passes, and what each drew.
    struct BakeRecord {
        std::string cubemap;
        int32_t size = 0;
        std::vector<CameraPass> faces; // one per face, in order +X, -X, +Y, -Y, +Z, -Z
        std::vector<SkyItem> skies;
        std::vector<std::string> objects;
    };

    // A batch of UI quads drawn over a frame: its texture (the name it was prepared with; empty for
    // white), clip rectangle and vertices.
    struct ScreenRecord {
        uint32_t texture = 0;
        std::string textureName;
        glm::ivec4 clip{0};
        std::vector<ScreenVertex> vertices;
    };

    const char* name() const override { return "null"; }
    uint32_t prepareMesh(const MeshData& mesh) override;
    uint32_t prepareTexture(const Image& image, const std::string& name) override;
    void beginFrame(glm::ivec2 pixels) override;
    void beginPass(const CameraPass& pass) override;
    void draw(const DrawItem& item) override;
    void drawInstanced(const DrawItem& item, const glm::mat4* models, uint32_t count) override;
    void drawDynamic(const DynamicDraw& item) override;
    void endFrame() override {}
    void drawSky(const SkyItem& sky) override;
    uint32_t prepareCubemap(const Cubemap& cubemap, int32_t size) override;
    void beginCubemapFace(uint32_t cubemap, int face) override;
    void endCubemap(uint32_t cubemap) override;
    void beginShadows(const ShadowPass& pass) override;
    void drawShadowCaster(const DrawItem& item) override;
    void endShadows() override {}
    void drawScreen(const ScreenDraw& item) override;
    void updateTexture(uint32_t texture, const Image& image) override;
    bool capture(Image&) override { return false; }
    bool drawsPictures() const override { return false; }

    const std::vector<DrawRecord>& draws() const { return draws_; }
    const std::vector<ScreenRecord>& screenDraws() const { return screenDraws_; }
    // Times prepared textures were given a new picture, over the run.
    int64_t textureUpdates() const { return textureUpdates_; }
    const std::vector<CameraPass>& passes() const { return passes_; }
    glm::ivec2 framePixels() const { return pixels_; }
    int64_t frames() const { return frames_; }
    int64_t totalDrawCalls() const { return totalDraws_; }
    size_t preparedMeshes() const { return meshNames_.size(); }
    const std::vector<SkyRecord>& skies() const { return skies_; }
    const std::vector<ShadowRecord>& shadows() const { return shadows_; }
    // The latest cube map bakes, oldest first: at most keptBakes, since a headless run bakes its sky at
    // every level load and would otherwise keep a record of each for as long as it runs.
    static constexpr size_t keptBakes = 8;
    const std::vector<BakeRecord>& bakes() const { return bakes_; }
    size_t preparedCubemaps() const { return cubemaps_.size(); }
    size_t preparedTextures() const { return textureNames_.size(); }

private:
    // The next record of this frame, reusing last frame's storage when there is some.
    DrawRecord& nextRecord();
    // Records a draw into the cube map being drawn, if one is; false outside a bake.
    bool bakeDraw(const SceneObject* object);

    std::vector<std::string> meshNames_;
    std::vector<DrawRecord> spareDraws_; // last frame's records, to be reused
    std::vector<CameraPass> sparePasses_;
    std::vector<SkyRecord> spareSkies_;
    std::vector<ShadowRecord> spareShadows_;
    std::vector<std::string> spareNames_;   // shadow casters' names, to be reused
    std::vector<std::string> textureNames_; // id - 1
    std::vector<ScreenRecord> spareScreenDraws_;
    std::vector<ScreenRecord> screenDraws_;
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
    int64_t textureUpdates_ = 0;
};

} // namespace engine
