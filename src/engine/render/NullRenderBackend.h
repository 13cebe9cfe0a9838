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
        std::string texture;          // the "_MainTex" drawn; empty for none
        std::vector<glm::mat4> bones; // a skinned draw's bone matrices
    };

    const char* name() const override { return "null"; }
    uint32_t prepareMesh(const MeshData& mesh) override;
    uint32_t prepareTexture(const Image& image, const std::string& name) override;
    void beginFrame(glm::ivec2 pixels) override;
    void beginPass(const CameraPass& pass) override;
    void draw(const DrawItem& item) override;
    void endFrame() override {}
    bool capture(Image&) override { return false; }
    bool drawsPictures() const override { return false; }

    const std::vector<DrawRecord>& draws() const { return draws_; }
    const std::vector<CameraPass>& passes() const { return passes_; }
    glm::ivec2 framePixels() const { return pixels_; }
    int64_t frames() const { return frames_; }
    int64_t totalDrawCalls() const { return totalDraws_; }
    size_t preparedMeshes() const { return meshNames_.size(); }
    size_t preparedTextures() const { return textureNames_.size(); }

private:
    std::vector<std::string> meshNames_;
    std::vector<std::string> textureNames_; // id - 1
    std::vector<DrawRecord> draws_;
    std::vector<CameraPass> passes_;
    glm::ivec2 pixels_{0};
    int64_t frames_ = 0;
    int64_t totalDraws_ = 0;
};

} // namespace engine
