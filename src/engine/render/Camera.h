#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/LayerSet.h"

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

class Cubemap;
class Runtime;

// What a camera that clears the picture fills it with: the active scene's sky (its clear colour when the
// scene has none) or its clear colour.
enum class CameraClear : int32_t { Sky = 0, Color = 1 };
ENGINE_ENUM(CameraClear, {"Sky", 0}, {"Color", 1})

// A point of view the renderer draws from: a perspective projection looking along its object's +Z,
// with +Y up and +X right, in the same left-handed frame gameplay uses. Cameras draw in order of
// `depth` (lower first; equal depths in the order they became live). The first camera drawn in a
// frame clears the picture to its clear colour; every camera clears depth, so a later one draws over.
class Camera : public Component {
    ENGINE_TYPE(Camera, Component)

public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.3f;    // metres from the camera
    float farPlane = 1000.0f;  // metres from the camera
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerSet cullingMask = LayerSet::All; // layers of the objects it draws
    float depth = 0.0f;
    CameraClear clear = CameraClear::Sky;
    // A stand-in draws only while no other camera is active and enabled, and is the main camera only
    // while no other main-tagged one is: the boot scene's camera, which a level's own camera replaces.
    bool standIn = false;

    // World to view space (camera at the origin, looking along +Z, left-handed). Ignores scale.
    glm::mat4 viewMatrix() const;
    // View to clip space for a picture of `aspect` = width / height (GL's -1..1 depth range).
    glm::mat4 projectionMatrix(float aspect) const;

    // Renders what this camera sees from its world position (not its rotation) into the six faces of
    // `target`, each a 90-degree square view, with the sky behind, now (outside the frame's drawing).
    // Works on a disabled camera too. False when the runtime has no renderer. Allocates the cube map
    // on first use.
    bool renderToCubemap(Cubemap& target);

    // The first active, enabled camera that is no stand-in on an object tagged "MainCamera" in the loaded
    // scenes (find order); else the first tagged camera; null if none.
    static Camera* main(Runtime& runtime);
    // The same rule among `cameras` (the renderer's list), counting only active, enabled ones: a tagged
    // camera that is no stand-in, else a tagged stand-in; null if none. Does not allocate.
    static Camera* mainAmong(const std::vector<Camera*>& cameras);

    void OnEnable() override;
    void OnDisable() override;

private:
    static void describe(TypeBuilder<Camera>& t);
};

} // namespace engine
