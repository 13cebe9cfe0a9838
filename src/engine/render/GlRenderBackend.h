#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// The OpenGL ES 3.0 backend. It draws into a picture of its own (a framebuffer object), copied to the
// window at the end of each frame, so the last frame stays readable for screenshots whatever the window
// does after presenting it. Everything GL is inside its source file.
class GlRenderBackend : public RenderBackend {
public:
    struct ShaderSource {
        std::string vertex;
        std::string fragment;
    };
    // One per ShaderKind, in its order.
    using ShaderSources = std::array<ShaderSource, shaderKindCount>;
    static ShaderSources builtInShaders();

    // Needs a current GL ES 3 context (the platform makes one). A shader that does not compile is logged
    // with its name and the driver's words and drawn with the fallback; null and `error` set when not
    // even the fallback compiles or the context is not ES 3.
    static std::unique_ptr<GlRenderBackend> create(std::string& error,
                                                   const ShaderSources& shaders = builtInShaders());
    ~GlRenderBackend() override;

    const char* name() const override { return "gles3"; }
    uint32_t prepareMesh(const MeshData& mesh) override;
    uint32_t prepareTexture(const Image& image, const std::string& name) override;
    void beginFrame(glm::ivec2 pixels) override;
    void beginPass(const CameraPass& pass) override;
    void draw(const DrawItem& item) override;
    void drawInstanced(const DrawItem& item, const glm::mat4* models, uint32_t count) override;
    void drawDynamic(const DynamicDraw& item) override;
    void endFrame() override;
    void updateTexture(uint32_t texture, const Image& image) override;
    void drawScreen(const ScreenDraw& item) override;
    void drawSky(const SkyItem& sky) override;
    uint32_t prepareCubemap(const Cubemap& cubemap, int32_t size) override;
    void beginCubemapFace(uint32_t cubemap, int face) override;
    void endCubemap(uint32_t cubemap) override;
    void beginShadows(const ShadowPass& pass) override;
    void drawShadowCaster(const DrawItem& item) override;
    void endShadows() override;
    bool capture(Image& out) override;
    bool drawsPictures() const override { return true; }

    // The shader a kind is drawn with after compile failures fell back (tests).
    ShaderKind effectiveShader(ShaderKind kind) const;

private:
    struct State;
    explicit GlRenderBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace engine
