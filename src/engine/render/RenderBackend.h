#pragma once

#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Material.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class Cubemap;
class Image;
class SceneObject;
struct MeshData;

// The directional light's shadow map for one camera: an orthographic picture of depths seen from the
// light, which lit surfaces compare against.
struct ShadowPass {
    glm::mat4 viewProjection{1.0f}; // world to the light's clip space (depth -1..1)
    int32_t resolution = 1024;      // pixels along a side of the shadow map
    float bias = 0.0005f;           // in the map's 0..1 depth, subtracted before comparing
    float strength = 0.0f;          // 0 = no shadows in this pass, 1 = shadowed light is fully blocked
};

// What a camera's pass draws with: its matrices and the frame's light.
struct CameraPass {
    glm::mat4 view{1.0f};       // world to view
    glm::mat4 projection{1.0f}; // view to clip
    glm::vec3 position{0.0f};   // world
    Color clearColor;
    bool clearColour = true; // the first camera of a frame clears the picture; each clears depth
    std::string cameraName;  // the camera's object, for records
    // The directional light: the world direction its rays travel, colour times intensity, and ambient.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
    // Cube map faces are drawn with a mirrored view (the cube map's own axes); front faces flip.
    bool mirrored = false;
    // The scene's reflection: what prepareCubemap returned, when `reflection` is set (and baked).
    const Cubemap* reflection = nullptr;
    uint32_t reflectionId = 0;
    ShadowPass shadow; // strength 0 when this pass has no shadows
};

// The sky behind a pass: a vertical gradient seen in every direction, drawn where nothing else was.
struct SkyItem {
    ShaderKind shader = ShaderKind::Sky; // Fallback when the skybox material is not a sky
    Color bottom;                        // "_Color1": looking straight down
    Color top;                           // "_Color2": looking straight up
    const Material* material = nullptr;
};

// One draw call: a range of a prepared mesh with a shader and the material's values.
struct DrawItem {
    uint32_t mesh = 0; // what prepareMesh returned
    const MeshData* meshData = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::mat4 model{1.0f}; // object to world
    ShaderKind shader = ShaderKind::Lit;
    Color color; // the material's "_Color" (magenta for Fallback)
    // Lit surfaces: mixed over the lit colour by its alpha (the material's "_Color2" for a renderer that
    // flashes); alpha 0 changes nothing.
    Color flash{0.0f, 0.0f, 0.0f, 0.0f};
    RenderQueue queue = RenderQueue::Opaque;
    const Material* material = nullptr;  // null when drawn for a missing material
    const SceneObject* object = nullptr; // whose surface it is, for records and diagnostics; valid during
                                         // the frame only
    float reflectivity = 0.0f;           // the material's "_Reflectivity", 0..1, when the pass reflects
    uint32_t texture = 0;                // what prepareTexture returned for "_MainTex"; 0: none (white)
    // GPU skinning: the bone matrices (mesh space at bind to mesh space now) the mesh's joint indices
    // name; null for an unskinned draw. The renderer keeps them alive until the frame ends.
    const glm::mat4* bones = nullptr;
    uint32_t boneCount = 0;
};

// A vertex built on the CPU for one pass (particles, trails): world position and colour.
struct ColoredVertex {
    glm::vec3 position{0.0f};
    Color color;
};

// How the vertices of a DynamicDraw make triangles: quads of four vertices each (corners in the order
// left-bottom, right-bottom, right-top, left-top as the camera sees them), or one triangle strip.
enum class DynamicShape : uint8_t { Quads, Strip };

// Geometry the renderer built for this pass, in world space: drawn unlit (vertex colour times `tint`
// times the material's "_MainTex"), both faces, blended when transparent. A quad maps the whole picture
// (u left to right, v bottom to top as the camera sees it); a strip maps u across its width and v = 0.5.
// The vertices stay valid until the draw returns.
struct DynamicDraw {
    const ColoredVertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    DynamicShape shape = DynamicShape::Quads;
    Color tint;                                   // the material's "_Color" (white without a material)
    uint32_t texture = 0;                         // prepareTexture's id; 0: none (white)
    RenderQueue queue = RenderQueue::Transparent; // the material's; transparent without one
    const Material* material = nullptr;
    const SceneObject* object = nullptr; // for records and diagnostics; valid during the frame only
};

