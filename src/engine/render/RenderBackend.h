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

class Image;
struct MeshData;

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
    RenderQueue queue = RenderQueue::Opaque;
    const Material* material = nullptr; // null when drawn for a missing material
    std::string objectName;             // for records and diagnostics
    uint32_t texture = 0;               // what prepareTexture returned for "_MainTex"; 0: none (white)
    // GPU skinning: the bone matrices (mesh space at bind to mesh space now) the mesh's joint indices
    // name; null for an unskinned draw. The renderer keeps them alive until the frame ends.
    const glm::mat4* bones = nullptr;
    uint32_t boneCount = 0;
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
    virtual void endFrame() = 0;
    // The last frame as drawn, top row first; false when this backend keeps no picture.
    virtual bool capture(Image& out) = 0;
    // True when this backend draws pictures (screenshots need one).
    virtual bool drawsPictures() const = 0;
};

} // namespace engine