// A vertex of the UI: drawable pixels (origin bottom-left), texture coordinates (0..1, v down from the
// picture's top row) and colour (straight alpha).
struct ScreenVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

// One batch of UI quads (four vertices each: left-bottom, right-bottom, right-top, left-top), drawn in
// order over the picture with alpha blending, no depth, the texture's colour times the vertex colour,
// cut to `clip` (x, y, width, height in drawable pixels; a zero width means no clipping). The vertices
// are read before the call returns.
struct ScreenDraw {
    const ScreenVertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    uint32_t texture = 0; // what prepareTexture returned; 0: white
    glm::ivec4 clip{0};
    // The size of the screen the positions and the clip are measured on, in pixels; the backend scales
    // them onto its picture. The UI lays out on Input's screen, which a headless run that takes
    // pictures keeps at its default size whatever it draws at. Zero: the drawable itself.
    glm::vec2 screen{0.0f};
};

// Where the renderer's draw calls go: a GPU or a recorder. Frames are begin, passes with draws, end.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* name() const = 0;
    // Makes a CPU mesh drawable; the id stays valid for the backend's life. Allocates.
    virtual uint32_t prepareMesh(const MeshData& mesh) = 0;
    // Makes a picture drawable as a texture (named for records); the id (never 0) stays valid for the
    // backend's life. Allocates. A backend without textures answers 0, drawn as white.
    virtual uint32_t prepareTexture(const Image& image, const std::string& name) {
        (void)image;
        (void)name;
        return 0;
    }
    // The most bones a skinned draw may have.
    static constexpr uint32_t maxBones = 64;
    // A frame of `pixels` (drawable size).
    virtual void beginFrame(glm::ivec2 pixels) = 0;
    virtual void beginPass(const CameraPass& pass) = 0;
    virtual void draw(const DrawItem& item) = 0;
    // The most transforms one instanced draw takes.
    static constexpr uint32_t maxInstances = 1023;
    // One draw of `item`'s range for each of `count` (1..maxInstances) object-to-world matrices; the
    // item's own model matrix is not used. The matrices are read before it returns. Never allocates.
    virtual void drawInstanced(const DrawItem& item, const glm::mat4* models, uint32_t count) = 0;
    // One draw of geometry built on the CPU; the vertices are read before it returns.
    virtual void drawDynamic(const DynamicDraw& item) = 0;
    virtual void endFrame() = 0;
    // Replaces a prepared texture's picture (same or new size); the UI's atlas pages grow this way.
    virtual void updateTexture(uint32_t texture, const Image& image) {
        (void)texture;
        (void)image;
    }
    // The UI over the frame: after the last pass, before endFrame.
    virtual void drawScreen(const ScreenDraw& item) { (void)item; }

    // The sky of the current pass, after its opaque surfaces and before its transparent ones.
    virtual void drawSky(const SkyItem& sky) = 0;

    // A cube map of `size` pixels a side, black until drawn into; the id stays valid for the backend's
    // life. Allocates.
    virtual uint32_t prepareCubemap(const Cubemap& cubemap, int32_t size) = 0;
    // Passes and draws go to one face (0..5: +X, -X, +Y, -Y, +Z, -Z) until the next face or
    // endCubemap. Done outside a frame.
    virtual void beginCubemapFace(uint32_t cubemap, int face) = 0;
    virtual void endCubemap(uint32_t cubemap) = 0;

    // The shadow casters of the next pass, drawn into the light's depth picture.
    virtual void beginShadows(const ShadowPass& pass) = 0;
    virtual void drawShadowCaster(const DrawItem& item) = 0;
    virtual void endShadows() = 0;
    // The last frame as drawn, top row first; false when this backend keeps no picture.
    virtual bool capture(Image& out) = 0;
    // True when this backend draws pictures (screenshots need one).
    virtual bool drawsPictures() const = 0;
};

} // namespace engine
